#pragma once

#include "note_window/pages/PageDirection.h"
#include "richtext/RichText.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class NoteModel;

// A picture of the editor's visible area and where it lies in the note's
// content view, measured from its top left corner.
struct PageSnapshot {
    QImage image;
    QRectF frame;
};

// The alert that asks before a page with text is deleted.
struct DeletePageSheet {
    QString message;
    QString informativeText;
    QString deleteButton;
    QString cancelButton;

    static DeletePageSheet forPage(int pageIndex);
    friend bool operator==(const DeletePageSheet&, const DeletePageSheet&) = default;
};

// The operations that change which page of a note is shown or what pages
// there are, with the page-turn value the note view animates. The panel owns
// one and supplies the parts that need its window through the host.
class PageOperations {
public:
    struct Host {
        // Whether the content view holds the note editor.
        std::function<bool()> hasEditor;
        std::function<std::optional<PageSnapshot>()> snapshotPage;
        // Puts the model's content into the editor and empties its undo history.
        std::function<void()> reloadText;
        std::function<void()> beep;
        // The shell opens a new note holding the page beside this one; false
        // when it declines. Unset while there is no shell.
        std::function<bool(const RichText& page)> tearOffPage;
        // Shows the sheet on the panel; `onDelete` is its "Delete Page".
        std::function<void(const DeletePageSheet& sheet, std::function<void()> onDelete)>
            askToDeletePage;
    };

    PageOperations(NoteModel& model, Host host);
    ~PageOperations();
    PageOperations(const PageOperations&) = delete;
    PageOperations& operator=(const PageOperations&) = delete;

    bool canTurnPage() const;
    void turnPage(PageDirection direction);
    void insertPageAfterCurrent();
    void movePage(int offset);
    void deletePage();
    // The sheet's "Delete Page": removes the page shown only while it is
    // still the page the sheet asked about (`revision` of the model then).
    void commitDeletePage(int revision);
    // Hands the page shown to a new note and removes it here.
    bool tearOffPage();
    // The note view's turn has ended; clears it only if the model still
    // holds that turn, so a late finish never ends a newer one.
    static void finishPageTurn(NoteModel& model, const QUuid& id);

    static bool isBlank(const RichText& page);
    static bool hasAttachments(const RichText& page);

private:
    bool isClosedByLock() const;
    void storeTurn(const std::optional<PageSnapshot>& snapshot, bool forward, int paperIndex,
        int beneathIndex);
    void reloadText();
    void beep();

    NoteModel& m_model;
    Host m_host;
    // Answers that arrive later (the sheet) hold this weakly.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
