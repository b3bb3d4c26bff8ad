/*
 * Reads the installed desktop entries, finds the one that belongs to a window and picks the
 * default application for a MIME type. Folders are listed in order of precedence, and reading them
 * yields one list in which the first file with a given id hides later ones. Matching and the MIME
 * fallback settle ties by position in that list, so its order must be kept. Program names are
 * reduced to the bare file name both for entries and for running processes, which is what makes
 * them comparable.
 */
#include "platform/DesktopEntries.h"

#include "common/FileAccess.h"
#include "platform/PlatformLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <limits>

namespace DesktopEntries {

namespace {

// Desktop files are small; anything larger is not one.
constexpr qint64 kMaxDesktopFileSize = 256 * 1024;
// A command line is at most the kernel's argument space (a quarter of the
// stack limit); a larger bound only guards against a file that is not one.
constexpr qint64 kMaxCommandLineBytes = 16LL * 1024 * 1024;

// Works in one pass, so an escaped backslash followed by "n" stays a backslash and an "n" and does
// not become a line break. An unknown escape gives the character itself, and a lone backslash at
// the end is kept.
QString unescaped(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 >= value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': out += u' '; break;
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'r': out += u'\r'; break;
        default: out += next; break;
        }
    }
    return out;
}

QString programOf(const QString& exec)
{
    // The first word, quotes allowed, without its folder.
    QString word;
    // A space ends the word only outside quotes, and the quotes themselves are dropped: "/opt/My
    // App/run" in quotes, followed by %U, gives "run".
    bool quoted = false;
    for (const QChar c : exec.trimmed()) {
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (c == u' ' && !quoted) break;
        word += c;
    }
    if (word == QLatin1String("env") || word.endsWith(QLatin1String("/env"))) {
        // "env VAR=x program": skip the assignments.
        const QStringList parts = exec.split(u' ', Qt::SkipEmptyParts);
        // Starts behind "env" itself: "env LANG=C editor %u" gives "editor". With assignments
        // alone the result is empty, which matches no window.
        for (qsizetype i = 1; i < parts.size(); ++i) {
            if (!parts[i].contains(u'=')) return QFileInfo(parts[i]).fileName();
        }
        return {};
    }
    return QFileInfo(word).fileName();
}

QString idName(const QString& id)
{
    QString name = id;
    if (name.endsWith(QLatin1String(".desktop"))) name.chop(8);
    return name;
}

bool same(const QString& a, const QString& b)
{
    // Two missing values must not count as equal, or an entry without StartupWMClass would match a
    // window without a class. Testing one side is enough, since a non-empty text never equals an
    // empty one.
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Larger than any rank, so an entry that meets no rule loses every comparison in match().
constexpr int kNoMatch = std::numeric_limits<int>::max();

// The first rule `e` meets, most telling first, so that a loose match on one
// file never beats a tighter one on another: StartupWMClass exactly the
// class; the id named after the class; then looser forms of both; then the
// same for the instance name; last the program Exec runs.
int rank(const Entry& e, const WindowIdentity& w)
{
    const QString name = idName(e.id);
    // "org.example.Editor" gives "Editor"; a name without dots gives itself.
    const QString lastPart = name.section(u'.', -1);
    // The position in this array is the rank, so the order of the lines is the order of
    // preference. For the class "Editor", an entry with the id "editor.desktop" has rank 1 and
    // beats one that only has StartupWMClass "editor", rank 2, wherever they stand in the list.
    // The first check is case-sensitive and has to test for an empty class itself.
    const bool checks[] = {
        !w.wmClassClass.isEmpty() && e.startupWmClass == w.wmClassClass,
        same(name, w.wmClassClass),
        same(e.startupWmClass, w.wmClassClass),
        same(lastPart, w.wmClassClass),
        same(e.startupWmClass, w.wmClassInstance),
        same(name, w.wmClassInstance),
        same(lastPart, w.wmClassInstance),
        same(e.program, w.executable),
        same(e.program, w.wmClassInstance),
    };
    for (int i = 0; i < int(std::size(checks)); ++i) {
        if (checks[i]) return i;
    }
    return kNoMatch;
}

} // namespace

std::optional<Entry> parse(const QString& id, const QByteArray& contents)
{
    Entry entry;
    entry.id = id;
    bool inGroup = false;
    bool seenGroup = false;
    const QList<QByteArray> lines = contents.split('\n');
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            seenGroup = seenGroup || inGroup;
            continue;
        }
        // Other groups, such as those for desktop actions, have Name and Exec keys of their own,
        // which would overwrite those of the application.
        if (!inGroup) continue;
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines without "=" and lines with nothing before it. Only the first "=" separates,
        // so a value may contain more of them, as in "Exec=env A=b editor".
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unescaped(line.mid(eq + 1).trimmed());
        // Keys are compared whole, so a translated "Name[de]" is passed over and the plain name
        // stays. If a key is repeated, the last one counts.
        if (key == QLatin1String("Type"))
            entry.isApplication = value == QLatin1String("Application");
        else if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key == QLatin1String("Icon"))
            entry.icon = value;
        else if (key == QLatin1String("StartupWMClass"))
            entry.startupWmClass = value;
        else if (key == QLatin1String("Exec"))
            entry.program = programOf(value);
        else if (key == QLatin1String("MimeType"))
            entry.mimeTypes = value.split(u';', Qt::SkipEmptyParts);
        else if (key == QLatin1String("NoDisplay"))
            entry.noDisplay = value == QLatin1String("true");
        else if (key == QLatin1String("Hidden"))
            entry.hidden = value == QLatin1String("true");
    }
    if (!seenGroup) return std::nullopt;
    if (entry.name.isEmpty()) entry.name = idName(id);
    return entry;
}

