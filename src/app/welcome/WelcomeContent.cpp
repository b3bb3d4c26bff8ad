/*
 * Supplies the fixed texts and figures of a welcome tour as plain values for other code to lay
 * out. A page number from 0 to 5 picks the heading in pageText(), and featureRows() uses the same
 * numbering for its lists. Nothing is stored between calls: translated strings are looked up anew
 * each time, so they follow the translator installed at that moment.
 */
#include "app/welcome/WelcomeContent.h"

#include <QtGlobal>

namespace WelcomeContent {

namespace {

// A namespace has no tr() of its own, so this one looks texts up under the fixed context
// "WelcomeTour". Translations must be filed under that same name to be found.
QString tr(const char* text)
{
    return QCoreApplication::translate("WelcomeTour", text);
}

} // namespace

PageText pageText(int page)
{
    switch (page) {
    case 0:
        return { tr("Welcome to Skylatch"),
            tr("Notes that float above everything you do —\neven fullscreen apps and video "
               "calls.") };
    case 1:
        return { tr("It lives in your system tray"),
            tr("Skylatch stays out of your taskbar. Click the note icon in your panel's tray for "
               "your notes, layouts and settings.") };
    case 2:
        return { tr("Shortcuts that work anywhere"),
            tr("Use them from any app, even in fullscreen.") };
    case 3:
        return { tr("Every note is a pad"),
            tr("Flip through pages, tear one off, or let a note peel itself away.") };
    case 4: return { tr("Every note, your way"), tr("Everything lives right on the note.") };
    case 5:
        return { tr("A few quick settings"),
            tr("You can change these any time from the tray icon's menu.") };
    // A page outside 0 to 5 gets a PageText with nothing filled in, not an error.
    default: return {};
    }
}

// The last three sheets form the pad, listed from the back one to the front one. With the shift of
// 6 worked in, their last pairs come to (20, 10), (10, 2) and (0, -6), so each sheet lies 10 right
// and 8 down from the one in front.
QList<HeroSheet> heroSheets()
{
    return {
        { 3, { 0.75, 0.5 }, 0, false, { 118, 108 }, -8, { -190, 28 } },
        { 5, { 0.8, 0.55 }, 34, false, { 124, 112 }, 6, { 196, 22 } },
        // The pad: its frame sits 6 up, the back sheets further right and down.
        { 2, {}, 0, false, { 190, 172 }, 0, { 20, 16 - 6 } },
        { 1, {}, 0, false, { 190, 172 }, 0, { 10, 8 - 6 } },
        { 0, { 0.85, 0.6, 0.4 }, 52, true, { 190, 172 }, 0, { 0, -6 } },
    };
}

QString heroBadgeText()
{
    return QStringLiteral("09:58");
}

// N, H and S appear again in shortcutRows(), so a changed hot key has to be edited in both lists.
QList<MenuRow> menuRows()
{
    return {
        { tr("New Note"), QStringLiteral("Ctrl+Alt+N") },
        { tr("Hide All Notes"), QStringLiteral("Ctrl+Alt+H") },
        { tr("Pin Screen Area…"), QStringLiteral("Ctrl+Alt+S") },
        { tr("Layout"), QStringLiteral("›"), true },
        { tr("Open at Login"), QString() },
    };
}

QString panelClockText()
{
    return tr("Mon 9:41");
}

QList<ShortcutRow> shortcutRows()
{
    const QString ctrl = QStringLiteral("Ctrl");
    const QString alt = QStringLiteral("Alt");
    return {
        { { ctrl, alt, QStringLiteral("N") }, tr("New note") },
        { { ctrl, alt, QStringLiteral("A") }, tr("Quick Add from any app") },
        { { ctrl, alt, QStringLiteral("H") }, tr("Show or hide all notes") },
        { { ctrl, alt, QStringLiteral("S") }, tr("Pin part of your screen") },
        { { ctrl, alt, QStringLiteral("1  2  3") }, tr("Free, Stack or Grid layout") },
    };
}

// Texts longer than one character get 8 of padding on each side, and neither dimension falls below
// 30. A "Ctrl" measuring 24 by 14 gives 24 + 16 = 40 by 30, while an "N" 10 wide stays a 30 by 30
// square.
QSizeF keycapSize(const QString& text, double textWidth, double textHeight)
{
    const double padding = text.size() > 1 ? 8 : 0;
    return { qMax(30.0, textWidth + 2 * padding), qMax(30.0, textHeight) };
}

// Pages other than 3 and 4 get an empty list. Reordering the pages in pageText() means changing
// these numbers too.
QList<FeatureRow> featureRows(int page)
{
    if (page == 3) {
        return {
            { FeatureIcon::NoteGlyph,
                tr("Click the curled corner to turn the page, or add a new one") },
            { FeatureIcon::Scissors, tr("Drag the corner out to tear a page off as its own note") },
            { FeatureIcon::Timer, tr("Set a note to peel away at a time you choose") },
            { FeatureIcon::Terminal, tr("Add notes and pages from scripts and the command line") },
        };
    }
    if (page == 4) {
        return {
            { FeatureIcon::ColorBead, tr("Hover the colour dot to recolour a note") },
            { FeatureIcon::FormatWell, tr("Click A for formatting, fonts and sharing") },
            { FeatureIcon::CollapseWell, tr("Collapse a note down to its title") },
            { FeatureIcon::ChecklistWell, tr("Click a circle to tick off a checklist item") },
            { FeatureIcon::Markdown, tr("Write Markdown — it formats as you type") },
        };
    }
    return {};
}

QList<SettingCard> settingCards()
{
    return {
        { SettingKind::OpenAtLogin, tr("Open at Login"),
            tr("Your notes are back on screen the moment you sign in.") },
        { SettingKind::FadeWhenIdle, tr("Fade notes when idle"),
            tr("Notes turn see-through when your pointer moves away, and come back the moment it "
               "returns.") },
        { SettingKind::PinScreen, tr("Pin parts of your screen"),
            tr("Needs an X11 session. Skylatch only captures the area you choose, and nothing "
               "ever leaves your computer.") },
    };
}

// The refusal names the same X11 condition as the PinScreen card, so the two texts belong
// together.
QString captureStatus(bool captureAllowed)
{
    return captureAllowed ? tr("Allowed") : tr("Pinning screen areas needs an X11 session.");
}

} // namespace WelcomeContent
