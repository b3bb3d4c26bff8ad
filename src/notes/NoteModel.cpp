/*
 * Holds a note's pages and turns them into records for saving. The current page lives in m_content
 * and m_colorIndex, and its entries in the page lists may be behind, so code that needs all pages
 * merges the two first. Page operations edit such merged copies and then put them in place, mostly
 * through applyPages. Stored forms are cached per page index for snapshots and dropped whenever
 * the page list changes.
 */
#include "notes/NoteModel.h"

#include "common/Style.h"
#include "notes/NoteTitles.h"
#include "richtext/NoteText.h"
#include "richtext/markdown/MarkdownFormatting.h"

#include <algorithm>

NoteModel::NoteModel(const QUuid& id, const RichText& content, int colorIndex,
    const QString& customTitle, const QRectF& frame, bool isCollapsed,
    std::optional<double> expandedHeight, bool isPinned, QObject* parent)
    : QObject(parent),
      m_id(id),
      m_content(content),
      m_pages { content },
      m_pageColors { colorIndex },
      m_customTitle(customTitle),
      m_colorIndex(colorIndex),
      m_isCollapsed(isCollapsed),
      m_expandedHeight(expandedHeight),
      m_isPinned(isPinned),
      m_frame(frame)
{ }

NoteModel::NoteModel(const NoteRecord& record, const Clock& clock, QObject* parent)
    : QObject(parent),
      m_id(record.id),
      m_customTitle(record.heading.value_or(QString())),
      m_isCollapsed(record.isCollapsed),
      m_expandedHeight(record.expandedHeight),
      m_isPinned(record.isPinned),
      m_frame(record.frame)
{
    const NoteFontStyle style = record.fontStyle.value_or(NoteFontStyle::Standard);
    m_pages.append(record.firstPage().attributedPage(style));
    // Colours outside the palette draw as colour 0 wherever they are used.
    m_pageColors.append(JsonCoding::clampedToInt(record.colorIndex));
    for (const PageRecord& page : record.extraPages.value_or(QList<PageRecord>())) {
        m_pages.append(page.attributedPage(style));
        // An extra page without a colour of its own takes the note's colour.
        m_pageColors.append(JsonCoding::clampedToInt(page.colorIndex.value_or(record.colorIndex)));
    }
    // Clamped in 64 bits before narrowing, so a huge stored index cannot wrap: with 3 pages, 7
    // becomes 2 and -1 becomes 0. The first page was appended above, so the list is never empty
    // here.
    const qint64 index = std::max<qint64>(record.pageIndex.value_or(0), 0);
    m_pageIndex = int(std::min<qint64>(index, m_pages.size() - 1));
    m_content = m_pages.at(m_pageIndex);
    m_colorIndex = m_pageColors.at(m_pageIndex);
    m_expiresAt = record.expiresAt;
    // The start is not taken from the record, so it counts from loading.
    if (record.expiresAt) m_expiryStart = clock.now();
    m_fontStyle = style;
    m_isPrivate = record.isPrivate.value_or(false);
    m_linkedApp = record.linkedApp;
    m_isLocked = record.isLocked.value_or(false);
}

std::optional<QDateTime> NoteModel::expiresAt() const
{
    if (!m_expiresAt) return std::nullopt;
    return m_expiresAt->toDateTime();
}

RichText NoteModel::emptyPage()
{
    TextAttributes plain;
    plain.font = defaultNoteFont();
    plain.foreground = inkColor();
    return RichText(QString(), plain);
}

NoteRecord NoteModel::record() const
{
    return snapshot().record();
}

