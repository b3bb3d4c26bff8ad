#pragma once

#include "platform/HotKeyGrabber.h"

#include <QDBusConnection>
#include <QHash>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

class QDBusMessage;

// Global hot keys through the desktop's GlobalShortcuts portal, the one way
// a Wayland program hears keys typed into other programs' windows. The
// portal lets the user confirm or change the keys, so a grab here is a
// request: true means asked for. When the portal is missing, refuses or
// closes the session, every grab goes to the fallback grabber instead, made
// only then, so that the two never both answer one press.
class PortalHotKeyGrabber final : public HotKeyGrabber {
    Q_OBJECT
public:
    // How the portal knows a combination: an id that stays the same from
    // run to run (the desktop keeps the user's changes under it) and a text
    // for its dialog.
    struct Shortcut {
        QString id;
        QString description;
    };
    // By keysym.
    using Shortcuts = QHash<quint32, Shortcut>;
    using FallbackFactory = std::function<std::unique_ptr<HotKeyGrabber>()>;
    enum class Route { Pending, Portal, Fallback };

    PortalHotKeyGrabber(const QDBusConnection& bus, Shortcuts shortcuts,
        FallbackFactory makeFallback, QObject* parent = nullptr);
    ~PortalHotKeyGrabber() override;

    bool grab(quint32 id, quint32 keySym, Qt::KeyboardModifiers modifiers) override;
    void release(quint32 id) override;

    Route route() const { return m_route; }
    // A combination as the portal writes it ("CTRL+ALT+n"); empty for keys
    // other than letters and digits.
    static QString trigger(quint32 keySym, Qt::KeyboardModifiers modifiers);

Q_SIGNALS:
    // The portal gave us a session for the keys, or the fallback took them.
    void routeChanged(PortalHotKeyGrabber::Route route);

private Q_SLOTS:
    void onResponse(const QDBusMessage& message);
    void onActivated(const QDBusMessage& message);
    void onSessionClosed();

private:
    struct Entry {
        quint32 keySym = 0;
        Qt::KeyboardModifiers modifiers;
    };

    void createSession();
    void sessionCreated(uint response, const QVariantMap& results);
    void bindSoon();
    void bind();
    void shortcutsBound(uint response);
    void fallBack(const QString& reason);
    Shortcut shortcutFor(const Entry& entry) const;
    QString nextToken();
    QString requestPath(const QString& token) const;
    void watchRequest(const QString& path);
    void unwatchRequest(const QString& path);
    void setRoute(Route route);

    QDBusConnection m_bus;
    const Shortcuts m_shortcuts;
    FallbackFactory m_makeFallback;
    std::unique_ptr<HotKeyGrabber> m_fallback;
    std::map<quint32, Entry> m_entries;
    Route m_route = Route::Pending;
    QString m_session;
    QString m_sessionRequest;
    QString m_bindRequest;
    bool m_bindScheduled = false;
    bool m_rebind = false;
    int m_tokens = 0;
    QTimer m_sessionTimeout;
};