QString idForRelativePath(const QString& relativePath)
{
    // A file in a subfolder carries the folder in its id: "tools/edit.desktop" becomes
    // "tools-edit.desktop".
    QString id = relativePath;
    id.replace(u'/', u'-');
    return id;
}

std::optional<QString> match(const QList<Entry>& entries, const WindowIdentity& window)
{
    const Entry* best = nullptr;
    int bestRank = kNoMatch;
    // A strictly better rule wins, so within one rule the earlier folder does.
    for (const Entry& e : entries) {
        const int r = rank(e, window);
        if (r >= bestRank) continue;
        best = &e;
        bestRank = r;
    }
    if (!best) return std::nullopt;
    return best->id;
}

QList<Entry> pickable(const QList<Entry>& entries)
{
    QList<Entry> out;
    for (const Entry& e : entries) {
        // This filter is for offering a choice. An entry with NoDisplay set can still be matched
        // to a window or be a default application.
        if (e.isApplication && !e.noDisplay && !e.hidden) out << e;
    }
    return out;
}

QStringList applicationFolders()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString home = env.value(QStringLiteral("XDG_DATA_HOME"));
    if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share");
    QString dirs = env.value(QStringLiteral("XDG_DATA_DIRS"));
    if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
    // The user's folder goes first, so that installed() lets a file there override the system's.
    // An empty variable counts as unset.
    QStringList folders { home + QStringLiteral("/applications") };
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts))
        folders << dir + QStringLiteral("/applications");
    return folders;
}

QList<Entry> installed(const QStringList& folders)
{
    QList<Entry> entries;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        const QDir base(folder);
        QDirIterator it(
            folder, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        QStringList paths;
        while (it.hasNext())
            paths << it.next();
        // The file system's order is arbitrary; matching must not be.
        paths.sort();
        for (const QString& path : std::as_const(paths)) {
            const QString id = idForRelativePath(base.relativeFilePath(path));
            if (seen.contains(id)) continue;
            // Marked as seen before the file is read, so even one that cannot be read or parsed
            // hides the same id in later folders. A Hidden entry stays in the list and hides the
            // later ones too.
            seen.insert(id);
            const std::optional<QByteArray> bytes = FileAccess::read(path, kMaxDesktopFileSize);
            if (!bytes) {
                qCDebug(lcDesktopEntries) << "Desktop file not read:" << path;
                continue;
            }
            if (auto entry = parse(id, *bytes)) entries << *entry;
        }
    }
    return entries;
}

QStringList mimeAppsFiles()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString config = env.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    QString configDirs = env.value(QStringLiteral("XDG_CONFIG_DIRS"));
    if (configDirs.isEmpty()) configDirs = QStringLiteral("/etc/xdg");
    // Order is precedence here, since defaultApplication() stops at the first usable answer: the
    // user's configuration, the system's, then the application folders.
    QStringList files { config + QStringLiteral("/mimeapps.list") };
    for (const QString& dir : configDirs.split(u':', Qt::SkipEmptyParts))
        files << dir + QStringLiteral("/mimeapps.list");
    for (const QString& folder : applicationFolders()) {
        files << folder + QStringLiteral("/mimeapps.list");
        files << folder + QStringLiteral("/defaults.list");
    }
    return files;
}

std::optional<QString> defaultApplication(
    const QString& mimeType, const QList<Entry>& installed, const QStringList& files)
{
    auto isInstalled = [&](const QString& id) {
        // An id whose application is not installed is passed over, so a stale default does not end
        // the search. If a line lists "a.desktop;b.desktop" and only the second is installed, that
        // one is returned.
        return std::any_of(installed.cbegin(), installed.cend(),
            [&](const Entry& e) { return e.id == id && e.isApplication && !e.hidden; });
    };
    for (const QString& path : files) {
        const std::optional<QByteArray> bytes = FileAccess::read(path, kMaxDesktopFileSize);
        if (!bytes) continue;
        bool inGroup = false;
        for (const QByteArray& raw : bytes->split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith(u'[')) {
                inGroup = line == QLatin1String("[Default Applications]");
                continue;
            }
            // The "=" is part of the comparison, so that "image/svg" does not match a line for
            // "image/svg+xml".
            if (!inGroup || !line.startsWith(mimeType + u'=')) continue;
            for (const QString& id :
                line.mid(mimeType.size() + 1).split(u';', Qt::SkipEmptyParts)) {
                if (isInstalled(id.trimmed())) return id.trimmed();
            }
        }
    }
    // No file names a usable default, so the first installed application that declares the type is
    // taken.
    for (const Entry& e : installed) {
        if (e.isApplication && !e.hidden && e.mimeTypes.contains(mimeType)) return e.id;
    }
    return std::nullopt;
}

QString executableOf(qint64 pid)
{
    if (pid <= 0) return {};
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    const QString exe = QFileInfo(proc + QStringLiteral("exe")).symLinkTarget();
    if (!exe.isEmpty()) return QFileInfo(exe).fileName();
    // Another user's process hides its exe link but not its command line.
    const std::optional<QByteArray> cmdline
        = FileAccess::read(proc + QStringLiteral("cmdline"), kMaxCommandLineBytes);
    if (!cmdline) return {};
    // The arguments are separated by zero bytes and the first is the program as it was started. An
    // empty command line gives an empty name.
    const QByteArray first = cmdline->split('\0').value(0);
    return QFileInfo(QString::fromLocal8Bit(first)).fileName();
}

} // namespace DesktopEntries
