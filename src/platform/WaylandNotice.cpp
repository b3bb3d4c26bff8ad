/*
 * Builds the translated list of limits from two facts. The hot key entry appears only when the
 * portal did not take the keys; waylandPlugin picks its wording and then chooses between the
 * Wayland entries and the one about the X11 window manager.
 */
#include "platform/WaylandNotice.h"

QString WaylandNotice::text(const Facts& facts)
{
    // With waylandPlugin true and portalHotKeys false there are six entries: the heading, the hot
    // keys, three for Wayland and the capture line. With the two values swapped there are three.
    QStringList lines;
    lines << tr("Skylatch is running in a Wayland session. What does not work here:");
    if (!facts.portalHotKeys) {
        lines << (facts.waylandPlugin
                ? tr("- Global hot keys (Ctrl+Alt+N): the desktop offers no GlobalShortcuts "
                     "portal, and without XWayland there is no X server to grab them on.")
                : tr("- Global hot keys (Ctrl+Alt+N) work only while a window of an X11 "
                     "program has the focus: the desktop offers no GlobalShortcuts portal, and "
                     "X11 programs do not see keys typed into Wayland windows."));
    }
    if (facts.waylandPlugin) {
        lines << tr("- Note positions: a Wayland program can neither place its windows nor "
                    "learn where they are. The desktop places the notes; their saved positions "
                    "are kept, and only the sizes the user gives them are saved.")
              << tr("- Fading idle notes: a Wayland program cannot make its windows "
                    "translucent, so idle notes stay as they are.")
              << tr("- Keep on Top, notes on every workspace and notes out of the taskbar: "
                    "Wayland offers programs no way to ask for them. Run with XWayland (DISPLAY "
                    "set) to have them where the desktop allows.");
    } else {
        lines << tr("- Where notes open, Keep on Top, notes on every workspace and notes out "
                    "of the taskbar are up to the compositor's X11 window manager: GNOME and "
                    "KDE honour them, sway and weston do not.");
    }
    lines << tr("- Capturing screen areas needs an X11 session: X11 programs cannot see the "
                "windows of Wayland programs.");
    // join() puts newlines only between entries, so the last one gets its own here.
    return lines.join(u'\n') + u'\n';
}