NoteSnapshot NoteModel::snapshot() const
{
    // The pages are read in place: copying the list would copy every page.
    const qsizetype pageCount = m_pages.size();
    // The return type has to be a reference; without it the lambda would copy each page it hands
    // out.
    const auto pageAt = [this](qsizetype i) -> const RichText& {
        return i == m_pageIndex ? m_content : m_pages.at(i);
    };
    const QList<int> colors = pageColorsWithCurrent();
    // Drops entries past the last page; savedPage grows the list again on demand.
    if (m_savedPages.size() > pageCount) m_savedPages.resize(pageCount);
    QList<NoteSnapshot::Page> pages;
    pages.reserve(pageCount);
    for (qsizetype i = 0; i < pageCount; ++i)
        pages.append({ savedPage(i, pageAt(i)), colors.at(i) });

    NoteRecord fields;
    fields.id = m_id;
    // Optional fields are set only when they differ from the default, and the constructor puts the
    // defaults back. A single page needs no index, as a missing one reads as 0.
    if (!m_customTitle.isEmpty()) fields.heading = m_customTitle;
    // The record's colour is that of the first page, which need not be the current one.
    fields.colorIndex = colors.first();
    fields.frame = m_frame;
    fields.isCollapsed = m_isCollapsed;
    fields.expandedHeight = m_expandedHeight;
    fields.isPinned = m_isPinned;
    if (m_fontStyle != NoteFontStyle::Standard) fields.fontStyle = m_fontStyle;
    if (m_isPrivate) fields.isPrivate = true;
    fields.linkedApp = m_linkedApp;
    if (m_isLocked) fields.isLocked = true;
    if (pageCount > 1) fields.pageIndex = m_pageIndex;
    fields.expiresAt = m_expiresAt;
    return NoteSnapshot(std::move(fields), std::move(pages));
}

// Finds the cached form by index alone and does not compare `page` with it. Any change to a page's
// text or position must therefore drop the entry, or snapshots would keep the old text.
std::shared_ptr<const DeferredPageRecord> NoteModel::savedPage(
    qsizetype index, const RichText& page) const
{
    if (index >= m_savedPages.size()) m_savedPages.resize(index + 1);
    std::shared_ptr<const DeferredPageRecord>& saved = m_savedPages[index];
    if (!saved) saved = std::make_shared<const DeferredPageRecord>(page);
    return saved;
}

bool NoteModel::hasCustomTitle() const
{
    return !NoteTitles::trimmedWhiteSpace(m_customTitle).isEmpty();
}

QString NoteModel::automaticTitle() const
{
    // Taken from the current page, so the title can change when the page does.
    return NoteTitles::firstLineTitle(m_content.text(), 40);
}

QString NoteModel::title() const
{
    const QString custom = NoteTitles::trimmedWhiteSpace(m_customTitle);
    return custom.isEmpty() ? automaticTitle() : custom;
}

QString NoteModel::displayTitle() const
{
    // While the note is locked, its text must not show through the automatic title; only a custom
    // title may appear.
    if (m_isLocked && !m_isUnlocked) {
        const QString custom = NoteTitles::trimmedWhiteSpace(m_customTitle);
        return custom.isEmpty() ? QStringLiteral("Locked Note") : custom;
    }
    return title();
}

bool NoteModel::isEmpty() const
{
    // A custom title alone makes the note count as not empty, even when every page is blank.
    if (hasCustomTitle()) return false;
    const QList<RichText> pages = pagesWithCurrent();
    return std::all_of(pages.begin(), pages.end(), [](const RichText& page) {
        return NoteTitles::trimmedWhiteSpaceAndNewlines(page.text()).isEmpty();
    });
}

QList<RichText> NoteModel::pagesWithCurrent() const
{
    QList<RichText> pages = m_pages;
    if (m_pageIndex >= 0 && m_pageIndex < pages.size()) pages[m_pageIndex] = m_content;
    return pages;
}

QList<int> NoteModel::pageColorsWithCurrent() const
{
    QList<int> colors = m_pageColors;
    if (m_pageIndex >= 0 && m_pageIndex < colors.size()) colors[m_pageIndex] = m_colorIndex;
    return colors;
}

