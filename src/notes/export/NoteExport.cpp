/*
 * Turns a note into Markdown or plain text and works out the layout of its card image, and puts
 * finished bytes into the share folder. For Markdown the work goes down from note to page to
 * paragraph to attribute run: each page is cut at its paragraph breaks, each paragraph appends to
 * one shared list of lines, and a flag passed along by reference remembers whether a code fence is
 * open. That flag is why paragraphs must be handled in order and why the page has to close the
 * fence at its end. Plain text works on whole pages and ignores styling.
 */
#include "notes/export/NoteExport.h"

#include "notes/DataFolder.h"
#include "notes/NoteModel.h"
#include "notes/NotesLog.h"
#include "richtext/TextStyles.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

#include <unistd.h>

namespace NoteExport {

namespace {

constexpr QChar kBullet(0x2022);
constexpr QChar kOpenBox(0x25CB);
constexpr QChar kTickedBox(0x25CF);
constexpr QChar kAttachment(0xFFFC);
constexpr int kMaxShareTitle = 100;

bool isParagraphBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2029);
}

bool isBlankSpace(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString withTitle(const NoteModel& note, const QString& body)
{
    const QString title = cardTitle(note);
    return title.isEmpty() ? body : title + QStringLiteral("\n\n") + body;
}

} // namespace

// A title made only of white space comes out empty, so the exports below treat it as no title.
QString cardTitle(const NoteModel& note)
{
    return note.customTitle().trimmed();
}

QString markdown(const NoteModel& note)
{
    QStringList pages;
    for (const RichText& page : note.pagesWithCurrent())
        pages << pageMarkdown(page);
    // The blank line before the rule matters: directly under a line of text, Markdown would read
    // "---" as the underline of a heading.
    const QString body = pages.join(QStringLiteral("\n\n---\n\n"));
    const QString title = cardTitle(note);
    return title.isEmpty() ? body : QStringLiteral("# ") + title + QStringLiteral("\n\n") + body;
}

QString plainText(const NoteModel& note)
{
    QStringList pages;
    for (const RichText& page : note.pagesWithCurrent())
        pages << pagePlainText(page);
    return withTitle(note, pages.join(QStringLiteral("\n\n\u2014 \u2014 \u2014\n\n")));
}

QString pageMarkdown(const RichText& page)
{
    QStringList lines;
    bool codeMode = false;
    const QString& text = page.text();
    int start = 0;
    // The loop runs one step past the last character so that the final paragraph, which has no
    // terminator, is also handed on. An empty page therefore gives one empty paragraph, and "a\n"
    // gives "a" and an empty one.
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isParagraphBreak(text[i])) continue;
        paragraphMarkdown(page.mid({ start, i - start }), lines, codeMode);
        // CR LF is one terminator.
        if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // A page that ends in code leaves its fence open; without this line the page separator and the
    // pages after it would become part of the code block.
    if (codeMode) lines << QStringLiteral("```");
    return lines.join(u'\n');
}

