/*
 * Builds a note's menu from its expiry and the preset list, and sends the chosen item to
 * PeelAway::setTime or PeelTimeDialog. The clock is read once for the title and again when an item
 * is triggered, so a menu left open still counts a preset from the click.
 */
#include "note_window/widgets/peel/PeelAwayMenu.h"

#include "common/Clock.h"
#include "note_window/peel/PeelAway.h"
#include "note_window/widgets/peel/PeelTimeDialog.h"
#include "notes/NoteModel.h"

#include <QMenu>

namespace PeelAwayMenu {

QMenu* build(NoteModel& note, Clock& clock, QWidget* window, QWidget* parent)
{
    auto* menu = new QMenu(parent ? parent : window);
    // The window owns the note: connections in its context end with both.
    NoteModel* model = &note;
    Clock* time = &clock;
    const QDateTime now = clock.now();
    if (const std::optional<QDateTime> expires = note.expiresAt()) {
        QAction* when = menu->addAction(PeelAway::peelsAwayTitle(*expires, now));
        when->setEnabled(false);
        QObject::connect(menu->addAction(QMenu::tr("Keep This Note")), &QAction::triggered, window,
            [model, time] { PeelAway::setTime(*model, std::nullopt, time->now()); });
        menu->addSeparator();
    }
    for (const PeelAway::Preset& preset : PeelAway::presets()) {
        // The lambda keeps its own copy of the preset's date function, because `preset` is only a
        // reference inside this loop.
        QObject::connect(menu->addAction(preset.title), &QAction::triggered, window,
            [model, time, date = preset.date] {
                PeelAway::setTime(*model, date(time->now()), time->now());
            });
    }
    QObject::connect(menu->addAction(QMenu::tr("Choose a Time\u2026")), &QAction::triggered, window,
        [model, time, window] { PeelTimeDialog::open(*model, *time, window); });
    return menu;
}

void popUp(NoteModel& note, Clock& clock, QWidget* window, QPoint point)
{
    QMenu* menu = build(note, clock, window);
    // The window owns the menu, so without this every popup would stay in memory until the window
    // goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QWidget* content = window->findChild<QWidget*>(QStringLiteral("content"));
    menu->popup((content ? content : window)->mapToGlobal(point));
}

} // namespace PeelAwayMenu
