#pragma once

#include "note_window/menu/NoteMenuContent.h"

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <optional>

class NotePanel;
class QWidget;

// Builds the note menu afresh at every opening, pops it up over the note and
// carries out what is chosen. A child of its panel.
class NoteMenuController final : public QObject {
    Q_OBJECT
public:
    explicit NoteMenuController(NotePanel& panel);

    // Where the menu opens without a point: over the format dot.
    static constexpr QPoint kDefaultPoint { 27, 27 };
    // The share picker's anchor in the note's view.
    static constexpr QRect kShareAnchor { 27, 7, 20, 16 };

    // Makes the note ready (expands a collapsed note, makes it key, focuses
    // the editor) and gives the rows; absent when no menu opens.
    std::optional<QList<NoteMenuEntry>> prepare();
    // The rows, rendered into a menu whose items run `perform`.
    QMenu* render(const QList<NoteMenuEntry>& rows, QWidget* parent);
    void show(std::optional<QPoint> point);
    void perform(const NoteMenuEntry& entry);

    // The menu last popped up, while it is open.
    QMenu* openMenu() const { return m_open; }

    void copyText();
    void copyAsMarkdown();
    void copyAsImage();
    void shareText();
    void shareAsImage();
    void toggleKeepOnTop();
    void toggleHideFromScreenSharing();
    void setLinkedApp(const std::optional<LinkedApp>& app);
    void chooseOtherApp();

private:
    NoteMenuInput input() const;
    void fill(QMenu* menu, const QList<NoteMenuEntry>& rows);

    NotePanel& m_panel;
    QPointer<QMenu> m_open;
};