void paragraphMarkdown(const RichText& paragraph, QStringList& lines, bool& codeMode)
{
    const QString& text = paragraph.text();
    // A paragraph counts as code only when all its runs are code styled. An empty one never does,
    // so it closes an open fence and then adds its blank line.
    bool allCode = !text.isEmpty();
    paragraph.forEachRun(
        { 0, paragraph.length() }, [&](TextRange, const TextAttributes& attributes) {
            if (!isCodeStyled(attributes)) allCode = false;
        });
    if (allCode) {
        if (!codeMode) {
            lines << QStringLiteral("```");
            codeMode = true;
        }
        // Code lines go in as they are, with no prefix or inline markers, which would show up
        // literally inside a fence.
        lines << text;
        return;
    }
    if (codeMode) {
        lines << QStringLiteral("```");
        codeMode = false;
    }
    if (text.isEmpty()) {
        lines << QString();
        return;
    }

    const QChar first = text[0];
    // The space after a marker belongs to it, because the prefix brings its own: "• milk" skips
    // two characters and "•milk" one, and both become "- milk".
    const int markerLength = (text.size() >= 2 && text[1] == u' ') ? 2 : 1;
    QString prefix;
    bool ticked = false;
    bool marker = true;
    if (first == kBullet) {
        prefix = QStringLiteral("- ");
    } else if (first == kOpenBox) {
        prefix = QStringLiteral("- [ ] ");
    } else if (first == kTickedBox) {
        prefix = QStringLiteral("- [x] ");
        ticked = true;
    } else {
        marker = false;
    }
    int restStart = 0;
    if (marker) {
        restStart = markerLength;
        if (restStart >= text.size()) {
            lines << prefix;
            return;
        }
    } else if (const auto font = paragraph.attributesAt(0).font) {
        // The font of the first character decides for the whole paragraph, largest size first. A
        // size of 22 gives "## " whether bold or not, while 18 gives "### " only when bold and
        // otherwise leaves normal text.
        if (font->pointSize >= 26)
            prefix = QStringLiteral("# ");
        else if (font->pointSize >= 20)
            prefix = QStringLiteral("## ");
        else if (font->pointSize >= 17 && font->bold)
            prefix = QStringLiteral("### ");
    }
    // Taken from the prefix, not from the text, so a "#" the user typed does not count as a
    // heading.
    const bool heading = prefix.startsWith(u'#');
    QString line = prefix;
    paragraph.forEachRun({ restStart, paragraph.length() - restStart },
        [&](TextRange range, const TextAttributes& attributes) {
            line += inlineMarkdown(
                text.mid(range.location, range.length), attributes, heading, ticked);
        });
    lines << line;
}

// Attachment characters are dropped first, so a run that held nothing else yields no stray
// markers. A background wins over the other styles, since markers inside a code span would be
// literal. Bold is left out in headings and strikethrough in ticked items, where the prefix
// already says it. Strikethrough goes outermost: bold, struck "milk" becomes "~~**milk**~~".
QString inlineMarkdown(
    const QString& runText, const TextAttributes& attributes, bool heading, bool ticked)
{
    QString text = runText;
    text.remove(kAttachment);
    if (text.isEmpty()) return {};
    if (attributes.background) return u'`' + text + u'`';
    QString markers;
    if (attributes.font) {
        if (attributes.font->bold && !heading) markers += QStringLiteral("**");
        if (attributes.font->italic) markers += u'*';
    }
    QString result = wrapInMarkers(text, markers);
    if (attributes.strikethrough && *attributes.strikethrough != 0 && !ticked)
        result = wrapInMarkers(result, QStringLiteral("~~"));
    return result;
}

// Markdown does not take "** milk **" as bold, so the markers must touch the words: " milk " with
// "**" becomes " **milk** ". Text that is blank throughout comes back unmarked, as there is
// nothing to emphasise.
QString wrapInMarkers(const QString& text, const QString& markers)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlankSpace(text[from]))
        ++from;
    while (to > from && isBlankSpace(text[to - 1]))
        --to;
    const QString core = text.mid(from, to - from);
    if (markers.isEmpty() || core.isEmpty()) return text;
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == u' ')
        ++lead;
    qsizetype trail = 0;
    while (trail < text.size() && text[text.size() - 1 - trail] == u' ')
        ++trail;
    // The closing markers mirror the opening ones, so that the innermost is closed first: "~~*"
    // would close with "*~~".
    QString reversed = markers;
    std::reverse(reversed.begin(), reversed.end());
    return QString(lead, u' ') + markers + core + reversed + QString(trail, u' ');
}

QString pagePlainText(const RichText& page)
{
    QString text = page.text();
    // Done before the split into lines, so a box that stood behind an attachment is now first in
    // its line and is recognised below. The box characters are swapped one for one; bullets stay
    // as they are.
    text.remove(kAttachment);
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.startsWith(kOpenBox))
            line[0] = QChar(0x2610);
        else if (line.startsWith(kTickedBox))
            line[0] = QChar(0x2611);
    }
    return lines.join(u'\n');
}

