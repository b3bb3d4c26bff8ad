#pragma once

#include "app/NoteLayout.h"

#include <QHash>
#include <QRectF>
#include <QSettings>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

// The program's user defaults, kept by QSettings in an INI file.
//
// An INI file keeps no types: a Bool we wrote comes back as the text "true"
// or "false". So a value "is a Bool" when it is a real bool or exactly one
// of those two texts; anything else ("yes", "1", "off", a list) is not, and
// a stored false is never mistaken for an absent value.
class AppSettings {
public:
    // The user's settings file (under XDG_CONFIG_HOME).
    AppSettings();
    // A given INI file; tests point this at a scratch folder.
    explicit AppSettings(const QString& iniPath);

    std::optional<bool> boolValue(const QString& key) const;
    // The Bool reading with a default for absent and non-Bool values.
    bool boolValue(const QString& key, bool fallback) const;
    void setBool(const QString& key, bool value);

    // "stack" and "grid" name those layouts; anything else is free.
    NoteLayout layout() const;
    void setLayout(NoteLayout layout);

    // Empty when absent, not a map, or any value is not a string; entries
    // whose key is no UUID are skipped.
    QHash<QUuid, QRectF> freeFrames() const;
    void setFreeFrames(const QHash<QUuid, QRectF>& frames);

    QString fileName() const;

    // "{{x, y}, {w, h}}" and back; unreadable parts read as 0.
    static QString rectToString(const QRectF& rect);
    static QRectF rectFromString(const QString& text);

private:
    void writeNow();

    std::unique_ptr<QSettings> m_settings;
};

namespace SettingsKey {
inline const QString hideFromCapture = QStringLiteral("hideFromCapture");
inline const QString fadeWhenIdle = QStringLiteral("fadeWhenIdle");
inline const QString layout = QStringLiteral("layout");
inline const QString freeFrames = QStringLiteral("freeFrames");
inline const QString hasSeenWelcome = QStringLiteral("hasSeenWelcome");
// The update check's own setting; updates come with the distribution's packages.
inline const QString automaticChecks = QStringLiteral("automaticChecks");
} // namespace SettingsKey
