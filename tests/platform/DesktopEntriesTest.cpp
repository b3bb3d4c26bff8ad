/*
 * Checks how desktop entries are parsed, listed from folders, matched to windows and chosen as the
 * default for a file type. Parsing works on bytes alone, and the matching tests feed its results
 * straight in; the tests of folders and defaults write real files under a temporary root. The
 * order of the folders matters throughout: it decides which of two equal ids is kept and which of
 * two equally good matches wins.
 */
#include "platform/DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// On a failed parse this records the failure and returns a default Entry, so the calling test goes
// on without reading an empty optional.
DesktopEntries::Entry parsed(const QString& id, const QByteArray& contents)
{
    const auto entry = DesktopEntries::parse(id, contents);
    EXPECT_TRUE(entry.has_value()) << id.toStdString();
    return entry.value_or(DesktopEntries::Entry {});
}

// Makes the parent folders as needed. It must return void, since ASSERT_TRUE leaves by a plain
// return; the file is closed when it goes out of scope.
void write(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

} // namespace

TEST(DesktopEntries, ParsesTheDesktopEntryGroupOnly)
{
    // The translated Name[de] must not replace Name, and the Name and Exec of the action group
    // must not leak into the entry. The program is the file name of the first Exec argument after
    // unquoting, so the space in it survives and %U is left out.
    const auto e = parsed(u"org.example.Editor.desktop"_s,
        "# comment\n[Desktop Entry]\nType=Application\nName=Text Editor\nName[de]=Editor\n"
        "Icon=accessories-text-editor\nExec=\"/usr/bin/text editor\" %U\nStartupWMClass=TextEd\n"
        "MimeType=text/plain;text/x-c;\n[Desktop Action new]\nName=New Window\nExec=other\n");
    EXPECT_TRUE(e.isApplication);
    EXPECT_EQ(e.name, u"Text Editor"_s);
    EXPECT_EQ(e.icon, u"accessories-text-editor"_s);
    EXPECT_EQ(e.program, u"text editor"_s);
    EXPECT_EQ(e.startupWmClass, u"TextEd"_s);
    // The semicolon that ends the list adds no empty type.
    EXPECT_EQ(e.mimeTypes, QStringList({ u"text/plain"_s, u"text/x-c"_s }));

    // A leading env and its assignments are skipped, because the window belongs to the tool that
    // env starts.
    EXPECT_EQ(
        parsed(u"t.desktop"_s, "[Desktop Entry]\nType=Application\nExec=env A=1 B=2 tool --x\n")
            .program,
        u"tool"_s);
    // No name: the id stands in.
    EXPECT_EQ(parsed(u"tool.desktop"_s, "[Desktop Entry]\nType=Application\n").name, u"tool"_s);
    // A key outside the desktop entry group is not enough: without the group there is no entry.
    EXPECT_FALSE(DesktopEntries::parse(u"x.desktop"_s, "Name=x\n").has_value());
    // The length is given because the first byte is zero, which would end a C string at once.
    EXPECT_FALSE(DesktopEntries::parse(u"x.desktop"_s, QByteArray("\0\xff\xfe", 3)).has_value());
}

TEST(DesktopEntries, PickableLeavesOutHiddenAndNonApplications)
{
    const QList<DesktopEntries::Entry> entries {
        parsed(u"a.desktop"_s, "[Desktop Entry]\nType=Application\nName=A\n"),
        parsed(u"b.desktop"_s, "[Desktop Entry]\nType=Application\nName=B\nNoDisplay=true\n"),
        parsed(u"c.desktop"_s, "[Desktop Entry]\nType=Link\nName=C\n"),
        parsed(u"d.desktop"_s, "[Desktop Entry]\nType=Application\nName=D\nHidden=true\n"),
    };
    // All four parse, and the choice is made here: B has NoDisplay, C is a link and D is hidden,
    // so only A remains.
    const auto pickable = DesktopEntries::pickable(entries);
    ASSERT_EQ(pickable.size(), 1);
    EXPECT_EQ(pickable[0].id, u"a.desktop"_s);
}

