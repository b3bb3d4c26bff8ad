#pragma once

#include "app/NoteLayout.h"

#include <QHash>
#include <QRectF>
#include <QSettings>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <memory>
#include <optional>

// The program's user defaults: one table of keys with their stored names and
// defaults, read and written here only, kept by QSettings in an INI file.
//
// An INI file keeps no types: a Bool we wrote comes back as the text "true"
// or "false". So a value "is a Bool" when it is a real bool or exactly one
// of those two texts; anything else ("yes", "1", "off", a list) is not, and
// a stored false is never mistaken for an absent value.
class Config {
public:
    enum class Key {
        HideFromCapture,
        FadeWhenIdle,
        Layout,
        FreeFrames,
        HasSeenWelcome,
        ClickThroughTipShown,
        // The PAM service that checks the owner's password; empty for the
        // installed service.
        PamService,
        // The update check's own setting; updates come with the distribution's packages.
        AutomaticChecks,
    };

    // The name the value is stored under.
    static QString name(Key key);
    // What an absent value (or one of the wrong type) reads as.
    static QVariant defaultValue(Key key);

    // The user's settings file (under XDG_CONFIG_HOME). The file is made
    // 0600 in a 0700 folder whatever the umask: it names the PAM service
    // that unlocks notes.
    Config();
    // A given INI file, kept private the same way; tests point this at a
    // scratch folder.
    explicit Config(const QString& iniPath);

    // The stored Bool; nothing when absent or not a Bool.
    std::optional<bool> storedBool(Key key) const;
    // The stored Bool, else the key's default.
    bool boolValue(Key key) const;
    void setBool(Key key, bool value);

    // "stack" and "grid" name those layouts; anything else is the default.
    NoteLayout layout() const;
    void setLayout(NoteLayout layout);

    // Empty when absent, not a map, or any value is not a string; entries
    // whose key is no UUID, or whose frame is not finite with a positive
    // size, are skipped.
    QHash<QUuid, QRectF> freeFrames() const;
    void setFreeFrames(const QHash<QUuid, QRectF>& frames);

    // The stored PAM service name as written; empty when absent or not text.
    QString pamService() const;

    QString fileName() const;

    // "{{x, y}, {w, h}}" and back; unreadable parts read as 0.
    static QString rectToString(const QRectF& rect);
    static QRectF rectFromString(const QString& text);

private:
    QVariant stored(Key key) const;
    void store(Key key, const QVariant& value);

    std::unique_ptr<QSettings> m_settings;
};
