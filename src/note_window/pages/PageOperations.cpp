/*
 * Carries out page commands on the model and tells the view's side about them with signals. A turn
 * changes the model, emits pageReplaced and stores a picture of the moving sheet as the model's
 * page turn. While that turn is set, further turns and tear-offs are refused, until finishPageTurn
 * clears it. Deletion takes two steps when the page has text: a request for confirmation, then a
 * commit that checks the revision.
 */
#include "note_window/pages/PageOperations.h"

#include <QCoreApplication>
#include <QMetaMethod>

#include "notes/NoteModel.h"

DeletePageDialog DeletePageDialog::forPage(int pageIndex)
{
    return { QCoreApplication::translate("PageOperations", "Delete this page?"),
        QCoreApplication::translate("PageOperations",
            "Page %1 of this note will be removed. Tear it off instead to keep it as its own "
            "note.")
            .arg(pageIndex + 1),
        QCoreApplication::translate("PageOperations", "Delete Page"),
        QCoreApplication::translate("PageOperations", "Cancel") };
}

PageOperations::PageOperations(NoteModel& model, PageView& view, QObject* parent)
    : QObject(parent), m_model(model), m_view(view)
{ }

PageOperations::~PageOperations() = default;

bool PageOperations::isBlank(const RichText& page)
{
    // Spaces and line breaks alone count as blank.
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
    // A locked note that is currently unlocked counts as open.
    return m_model.isLocked() && !m_model.isUnlocked();
}

bool PageOperations::canTurnPage() const
{
    return !isClosedByLock() && !m_model.isCollapsed() && !m_model.pageTurn() && m_view.hasEditor();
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
        // The first page has nothing before it, so the request only beeps.
        if (m_model.pageIndex() < 1) {
            Q_EMIT beepRequested();
            return;
        }
        const int leaving = m_model.colorIndex();
        m_model.goToPage(m_model.pageIndex() - 1);
        Q_EMIT pageReplaced();
        // Going back, the arriving sheet is the one that moves, so the picture is taken after the
        // page has changed; its colour is the paper and the page being left lies beneath.
        storeTurn(m_view.snapshotPage(), false, m_model.colorIndex(), leaving);
        return;
    }
    // Next on the last page adds a page: index 2 of 3 gives 3 >= 3.
    if (m_model.pageIndex() + 1 >= int(m_model.pages().size())) {
        insertPageAfterCurrent();
        return;
    }
    // Going forward, the sheet being left curls away, so its picture and colour must be taken
    // before goToPage.
    const std::optional<PageSnapshot> snapshot = m_view.snapshotPage();
    const int leaving = m_model.colorIndex();
    m_model.goToPage(m_model.pageIndex() + 1);
    Q_EMIT pageReplaced();
    storeTurn(snapshot, true, leaving, m_model.colorIndex());
}

void PageOperations::insertPageAfterCurrent()
{
    if (!canTurnPage()) return;
    // Taken before the insertion for the same reason; the new page then lies beneath the old
    // sheet.
    const std::optional<PageSnapshot> snapshot = m_view.snapshotPage();
    const int leaving = m_model.colorIndex();
    m_model.insertPageAfterCurrent();
    Q_EMIT pageReplaced();
    storeTurn(snapshot, true, leaving, m_model.colorIndex());
}

void PageOperations::movePage(int offset)
{
    m_model.movePage(offset);
}

void PageOperations::deletePage()
{
    // The last remaining page is never deleted, so the note keeps at least one.
    if (m_model.pages().size() < 2 || isClosedByLock()) return;
    if (isBlank(m_model.content())) {
        m_model.removeCurrentPage();
        Q_EMIT pageReplaced();
        return;
    }
    // The revision goes out with the request and has to come back to commitDeletePage, which does
    // nothing if the content has changed since.
    Q_EMIT deleteConfirmationRequested(
        DeletePageDialog::forPage(m_model.pageIndex()), m_model.contentRevision());
}

void PageOperations::commitDeletePage(int revision)
{
    // Every change of the page shown raises the revision (moving the page
    // keeps it, and the page shown with it); a turn or tear-off while the
    // dialog was open must not cost the user a page they were not asked about.
    if (revision != m_model.contentRevision() || m_model.pages().size() < 2) return;
    m_model.removeCurrentPage();
    Q_EMIT pageReplaced();
}

bool PageOperations::tearOffPage()
{
    // Without a receiver for pageTornOff the page would be removed below with nobody to take it
    // over, so the tear-off is refused.
    if (isClosedByLock() || m_model.isCollapsed() || m_model.pageTurn()
        || !isSignalConnected(QMetaMethod::fromSignal(&PageOperations::pageTornOff)))
        return false;
    // A copy, which stays valid while the model's pages change below.
    const RichText page = m_model.content();
    // A page without text can still be torn off if it carries an attachment.
    if (isBlank(page) && !hasAttachments(page)) {
        Q_EMIT beepRequested();
        return false;
    }
    // Emitted before the removal, so directly connected receivers have the page before it leaves
    // the model.
    Q_EMIT pageTornOff(page);
    // A note's only page is replaced by an empty one instead of being removed.
    if (m_model.pages().size() < 2)
        m_model.setPages({ NoteModel::emptyPage() }, std::nullopt, 0);
    else
        m_model.removeCurrentPage();
    Q_EMIT pageReplaced();
    return true;
}

void PageOperations::finishPageTurn(NoteModel& model, const QUuid& id)
{
    const std::optional<PageTurn>& current = model.pageTurn();
    // The id check lets a late finish of an earlier turn pass without clearing a newer one.
    if (current && current->id == id) model.setPageTurn(std::nullopt);
}
