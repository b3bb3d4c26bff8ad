#include "note_window/pages/PageOperations.h"

#include <QCoreApplication>

#include "notes/NoteModel.h"

namespace {

std::optional<PageSnapshot> snapshotOf(const PageOperations::Host& host)
{
    return host.snapshotPage ? host.snapshotPage() : std::nullopt;
}

} // namespace

DeletePageSheet DeletePageSheet::forPage(int pageIndex)
{
    return { QCoreApplication::translate("PageOperations", "Delete this page?"),
        QCoreApplication::translate("PageOperations",
            "Page %1 of this note will be removed. Tear it off instead to keep it as its own "
            "note.")
            .arg(pageIndex + 1),
        QCoreApplication::translate("PageOperations", "Delete Page"),
        QCoreApplication::translate("PageOperations", "Cancel") };
}

PageOperations::PageOperations(NoteModel& model, Host host)
    : m_model(model), m_host(std::move(host))
{ }

PageOperations::~PageOperations() = default;

bool PageOperations::isBlank(const RichText& page)
{
    return page.text().trimmed().isEmpty();
}

bool PageOperations::hasAttachments(const RichText& page)
{
    for (const AttributeRun& run :
        page.runsOf(TextAttributes::Key::Attachment, { 0, page.length() }))
        if (run.attributes.attachment) return true;
    return false;
}

bool PageOperations::isClosedByLock() const
{
    return m_model.isLocked() && !m_model.isUnlocked();
}

void PageOperations::reloadText()
{
    if (m_host.reloadText) m_host.reloadText();
}

void PageOperations::beep()
{
    if (m_host.beep) m_host.beep();
}

bool PageOperations::canTurnPage() const
{
    return !isClosedByLock() && !m_model.isCollapsed() && !m_model.pageTurn() && m_host.hasEditor
        && m_host.hasEditor();
}

void PageOperations::storeTurn(
    const std::optional<PageSnapshot>& snapshot, bool forward, int paperIndex, int beneathIndex)
{
    // Without a picture the page has changed all the same, only unanimated.
    if (!snapshot) return;
    PageTurn turn;
    turn.id = QUuid::createUuid();
    turn.image = snapshot->image;
    turn.frame = snapshot->frame;
    turn.forward = forward;
    turn.paperIndex = paperIndex;
    turn.beneathIndex = beneathIndex;
    m_model.setPageTurn(turn);
}

void PageOperations::turnPage(PageDirection direction)
{
    if (!canTurnPage()) return;
    if (direction == PageDirection::Previous) {
        if (m_model.pageIndex() < 1) {
            beep();
            return;
        }
        const int leaving = m_model.colorIndex();
        m_model.goToPage(m_model.pageIndex() - 1);
        reloadText();
        storeTurn(snapshotOf(m_host), false, m_model.colorIndex(), leaving);
        return;
    }
    if (m_model.pageIndex() + 1 >= int(m_model.pages().size())) {
        insertPageAfterCurrent();
        return;
    }
    const std::optional<PageSnapshot> snapshot = snapshotOf(m_host);
    const int leaving = m_model.colorIndex();
    m_model.goToPage(m_model.pageIndex() + 1);
    reloadText();
    storeTurn(snapshot, true, leaving, m_model.colorIndex());
}

void PageOperations::insertPageAfterCurrent()
{
    if (!canTurnPage()) return;
    const std::optional<PageSnapshot> snapshot = snapshotOf(m_host);
    const int leaving = m_model.colorIndex();
    m_model.insertPageAfterCurrent();
    reloadText();
    storeTurn(snapshot, true, leaving, m_model.colorIndex());
}

void PageOperations::movePage(int offset)
{
    m_model.movePage(offset);
}

void PageOperations::deletePage()
{
    if (m_model.pages().size() < 2 || isClosedByLock()) return;
    if (isBlank(m_model.content())) {
        m_model.removeCurrentPage();
        reloadText();
        return;
    }
    if (!m_host.askToDeletePage) return;
    const int revision = m_model.contentRevision();
    std::weak_ptr<int> alive = m_alive;
    m_host.askToDeletePage(DeletePageSheet::forPage(m_model.pageIndex()), [this, alive, revision] {
        if (alive.expired()) return;
        commitDeletePage(revision);
    });
}

void PageOperations::commitDeletePage(int revision)
{
    // Every change of the page shown raises the revision (moving the page
    // keeps it, and the page shown with it); a turn or tear-off while the
    // sheet was open must not cost the user a page they were not asked about.
    if (revision != m_model.contentRevision() || m_model.pages().size() < 2) return;
    m_model.removeCurrentPage();
    reloadText();
}

bool PageOperations::tearOffPage()
{
    if (isClosedByLock() || m_model.isCollapsed() || m_model.pageTurn() || !m_host.tearOffPage)
        return false;
    const RichText page = m_model.content();
    if (isBlank(page) && !hasAttachments(page)) {
        beep();
        return false;
    }
    if (!m_host.tearOffPage(page)) return false;
    if (m_model.pages().size() < 2)
        m_model.setPages({ NoteModel::emptyPage() }, std::nullopt, 0);
    else
        m_model.removeCurrentPage();
    reloadText();
    return true;
}

void PageOperations::finishPageTurn(NoteModel& model, const QUuid& id)
{
    const std::optional<PageTurn>& current = model.pageTurn();
    if (current && current->id == id) model.setPageTurn(std::nullopt);
}