TEST(DesktopEntries, MatchesWindowsToIds)
{
    const QList<DesktopEntries::Entry> entries {
        parsed(u"org.gnome.Calculator.desktop"_s,
            "[Desktop Entry]\nType=Application\nExec=gnome-calculator\n"),
        parsed(u"firefox-esr.desktop"_s,
            "[Desktop Entry]\nType=Application\nExec=/usr/lib/firefox-esr/firefox-esr %u\n"
            "StartupWMClass=Firefox-esr\n"),
        parsed(u"xterm.desktop"_s, "[Desktop Entry]\nType=Application\nExec=xterm\n"),
        parsed(u"kde-konsole.desktop"_s, "[Desktop Entry]\nType=Application\nExec=konsole\n"),
    };
    struct Case {
        DesktopEntries::WindowIdentity window;
        std::optional<QString> id;
    };
    // Each window gives its instance, class and program, in that order. Firefox is found although
    // its class differs in case from StartupWMClass, the calculator and konsole by the program in
    // Exec, and xterm without any program known. An identity with nothing in it must match
    // nothing, not the first entry.
    const Case cases[] = {
        { { u"Navigator"_s, u"firefox-esr"_s, u"firefox-esr"_s }, u"firefox-esr.desktop"_s },
        { { u"gnome-calculator"_s, u"Gnome-calculator"_s, u"gnome-calculator"_s },
            u"org.gnome.Calculator.desktop"_s },
        { { u"xterm"_s, u"XTerm"_s, {} }, u"xterm.desktop"_s },
        { { u"x"_s, u"y"_s, u"konsole"_s }, u"kde-konsole.desktop"_s },
        { { u"unknown"_s, u"Unknown"_s, u"unknown"_s }, std::nullopt },
        { {}, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopEntries::match(entries, c.window), c.id)
            << c.window.wmClassClass.toStdString();
}

TEST(DesktopEntries, InstalledAndDefaults)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.filePath(u"home/applications"_s);
    const QString system = root.filePath(u"system/applications"_s);
    write(home + u"/viewer.desktop"_s, "[Desktop Entry]\nType=Application\nName=Home Viewer\n");
    // Same id as the file in the home folder, which is listed first and so hides this one.
    write(system + u"/viewer.desktop"_s, "[Desktop Entry]\nType=Application\nName=System Viewer\n");
    // A subfolder becomes part of the id, joined with a dash: kde/paint.desktop is
    // kde-paint.desktop.
    write(system + u"/kde/paint.desktop"_s,
        "[Desktop Entry]\nType=Application\nName=Paint\nMimeType=image/png;\n");
    write(system + u"/notes.txt"_s, "not a desktop file");
    const auto installed = DesktopEntries::installed({ home, system });
    // Four files were written, but one viewer is hidden by the other and the text file is no
    // entry, which leaves two.
    ASSERT_EQ(installed.size(), 2);
    EXPECT_EQ(installed[0].name, u"Home Viewer"_s);
    EXPECT_EQ(installed[1].id, u"kde-paint.desktop"_s);

    // The listed default wins when installed; a missing one is passed over.
    const QString list = root.filePath(u"mimeapps.list"_s);
    // The viewer declares no MimeType of its own while the paint program declares image/png, so
    // the result shows that the listed default goes before declared types.
    write(list,
        "[Added Associations]\nimage/png=viewer.desktop;\n[Default Applications]\n"
        "image/png=gone.desktop;viewer.desktop;\n");
    EXPECT_EQ(DesktopEntries::defaultApplication(u"image/png"_s, installed, { list }),
        u"viewer.desktop"_s);
    // Without a listed default, the first application that takes the type.
    EXPECT_EQ(
        DesktopEntries::defaultApplication(u"image/png"_s, installed, {}), u"kde-paint.desktop"_s);
    // Neither the list nor an installed entry mentions text/plain, so there is no default.
    EXPECT_EQ(
        DesktopEntries::defaultApplication(u"text/plain"_s, installed, { list }), std::nullopt);
}

TEST(DesktopEntries, TheTightestRuleWinsWhateverTheFolderOrder)
{
    // A loose match in the first folder against tight ones in the second.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.filePath(u"home/applications"_s);
    const QString system = root.filePath(u"system/applications"_s);
    write(home + u"/debian-xterm.desktop"_s,
        "[Desktop Entry]\nType=Application\nName=XTerm\nExec=xterm\nStartupWMClass=XTerm\n");
    write(home + u"/texteditor.desktop"_s, "[Desktop Entry]\nType=Application\nExec=ted\n");
    write(system + u"/debian-uxterm.desktop"_s,
        "[Desktop Entry]\nType=Application\nName=UXTerm\nExec=uxterm\nStartupWMClass=UXTerm\n");
    write(system + u"/othertool.desktop"_s,
        "[Desktop Entry]\nType=Application\nName=Other Tool\nExec=othertool\n"
        "StartupWMClass=OtherTool\n");
    // With no StartupWMClass, this entry can be found only by its id or its program; the cases
    // below use both ways.
    write(system + u"/foot.desktop"_s, "[Desktop Entry]\nType=Application\nExec=foot\n");
    write(system + u"/org.example.TextEditor.desktop"_s,
        "[Desktop Entry]\nType=Application\nExec=ted\nStartupWMClass=TextEditor\n");
    // Same class and program as debian-xterm but in the later folder, which makes the tie that the
    // folder order has to settle.
    write(system + u"/zz-xterm.desktop"_s,
        "[Desktop Entry]\nType=Application\nExec=xterm\nStartupWMClass=XTerm\n");
    const auto installed = DesktopEntries::installed({ home, system });

    // The class of a window says more than its instance, and the program is the last resort. For
    // uxterm the instance xterm fits debian-xterm in the first folder, but the class UXTerm equals
    // the StartupWMClass of debian-uxterm in the second, and that wins. Taking the first entry
    // that fits in some way would get this wrong.
    const struct {
        const char* what;
        DesktopEntries::WindowIdentity window;
        std::optional<QString> id;
    } cases[] = {
        { "xterm -class OtherTool", { u"xterm"_s, u"OtherTool"_s, u"xterm"_s },
            u"othertool.desktop"_s },
        { "uxterm", { u"xterm"_s, u"UXTerm"_s, u"xterm"_s }, u"debian-uxterm.desktop"_s },
        { "xterm", { u"xterm"_s, u"XTerm"_s, u"xterm"_s }, u"debian-xterm.desktop"_s },
        // An id named after the class beats a StartupWMClass on the instance.
        { "xterm -class foot", { u"xterm"_s, u"foot"_s, u"xterm"_s }, u"foot.desktop"_s },
        // The exact class beats an id that differs only in case.
        { "class TextEditor", { u"ted"_s, u"TextEditor"_s, u"ted"_s },
            u"org.example.TextEditor.desktop"_s },
        { "class texteditor", { u"ted"_s, u"texteditor"_s, u"ted"_s }, u"texteditor.desktop"_s },
        // Only the instance tells: the earlier folder breaks the tie.
        { "xterm -class Unknown", { u"xterm"_s, u"Unknown"_s, {} }, u"debian-xterm.desktop"_s },
        { "by program only", { u"x"_s, u"y"_s, u"foot"_s }, u"foot.desktop"_s },
        { "nothing", { u"x"_s, u"y"_s, u"z"_s }, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopEntries::match(installed, c.window), c.id) << c.what;
}
