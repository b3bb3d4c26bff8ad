/*
 * Builds a note's timer menu from its current expiry and the preset list, and routes each choice
 * back to the panel, which changes the model.
 */
#include "note_window/peel/PeelAwayMenu.h"

#include "common/Clock.h"
#include "note_window/NotePanel.h"
#include "note_window/peel/PeelAway.h"
#include "notes/NoteModel.h"

#include <QMenu>
#include <QPointer>

namespace PeelAwayMenu {

QMenu* build(NotePanel& panel, QWidget* parent)
{
    auto* menu = new QMenu(parent ? parent : &panel);
    // The menu may have another parent and outlive the panel, so the handlers check this pointer
    // first.
    const QPointer<NotePanel> note(&panel);
    const QDateTime now = panel.clock().now();
    if (const std::optional<QDateTime> expires = panel.model().expiresAt()) {
        QAction* when = menu->addAction(PeelAway::peelsAwayTitle(*expires, now));
        when->setEnabled(false);
        QObject::connect(
            menu->addAction(QMenu::tr("Keep This Note")), &QAction::triggered, &panel, [note] {
                if (note) note->keepNote();
            });
        menu->addSeparator();
    }
    for (const PeelAway::Preset& preset : PeelAway::presets()) {
        // The clock is read again on choice: "In 10 Minutes" counts from the click, even if the
        // menu stood open for five.
        QObject::connect(
            menu->addAction(preset.title), &QAction::triggered, &panel, [note, date = preset.date] {
                if (note) note->setPeelAway(date(note->clock().now()));
            });
    }
    QObject::connect(
        menu->addAction(QMenu::tr("Choose a Time\u2026")), &QAction::triggered, &panel, [note] {
            if (note) note->choosePeelTime();
        });
    return menu;
}

void popUp(NotePanel& panel, QPoint point)
{
    QMenu* menu = build(panel);
    // The panel owns each menu built here, so without this closed ones would pile up until the
    // panel goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QWidget* content = panel.findChild<QWidget*>(QStringLiteral("content"));
    menu->popup((content ? content : static_cast<QWidget*>(&panel))->mapToGlobal(point));
}

} // namespace PeelAwayMenu