CardGeometry cardGeometry(
    double width, double textHeight, std::optional<double> measuredTitleHeight)
{
    // With width 300, text height 100.2 and a measured title of 20.4, the title takes 21 + 4 = 25
    // and the card 101 + 34 + 25 + 26 = 186. The image is then 348 by 234, the title starts at
    // (34, 58) and the text at (32, 83). A short text of height 10 without a title would need 70
    // and gets the minimum of 90.
    CardGeometry g;
    g.width = width;
    // The text is inset by 8 on each side and the title by 10, matching the left offsets used for
    // their positions below.
    g.textWidth = width - 16;
    g.titleMeasureWidth = width - 20;
    g.titleHeight = measuredTitleHeight ? std::ceil(*measuredTitleHeight) + 4 : 0;
    g.height = std::max(90.0, std::ceil(textHeight) + 34 + g.titleHeight + 26);
    g.card = QRectF(kCardMargin, kCardMargin, width, g.height);
    g.imageSize = QSizeF(width + 2 * kCardMargin, g.height + 2 * kCardMargin);
    g.titleRect = QRectF(kCardMargin + 10, kCardMargin + 34, width - 20, g.titleHeight);
    g.textOrigin = QPointF(kCardMargin + 8, kCardMargin + 34 + g.titleHeight);
    return g;
}

QPointF footerOrigin(const CardGeometry& geometry, QSizeF footerSize)
{
    // The right and bottom of a QRectF are its true edges, without the off-by-one of QRect. For a
    // card ending at (324, 210), a footer of 60 by 12 goes to (254, 191).
    return { geometry.card.right() - footerSize.width() - 10,
        geometry.card.bottom() - footerSize.height() - 7 };
}

QString shareFileName(const QString& title, const QString& extension)
{
    QString name;
    name.reserve(title.size());
    for (const QChar c : title) {
        if (c == u'\u2026') continue;
        // A slash left in the title would turn the name into a path with folders. A title "a/b:c…"
        // becomes "a-b-c".
        if (c == u'/' || c == u':' || c.category() == QChar::Other_Control)
            name += u'-';
        else
            name += c;
    }
    // The limit counts UTF-16 units of the title alone, after the replacements; the prefix and
    // extension come on top. If the hundredth unit is the first half of a pair, 99 remain.
    if (name.size() > kMaxShareTitle) {
        qsizetype cut = kMaxShareTitle;
        // Never split a surrogate pair.
        if (name[cut - 1].isHighSurrogate()) --cut;
        name.truncate(cut);
    }
    return QStringLiteral("Skylatch \u2013 ") + name + u'.' + extension;
}

QString shareFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QString folder;
    if (!base.isEmpty()) {
        folder = QDir(base).filePath(QStringLiteral("skylatch-share"));
    } else {
        // The temporary directory is shared by all users, so the user id in the name keeps their
        // folders apart.
        base = QDir::tempPath();
        folder = QDir(base).filePath(
            QStringLiteral("skylatch-share-%1").arg(QString::number(getuid())));
    }
    // An empty string means success here; any text is the reason the folder cannot be used, and
    // callers then get an empty path.
    const QString problem = DataFolder::ensurePrivate(folder);
    if (!problem.isEmpty()) {
        qCWarning(lcStore) << "Share folder" << folder << "not used:" << problem;
        return {};
    }
    return folder;
}

QString writeSharedFile(const QByteArray& bytes, const QString& fileName)
{
    const QString folder = shareFolder();
    if (folder.isEmpty()) return {};
    const QString path = QDir(folder).filePath(fileName);
    return DataFolder::writeAtomically(path, bytes) ? path : QString();
}

} // namespace NoteExport
