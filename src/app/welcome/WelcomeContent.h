#pragma once

#include <QCoreApplication>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The fixed data the six pages of the welcome tour are drawn from.
namespace WelcomeContent {

struct PageText {
    QString title;
    QString subtitle;
};
PageText pageText(int page);

// One note sheet of the title page's picture.
struct HeroSheet {
    int colorIndex = 0;
    // One mock text line each: its length as a fraction of 90.
    QList<double> lines;
    double curl = 0; // 0 draws no curl
    bool beads = false; // a checklist circle before each line
    QSizeF size;
    double rotation = 0; // degrees about the centre
    QPointF offset; // of the centre from the picture's centre, y down
};
// Back to front: left sheet, right sheet (it carries the countdown badge),
// then the middle pad's three sheets.
QList<HeroSheet> heroSheets();
// Which of heroSheets() carries the countdown badge.
inline constexpr int kBadgeSheet = 1;
QString heroBadgeText();

// A row of the tray menu's mock; a divider goes before it when asked.
struct MenuRow {
    QString title;
    QString shortcut;
    bool dividerBefore = false;
};
QList<MenuRow> menuRows();
QString panelClockText();

struct ShortcutRow {
    QStringList keys; // one key cap each
    QString label;
};
QList<ShortcutRow> shortcutRows();

// The key cap's size for a text `textWidth` wide and `textHeight` high:
// square (30 x 30) for one character, wider with 8 either side for more.
QSizeF keycapSize(const QString& text, double textWidth, double textHeight);

enum class FeatureIcon {
    NoteGlyph,
    Scissors,
    Timer,
    Terminal,
    ColorBead,
    FormatWell,
    CollapseWell,
    ChecklistWell,
    Markdown,
};
struct FeatureRow {
    FeatureIcon icon;
    QString label;
};
// Pages 3 and 4; empty for any other page.
QList<FeatureRow> featureRows(int page);

enum class SettingKind { OpenAtLogin, FadeWhenIdle, PinScreen };
struct SettingCard {
    SettingKind kind;
    QString title;
    QString detail;
};
QList<SettingCard> settingCards();

// What the screen-capture card shows where the others have a switch:
// "Allowed" where this session lets us read the screen, else why not.
QString captureStatus(bool captureAllowed);

} // namespace WelcomeContent
