/*
 * Builds a list of installed applications from their desktop files and finds the one a window
 * belongs to. load() walks the folders from applicationDirectories() in order, derives an id from
 * each path and lets parse() read the contents, where programName() reduces the Exec line to a
 * bare file name. match() then compares a window's class, instance and program with that list,
 * through same().
 */
#include "platform/DesktopFileIndex.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// A desktop file is small; larger files are not read further.
constexpr qint64 kMaxFileBytes = 256 * 1024;

// For `env LANG=C "/opt/My App/run" %U` the words are env, LANG=C, /opt/My App/run and %U; `first`
// moves from 0 to 2 and the result is "run". An empty command, or env followed by assignments
// alone, gives an empty string.
QString programName(const QString& exec)
{
    // The first word of Exec, quoted or not; env VAR=... wrappers are skipped.
    QStringList words;
    QString word;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted && c == u'\\' && i + 1 < exec.size()) {
            word += exec.at(++i);
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c.isSpace() && !quoted) {
            if (!word.isEmpty()) words.append(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty()) words.append(word);
    qsizetype first = 0;
    if (!words.isEmpty() && QFileInfo(words.first()).fileName() == u"env") {
        first = 1;
        while (first < words.size() && words.at(first).contains(u'='))
            ++first;
    }
    return first < words.size() ? QFileInfo(words.at(first)).fileName() : QString();
}

// An empty `a` never matches; otherwise an entry without StartupWMClass or Exec would be taken for
// a window whose class or program is unknown.
bool same(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList DesktopFileIndex::applicationDirectories()
{
    QStringList dirs;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share");
    dirs.append(home + QStringLiteral("/applications"));
    QString data = qEnvironmentVariable("XDG_DATA_DIRS");
    if (data.isEmpty()) data = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : data.split(u':', Qt::SkipEmptyParts))
        dirs.append(dir + QStringLiteral("/applications"));
    return dirs;
}

std::optional<DesktopFileIndex::Entry> DesktopFileIndex::parse(
    const QString& id, const QByteArray& contents)
{
    Entry entry { id, {}, {} };
    bool inEntry = false;
    bool isApplication = false;
    for (const QByteArray& raw : contents.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            // Any other group header switches reading off, so the Exec of a [Desktop Action ...]
            // group cannot replace the entry's own.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry || line.startsWith('#')) continue;
        // Splitting at the first "=" keeps later ones in the value, as in Exec=env A=b prog.
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) continue;
        const QByteArray key = line.left(eq).trimmed();
        const QString value = QString::fromUtf8(line.mid(eq + 1).trimmed());
        if (key == "Type")
            isApplication = value == u"Application";
        else if (key == "StartupWMClass")
            entry.startupWMClass = value;
        else if (key == "Exec")
            entry.executable = programName(value);
    }
    if (!isApplication) return std::nullopt;
    return entry;
}

DesktopFileIndex DesktopFileIndex::load()
{
    QList<Entry> entries;
    QSet<QString> seen;
    for (const QString& dirPath : applicationDirectories()) {
        const QDir dir(dirPath);
        if (!dir.exists()) continue;
        QDirIterator it(dirPath, { QStringLiteral("*.desktop") }, QDir::Files,
            QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString path = it.next();
            QString id = dir.relativeFilePath(path);
            // sizeof counts the terminating NUL, so 9 - 1 drops the 8 characters of the suffix:
            // "tools/editor.desktop" ends up as "tools-editor".
            id.chop(int(sizeof(".desktop") - 1));
            id.replace(u'/', u'-');
            if (seen.contains(id)) continue;
            // Marked before the file is opened, so it hides later files with the same id even when
            // it is unreadable or no application.
            seen.insert(id);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            if (auto entry = parse(id, file.read(kMaxFileBytes))) entries.append(*entry);
        }
    }
    return DesktopFileIndex(std::move(entries));
}

std::optional<QString> DesktopFileIndex::match(
    const QString& wmInstance, const QString& wmClass, const QString& executable) const
{
    // Each rule has its own pass, so a StartupWMClass match late in the list still beats an id
    // match early in it.
    for (const Entry& e : m_entries) {
        if (same(e.startupWMClass, wmClass) || same(e.startupWMClass, wmInstance)) return e.id;
    }
    for (const Entry& e : m_entries) {
        if (same(e.id, wmClass) || same(e.id, wmInstance)) return e.id;
    }
    for (const Entry& e : m_entries) {
        if (same(e.executable, executable)) return e.id;
    }
    return std::nullopt;
}
