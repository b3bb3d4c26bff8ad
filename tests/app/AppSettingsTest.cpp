/*
 * Holds AppSettings to the INI file it reads and writes: which stored texts count as a value, what
 * a damaged one falls back to, and the exact text form of a rectangle. Tests either write raw INI
 * text and read it through AppSettings, or write through one AppSettings and read through another
 * on the same path. The frames test also opens the file with a plain QSettings, to inspect the
 * stored shape and then to damage it.
 */
#include "app/AppSettings.h"

#include "support/TemporaryDirectory.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Keys without a group live under [General] in QSettings' INI format, so the body "layout=grid"
// becomes the key "layout". The QFile closes on return, which puts the text on disk before the
// caller opens the path.
QString writeIni(const TemporaryDirectory& dir, const QByteArray& body)
{
    // A new file each time: QSettings caches files by path, size and mtime.
    static int counter = 0;
    const QString path = dir.filePath(QStringLiteral("settings-%1.ini").arg(++counter));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\n" + body);
    return path;
}

TEST(AppSettingsTest, ABoolIsARealBoolOrTheTextQSettingsWritesForOne)
{
    TemporaryDirectory dir;
    struct Case {
        QByteArray stored;
        std::optional<bool> expected;
    };
    // QVariant::toBool would turn each rejected fadeWhenIdle text into a bool ("yes" and "1" into
    // true, "False" into false); here only lowercase "true" and "false" count.
    const Case cases[] = {
        { "fadeWhenIdle=true", true },
        { "fadeWhenIdle=false", false },
        { "fadeWhenIdle=yes", {} },
        { "fadeWhenIdle=1", {} },
        { "fadeWhenIdle=0", {} },
        { "fadeWhenIdle=False", {} },
        { "fadeWhenIdle=", {} },
        { "fadeWhenIdle=\"true, false\"", {} },
        { "somethingElse=false", {} },
    };
    for (const Case& c : cases) {
        AppSettings settings(writeIni(dir, c.stored));
        EXPECT_EQ(settings.boolValue(SettingsKey::fadeWhenIdle), c.expected)
            << c.stored.toStdString();
        // Not a Bool counts as absent: fading stays on.
        EXPECT_EQ(settings.boolValue(SettingsKey::fadeWhenIdle, true), c.expected.value_or(true))
            << c.stored.toStdString();
    }
}

TEST(AppSettingsTest, AStoredFalseReadsBackAsFalseNotAbsent)
{
    TemporaryDirectory dir;
    // A new file each time: QSettings caches files by path, size and mtime.
    static int counter = 0;
    const QString path = dir.filePath(QStringLiteral("settings-%1.ini").arg(++counter));
    {
        AppSettings settings(path);
        settings.setBool(SettingsKey::fadeWhenIdle, false);
        settings.setBool(SettingsKey::hasSeenWelcome, true);
    }
    // Written at once: a fresh reader sees it without the writer closing.
    AppSettings reread(path);
    EXPECT_EQ(reread.boolValue(SettingsKey::fadeWhenIdle), false);
    // The fallback is true, so a false that got lost on the way to disk would show up here as
    // true.
    EXPECT_FALSE(reread.boolValue(SettingsKey::fadeWhenIdle, true));
    EXPECT_EQ(reread.boolValue(SettingsKey::hasSeenWelcome), true);
    EXPECT_EQ(reread.boolValue(SettingsKey::hideFromCapture), std::nullopt);
}

TEST(AppSettingsTest, LayoutNamesMustMatchExactly)
{
    TemporaryDirectory dir;
    const std::pair<QByteArray, NoteLayout> cases[] = {
        { "layout=stack", NoteLayout::Stack },
        { "layout=grid", NoteLayout::Grid },
        { "layout=free", NoteLayout::Free },
        { "layout=Grid", NoteLayout::Free },
        { "layout=true", NoteLayout::Free },
        { "", NoteLayout::Free },
    };
    for (const auto& [stored, expected] : cases)
        EXPECT_EQ(AppSettings(writeIni(dir, stored)).layout(), expected) << stored.toStdString();

    const QString path = dir.filePath(QStringLiteral("layout.ini"));
    AppSettings(path).setLayout(NoteLayout::Grid);
    EXPECT_EQ(AppSettings(path).layout(), NoteLayout::Grid);
}

TEST(AppSettingsTest, FreeFramesRoundTripAndDamagedValuesReadAsEmpty)
{
    TemporaryDirectory dir;
    const QString path = dir.filePath(QStringLiteral("frames.ini"));
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    // The second frame carries a negative, a fraction and an exponent, so the round trip covers
    // more than small whole numbers.
    const QHash<QUuid, QRectF> frames { { a, QRectF(10, 20, 260, 220) },
        { b, QRectF(-5.5, 1e3, 300, 200) } };
    AppSettings(path).setFreeFrames(frames);
    EXPECT_EQ(AppSettings(path).freeFrames(), frames);

    QSettings raw(path, QSettings::IniFormat);
    const QVariantMap stored = raw.value(SettingsKey::freeFrames).toMap();
    // Keys are written as upper-case UUIDs without braces. Reading takes lower case too: toString
    // gives lower case, and the next step stores that and still gets the frame back.
    EXPECT_EQ(stored.value(a.toString(QUuid::WithoutBraces).toUpper()).toString(),
        u"{{10, 20}, {260, 220}}"_qs);

    // A key that is no UUID costs only its own entry; the good one beside it survives.
    raw.setValue(SettingsKey::freeFrames,
        QVariantMap { { u"not a uuid"_qs, u"{{1, 2}, {3, 4}}"_qs },
            { a.toString(QUuid::WithoutBraces), u"{{1, 2}, {3, 4}}"_qs } });
    raw.sync();
    EXPECT_EQ(AppSettings(path).freeFrames(), (QHash<QUuid, QRectF> { { a, QRectF(1, 2, 3, 4) } }));

    // A value that is not a string, here the number 7, voids the whole map, including the good
    // entry for a.
    raw.setValue(SettingsKey::freeFrames,
        QVariantMap { { a.toString(QUuid::WithoutBraces), u"{{1, 2}, {3, 4}}"_qs },
            { b.toString(QUuid::WithoutBraces), 7 } });
    raw.sync();
    EXPECT_TRUE(AppSettings(path).freeFrames().isEmpty());

    raw.setValue(SettingsKey::freeFrames, u"{{1, 2}, {3, 4}}"_qs);
    raw.sync();
    EXPECT_TRUE(AppSettings(path).freeFrames().isEmpty());
}

TEST(AppSettingsTest, RectanglesParseTolerantly)
{
    // Numbers that are missing read as 0: "{{7, 8}}" fills the origin and leaves a 0 by 0 size.
    const std::pair<QString, QRectF> cases[] = {
        { u"{{10, 20}, {260, 220}}"_qs, { 10, 20, 260, 220 } },
        { u"{{-1.5, 2e2}, {3, 4}}"_qs, { -1.5, 200, 3, 4 } },
        { u"{{7, 8}}"_qs, { 7, 8, 0, 0 } },
        { u"nonsense"_qs, { 0, 0, 0, 0 } },
    };
    for (const auto& [text, rect] : cases)
        EXPECT_EQ(AppSettings::rectFromString(text), rect) << text.toStdString();
    EXPECT_EQ(
        AppSettings::rectToString(QRectF(1.25, -3, 260, 220)), u"{{1.25, -3}, {260, 220}}"_qs);
}

} // namespace
