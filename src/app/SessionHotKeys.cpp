/*
 * Chooses at construction how global hot keys reach the program, and keeps that grabber for the
 * object's lifetime. An X11 session gets the X grab at once and no notice. A Wayland session gets
 * the portal grabber, which is handed a factory for its fallback; its first routeChanged signal is
 * turned into noticeReady.
 */
#include "app/SessionHotKeys.h"

#include "app/HotKey.h"
#include "platform/DesktopSession.h"
#include "platform/PortalHotKeyGrabber.h"
#include "platform/WaylandNotice.h"
#include "platform/X11HotKeyGrabber.h"

#include <QCoreApplication>

namespace {

// The ids stay as they are: the desktop keeps the user's own keys under them.
PortalHotKeyGrabber::Shortcuts portalShortcuts()
{
    // Each entry ties the key symbol to a portal id and the translated description that goes with
    // it.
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

SessionHotKeys::SessionHotKeys(const DesktopSession& session, const QString& platformName,
    const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
{
    if (!session.isWayland()) {
        m_grabber = std::make_unique<X11HotKeyGrabber>();
        return;
    }
    const bool onXWayland = platformName == QLatin1String("xcb");
    // Our own windows are X11 windows only on XWayland; on the Wayland
    // plugin an X grab would hear nothing typed into them.
    auto fallback = [onXWayland]() -> std::unique_ptr<HotKeyGrabber> {
        // Null means there is no X grab to fall back on.
        if (!onXWayland) return nullptr;
        return std::make_unique<X11HotKeyGrabber>();
    };
    auto grabber = std::make_unique<PortalHotKeyGrabber>(bus, portalShortcuts(), fallback);
    // Single-shot, so a later change of route does not repeat the notice.
    connect(
        grabber.get(), &PortalHotKeyGrabber::routeChanged, this,
        [this, onXWayland](PortalHotKeyGrabber::Route route) {
            // The first flag is true when Qt is not on XWayland, the second when the keys come
            // through the portal: "xcb" with the fallback route gives false, false.
            Q_EMIT noticeReady(
                WaylandNotice::text({ !onXWayland, route == PortalHotKeyGrabber::Route::Portal }));
        },
        Qt::SingleShotConnection);
    // Moving the pointer leaves the grabber object where it is, so the connection made above stays
    // valid.
    m_grabber = std::move(grabber);
}

SessionHotKeys::~SessionHotKeys() = default;