int NoteModel::colorIndexForPage(int page) const
{
    const QList<int> colors = pageColorsWithCurrent();
    return page >= 0 && page < colors.size() ? colors.at(page) : m_colorIndex;
}

// Takes merged lists, since m_content is overwritten here and edits missing from `pages` would be
// lost. `index` must be valid in both lists: setPages clamps it and the other callers work it out
// in range.
void NoteModel::applyPages(const QList<RichText>& pages, const QList<int>& colors, int index)
{
    // Observers of `content` find pages and index already in place.
    announce(m_pages, pages);
    m_pageColors = colors;
    announce(m_pageIndex, index);
    announce(m_content, pages.at(index));
    announce(m_colorIndex, colors.at(index));
    ++m_contentRevision;
    forgetSavedPages();
}

void NoteModel::setPages(QList<RichText> pages, std::optional<QList<int>> colors, int index)
{
    if (pages.isEmpty()) pages.append(emptyPage());
    QList<int> c = colors.value_or(QList<int>());
    // Missing colours are filled with the current one and surplus ones cut: 3 pages with colours
    // {2} and current colour 5 give {2, 5, 5}.
    while (c.size() < pages.size())
        c.append(m_colorIndex);
    c.resize(pages.size());
    index = std::min(std::max(index, 0), int(pages.size()) - 1);
    applyPages(pages, c, index);
}

void NoteModel::goToPage(int index)
{
    if (index < 0 || index >= m_pages.size() || index == m_pageIndex) return;
    // Merging first carries the edits of the page being left into the list.
    applyPages(pagesWithCurrent(), pageColorsWithCurrent(), index);
}

void NoteModel::insertPageAfterCurrent()
{
    QList<RichText> pages = pagesWithCurrent();
    QList<int> colors = pageColorsWithCurrent();
    const int at = m_pageIndex + 1;
    pages.insert(at, emptyPage());
    colors.insert(at, m_colorIndex);
    applyPages(pages, colors, at);
}

RichText NoteModel::removeCurrentPage()
{
    QList<RichText> pages = pagesWithCurrent();
    QList<int> colors = pageColorsWithCurrent();
    // Taken from the merged list, so the caller gets the page with its latest edits.
    const RichText removed = pages.takeAt(m_pageIndex);
    colors.removeAt(m_pageIndex);
    // A note keeps at least one page: removing the last one leaves an empty page of the same
    // colour.
    if (pages.isEmpty()) {
        pages = { emptyPage() };
        colors = { m_colorIndex };
    }
    // The following page moves into the same index. Removing the last of 3 pages gives min(2, 1) =
    // 1, the page before it.
    applyPages(pages, colors, std::min(m_pageIndex, int(pages.size()) - 1));
    return removed;
}

void NoteModel::movePage(int offset)
{
    const int target = m_pageIndex + offset;
    if (target < 0 || target >= m_pages.size()) return;
    QList<RichText> pages = pagesWithCurrent();
    QList<int> colors = pageColorsWithCurrent();
    pages.swapItemsAt(m_pageIndex, target);
    colors.swapItemsAt(m_pageIndex, target);
    // The same page stays current and only its position changes, so content and colour are not
    // announced.
    announce(m_pages, pages);
    m_pageColors = colors;
    announce(m_pageIndex, target);
    forgetSavedPages();
}

void NoteModel::addPage(const QString& markdown, std::optional<int> colorIndex)
{
    QList<int> colors = pageColorsWithCurrent();
    // Without a colour given, the new page takes that of the last page, not the current one.
    const int color = colorIndex.value_or(colors.isEmpty() ? m_colorIndex : colors.last());
    colors.append(color);
    // Set before the pages are announced, so observers already find a colour for the new page.
    m_pageColors = colors;
    const RichText page = normalizeNoteText(
        MarkdownFormatting::attributedString(markdown), NoteFontStyle::Standard);
    QList<RichText> pages = pagesWithCurrent();
    pages.append(page);
    announce(m_pages, pages);
    forgetSavedPages();
}
