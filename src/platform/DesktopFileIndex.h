#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The installed XDG desktop files, for naming the application a window
// belongs to.
class DesktopFileIndex {
public:
    struct Entry {
        QString id; // "org.example.Editor" for org.example.Editor.desktop
        QString startupWMClass;
        QString executable; // file name of Exec's program
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    DesktopFileIndex() = default;
    explicit DesktopFileIndex(QList<Entry> entries) : m_entries(std::move(entries)) { }

    // $XDG_DATA_HOME/applications, then every $XDG_DATA_DIRS/applications;
    // of two files with the same id the first found wins.
    static DesktopFileIndex load();
    static QStringList applicationDirectories();
    // One file's entry; absent for a file that is no application.
    static std::optional<Entry> parse(const QString& id, const QByteArray& contents);

    // A window's application: its WM_CLASS against StartupWMClass, then
    // against the desktop-file id, then its program against Exec.
    std::optional<QString> match(
        const QString& wmInstance, const QString& wmClass, const QString& executable) const;

    const QList<Entry>& entries() const { return m_entries; }

private:
    QList<Entry> m_entries;
};
