#include "app/Config.h"

#include "common/FileAccess.h"
#include "notes/DataFolder.h"
#include "notes/NotesLog.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVariantMap>

#include <algorithm>
#include <array>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Entry {
    Config::Key key;
    const char16_t* name;
    QVariant defaultValue;
};

// Every setting the program keeps, in one place.
const std::array<Entry, 8>& table()
{
    static const std::array<Entry, 8> entries { {
        { Config::Key::HideFromCapture, u"hideFromCapture", false },
        { Config::Key::FadeWhenIdle, u"fadeWhenIdle", true },
        { Config::Key::Layout, u"layout", QStringLiteral("free") },
        { Config::Key::FreeFrames, u"freeFrames", QVariantMap() },
        { Config::Key::HasSeenWelcome, u"hasSeenWelcome", false },
        { Config::Key::ClickThroughTipShown, u"clickThroughTipShown", false },
        { Config::Key::PamService, u"pamService", QString() },
        { Config::Key::AutomaticChecks, u"automaticChecks", true },
    } };
    return entries;
}

const Entry& entry(Config::Key key)
{
    const auto& entries = table();
    return *std::find_if(
        entries.begin(), entries.end(), [key](const Entry& e) { return e.key == key; });
}

// Settings files are small; a larger one is not ours.
constexpr qint64 kMaxSettingsBytes = 16LL * 1024 * 1024;

// QSettings reads its file as it opens it: a FIFO there would hold the start
// and a link to /dev/zero would be read without end. Anything but a regular
// file of a settings file's size is kept aside, and the settings start afresh.
const QString& setAsideIfOdd(const QString& filePath)
{
    if (FileAccess::kindOf(filePath, kMaxSettingsBytes) == FileAccess::Kind::Odd
        && !DataFolder::setAsideUnreadable(filePath, QDateTime::currentDateTimeUtc()))
        qCWarning(lcStore) << "the settings file" << filePath << "is in the way and stays";
    return filePath;
}

// Made before QSettings writes: its atomic save keeps the mode of the file
// it replaces, and would make a new one by the umask.
void keepPrivate(const QString& filePath)
{
    const QString folder = QFileInfo(filePath).path();
    if (const QString unfit = DataFolder::ensurePrivate(folder); !unfit.isEmpty())
        qCWarning(lcStore) << "the settings folder" << folder << "is not private:" << unfit;
    const int fd = ::open(QFile::encodeName(filePath).constData(),
        O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0 || ::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        qCWarning(lcStore) << "cannot make the settings file" << filePath << "private";
    if (fd >= 0) ::close(fd);
}

} // namespace

QString Config::name(Key key)
{
    return QString::fromUtf16(entry(key).name);
}

QVariant Config::defaultValue(Key key)
{
    return entry(key).defaultValue;
}

Config::Config()
    // Where QSettings keeps the user's INI settings of this organisation and
    // program; named here so the file is looked at before QSettings reads it.
    : Config(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Skylatch/Skylatch.ini"))
{ }

Config::Config(const QString& iniPath)
{
    // Looked at and made private before QSettings opens it.
    keepPrivate(setAsideIfOdd(iniPath));
    m_settings = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

QVariant Config::stored(Key key) const
{
    return m_settings->value(name(key));
}

void Config::store(Key key, const QVariant& value)
{
    m_settings->setValue(name(key), value);
    // Settings are written on each change, not at exit.
    m_settings->sync();
}

std::optional<bool> Config::storedBool(Key key) const
{
    const QVariant value = stored(key);
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == u"true") return true;
        if (text == u"false") return false;
    }
    return std::nullopt;
}

bool Config::boolValue(Key key) const
{
    return storedBool(key).value_or(defaultValue(key).toBool());
}

void Config::setBool(Key key, bool value)
{
    store(key, value);
}

NoteLayout Config::layout() const
{
    const NoteLayout fallback
        = noteLayoutFromRawValue(defaultValue(Key::Layout).toString()).value_or(NoteLayout::Free);
    const QVariant value = stored(Key::Layout);
    if (value.typeId() != QMetaType::QString) return fallback;
    return noteLayoutFromRawValue(value.toString()).value_or(fallback);
}

void Config::setLayout(NoteLayout layout)
{
    store(Key::Layout, rawValue(layout));
}

QHash<QUuid, QRectF> Config::freeFrames() const
{
    const QVariant value = stored(Key::FreeFrames);
    if (value.typeId() != QMetaType::QVariantMap) return {};
    const QVariantMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString) return {};
    }
    QHash<QUuid, QRectF> frames;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QUuid id = QUuid::fromString(it.key());
        if (id.isNull()) continue;
        // A frame no window can have would move a note nowhere and be saved.
        const QRectF frame = rectFromString(it.value().toString());
        if (!std::isfinite(frame.x()) || !std::isfinite(frame.y()) || !std::isfinite(frame.width())
            || !std::isfinite(frame.height()) || !(frame.width() > 0) || !(frame.height() > 0))
            continue;
        frames.insert(id, frame);
    }
    return frames;
}

void Config::setFreeFrames(const QHash<QUuid, QRectF>& frames)
{
    QVariantMap map;
    for (auto it = frames.cbegin(); it != frames.cend(); ++it)
        map.insert(it.key().toString(QUuid::WithoutBraces).toUpper(), rectToString(it.value()));
    store(Key::FreeFrames, map);
}

QString Config::pamService() const
{
    const QVariant value = stored(Key::PamService);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString Config::fileName() const
{
    return m_settings->fileName();
}

QString Config::rectToString(const QRectF& rect)
{
    const auto n = [](double v) { return QString::number(v, 'g', 15); };
    return u"{{" + n(rect.x()) + u", " + n(rect.y()) + u"}, {" + n(rect.width()) + u", "
        + n(rect.height()) + u"}}";
}

QRectF Config::rectFromString(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    double values[4] = { 0, 0, 0, 0 };
    int count = 0;
    for (auto it = number.globalMatch(text); it.hasNext() && count < 4;)
        values[count++] = it.next().captured().toDouble();
    return { values[0], values[1], values[2], values[3] };
}
