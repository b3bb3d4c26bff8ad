/*
 * Keeps the settings in an INI file through QSettings and checks the type of what it reads, so a
 * malformed value gives a default instead of an error. Each setter writes to the file before it
 * returns. Window frames are stored as a map from UUID text to rectangle text, and both
 * conversions are done here.
 */
#include "app/AppSettings.h"

#include <QRegularExpression>
#include <QVariantMap>

AppSettings::AppSettings()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
        QStringLiteral("Skylatch"), QStringLiteral("Skylatch")))
{ }

AppSettings::AppSettings(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{ }

std::optional<bool> AppSettings::boolValue(const QString& key) const
{
    const QVariant value = m_settings->value(key);
    // QSettings may still hold the real bool that was set, or the text read from the file, so both
    // are tested. The match is exact: "True" gives nullopt.
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == u"true") return true;
        if (text == u"false") return false;
    }
    return std::nullopt;
}

bool AppSettings::boolValue(const QString& key, bool fallback) const
{
    return boolValue(key).value_or(fallback);
}

void AppSettings::setBool(const QString& key, bool value)
{
    m_settings->setValue(key, value);
    writeNow();
}

NoteLayout AppSettings::layout() const
{
    const QVariant value = m_settings->value(SettingsKey::layout);
    if (value.typeId() != QMetaType::QString) return NoteLayout::Free;
    return noteLayoutFromRawValue(value.toString()).value_or(NoteLayout::Free);
}

void AppSettings::setLayout(NoteLayout layout)
{
    m_settings->setValue(SettingsKey::layout, rawValue(layout));
    writeNow();
}

QHash<QUuid, QRectF> AppSettings::freeFrames() const
{
    const QVariant value = m_settings->value(SettingsKey::freeFrames);
    if (value.typeId() != QMetaType::QVariantMap) return {};
    const QVariantMap map = value.toMap();
    // The whole map is checked before a frame is built, because one value of another type rejects
    // all of it.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString) return {};
    }
    QHash<QUuid, QRectF> frames;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QUuid id = QUuid::fromString(it.key());
        // Unreadable text parses to the null UUID, so an entry stored under the null UUID is
        // dropped too.
        if (id.isNull()) continue;
        frames.insert(id, rectFromString(it.value().toString()));
    }
    return frames;
}

void AppSettings::setFreeFrames(const QHash<QUuid, QRectF>& frames)
{
    QVariantMap map;
    for (auto it = frames.cbegin(); it != frames.cend(); ++it)
        map.insert(it.key().toString(QUuid::WithoutBraces).toUpper(), rectToString(it.value()));
    m_settings->setValue(SettingsKey::freeFrames, map);
    writeNow();
}

QString AppSettings::fileName() const
{
    return m_settings->fileName();
}

QString AppSettings::rectToString(const QRectF& rect)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3. Very large
    // values turn into forms such as 1e+20, which the pattern in rectFromString() accepts.
    const auto n = [](double v) { return QString::number(v, 'g', 15); };
    return u"{{" + n(rect.x()) + u", " + n(rect.y()) + u"}, {" + n(rect.width()) + u", "
        + n(rect.height()) + u"}}";
}

QRectF AppSettings::rectFromString(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    double values[4] = { 0, 0, 0, 0 };
    int count = 0;
    // Numbers fill the places from the left and the rest stay 0: "{{10, 20}" gives 10, 20, 0, 0. A
    // fifth number is ignored.
    for (auto it = number.globalMatch(text); it.hasNext() && count < 4;)
        values[count++] = it.next().captured().toDouble();
    return { values[0], values[1], values[2], values[3] };
}

void AppSettings::writeNow()
{
    // Settings are written on each change, not at exit.
    m_settings->sync();
}
