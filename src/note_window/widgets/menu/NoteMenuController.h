#pragma once

#include "note_window/menu/NoteMenuContent.h"

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <optional>

class Clock;
class NoteLock;
class NoteModel;
class PageOperations;
class QWidget;

// Builds the note menu afresh at every opening from the note, its lock and
// its pages, pops it up over the note's window and carries out what those
// can do; commands for the window or its editor go out as commandChosen().
class NoteMenuController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteMenuController)
public:
    // `window` is the note's window: it owns the note and this menu, and the
    // menu, its dialogs and the share picker open over it.
    NoteMenuController(
        NoteModel& model, NoteLock& lock, PageOperations& pages, Clock& clock, QWidget* window);

    // Where the menu opens without a point: over the format dot.
    static constexpr QPoint kDefaultPoint { 27, 27 };
    // The share picker's anchor in the note's view.
    static constexpr QRect kShareAnchor { 27, 7, 20, 16 };

    // The rows for the note as it stands; `formatting` is the editor's.
    QList<NoteMenuEntry> rows(
        const FormattingState& formatting, std::optional<NoteMenuInput::Shell> shell) const;
    // The rows, rendered into a menu whose items run `perform`.
    QMenu* render(const QList<NoteMenuEntry>& rows, QWidget* parent);
    void popUp(const QList<NoteMenuEntry>& rows, std::optional<QPoint> point);
    void perform(const NoteMenuEntry& entry);

    // The menu last popped up, while it is open.
    QMenu* openMenu() const { return m_open; }

    void copyText();
    void copyAsMarkdown();
    void copyAsImage();
    void shareText();
    void shareAsImage();
    void chooseOtherApp();

Q_SIGNALS:
    // A command for the window or its editor: page turns, formatting,
    // duplicate, keep on top, hiding from screen sharing, the bound
    // application and the layout.
    void commandChosen(const NoteMenuChoice& choice);

private:
    void fill(QMenu* menu, const QList<NoteMenuEntry>& rows);

    NoteModel& m_model;
    NoteLock& m_lock;
    PageOperations& m_pages;
    Clock& m_clock;
    QWidget* m_window;
    QPointer<QMenu> m_open;
};
