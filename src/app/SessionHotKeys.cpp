#include "app/SessionHotKeys.h"

#include "app/HotKey.h"
#include "platform/DesktopSession.h"
#include "platform/PortalHotKeyGrabber.h"
#include "platform/WaylandNotice.h"
#include "platform/X11HotKeyGrabber.h"

#include <QCoreApplication>

namespace SessionHotKeys {

namespace {

// The ids stay as they are: the desktop keeps the user's own keys under them.
PortalHotKeyGrabber::Shortcuts portalShortcuts()
{
    return {
        { KeySymbol::n,
            { QStringLiteral("new-note"),
                QCoreApplication::translate("SessionHotKeys", "New Note") } },
        { KeySymbol::h,
            { QStringLiteral("hide-show-notes"),
                QCoreApplication::translate("SessionHotKeys", "Hide or Show All Notes") } },
        { KeySymbol::s,
            { QStringLiteral("pin-screen-area"),
                QCoreApplication::translate("SessionHotKeys", "Pin Screen Area…") } },
        { KeySymbol::a,
            { QStringLiteral("quick-add"),
                QCoreApplication::translate("SessionHotKeys", "Quick Add…") } },
        { KeySymbol::digit1,
            { QStringLiteral("layout-free"),
                QCoreApplication::translate("SessionHotKeys", "Free Layout") } },
        { KeySymbol::digit2,
            { QStringLiteral("layout-stack"),
                QCoreApplication::translate("SessionHotKeys", "Stack Layout") } },
        { KeySymbol::digit3,
            { QStringLiteral("layout-grid"),
                QCoreApplication::translate("SessionHotKeys", "Grid Layout") } },
    };
}

} // namespace

std::unique_ptr<HotKeyGrabber> make(const DesktopSession& session, const QString& platformName,
    const QDBusConnection& bus, std::function<void(const QString&)> say)
{
    if (!session.isWayland()) return std::make_unique<X11HotKeyGrabber>();

    const bool onXWayland = platformName == QLatin1String("xcb");
    // Our own windows are X11 windows only on XWayland; on the Wayland
    // plugin an X grab would hear nothing typed into them.
    auto fallback = [onXWayland]() -> std::unique_ptr<HotKeyGrabber> {
        if (!onXWayland) return nullptr;
        return std::make_unique<X11HotKeyGrabber>();
    };
    auto grabber = std::make_unique<PortalHotKeyGrabber>(bus, portalShortcuts(), fallback);
    QObject::connect(
        grabber.get(), &PortalHotKeyGrabber::routeChanged, grabber.get(),
        [say = std::move(say), onXWayland](PortalHotKeyGrabber::Route route) {
            if (say)
                say(WaylandNotice::text(
                    { !onXWayland, route == PortalHotKeyGrabber::Route::Portal }));
        },
        Qt::SingleShotConnection);
    return grabber;
}

} // namespace SessionHotKeys
