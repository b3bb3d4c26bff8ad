#pragma once

#include "note_window/pages/PageDirection.h"
#include "richtext/RichText.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>

class NoteModel;

// A picture of the editor's visible area and where it lies in the note's
// content view, measured from its top left corner.
struct PageSnapshot {
    QImage image;
    QRectF frame;
};

// The alert that asks before a page with text is deleted.
struct DeletePageDialog {
    QString message;
    QString informativeText;
    QString deleteButton;
    QString cancelButton;

    static DeletePageDialog forPage(int pageIndex);
    friend bool operator==(const DeletePageDialog&, const DeletePageDialog&) = default;
};

// What the page operations read from the note's window.
class PageView {
public:
    virtual ~PageView() = default;
    // Whether the content view holds the note editor.
    virtual bool hasEditor() const = 0;
    // A picture of the page as shown now, where one can be had.
    virtual std::optional<PageSnapshot> snapshotPage() = 0;
};

// The operations that change which page of a note is shown or what pages
// there are, with the page-turn value the note view animates. The panel owns
// one and answers its signals.
class PageOperations final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageOperations)
public:
    PageOperations(NoteModel& model, PageView& view, QObject* parent = nullptr);
    ~PageOperations() override;

    bool canTurnPage() const;
    void turnPage(PageDirection direction);
    void insertPageAfterCurrent();
    void movePage(int offset);
    // Removes a blank page at once; asks with deleteConfirmationRequested()
    // before a page with text goes.
    void deletePage();
    // The dialog's "Delete Page": removes the page shown only while it is
    // still the page the dialog asked about (`revision` of the model then).
    void commitDeletePage(int revision);
    // Hands the page shown to a new note through pageTornOff() and removes
    // it here; false when nothing takes torn-off pages.
    bool tearOffPage();
    // The note view's turn has ended; clears it only if the model still
    // holds that turn, so a late finish never ends a newer one.
    static void finishPageTurn(NoteModel& model, const QUuid& id);

    static bool isBlank(const RichText& page);
    static bool hasAttachments(const RichText& page);

Q_SIGNALS:
    // Another page is shown: the editor loads it and forgets its undo history.
    void pageReplaced();
    // There is no page to go to or nothing to tear off.
    void beepRequested();
    // A page with text is about to go; answer "Delete Page" with
    // commitDeletePage(revision).
    void deleteConfirmationRequested(const DeletePageDialog& dialog, int revision);
    // The shell opens a new note holding `page` beside this one.
    void pageTornOff(const RichText& page);

private:
    bool isClosedByLock() const;
    void storeTurn(const std::optional<PageSnapshot>& snapshot, bool forward, int paperIndex,
        int beneathIndex);

    NoteModel& m_model;
    PageView& m_view;
};
