/*
 * Checks which link the credits show and where the installed README is expected. An http or https
 * address with a host wins; otherwise the link leads to the installed README or, if only that one
 * is present, to the source one. The check for a file is passed in as a function, so a list of
 * paths stands in for the disk.
 */
#include "app/about/AboutCredits.h"

#include <gtest/gtest.h>

namespace {

TEST(AboutCreditsTest, LinksTheWebSiteTheBuildNamesElseTheReadme)
{
    const QString installed = u"/usr/share/doc/Skylatch/README.md"_qs;
    const QString source = u"/src/skylatch/README.md"_qs;
    const auto only = [](QStringList present) {
        // Keeps its own copy of the list, because the parameter is gone by the time the function
        // is called.
        return [present](const QString& path) { return present.contains(path); };
    };
    const QUrl installedUrl = QUrl::fromLocalFile(installed);
    const QUrl sourceUrl = QUrl::fromLocalFile(source);
    const struct {
        QString website;
        QStringList present;
        AboutCredits expected;
    } cases[] = {
        { u"https://skylatch.example/about"_qs, { installed },
            { QUrl(u"https://skylatch.example/about"_qs), u"skylatch.example"_qs } },
        { u"http://notes.example"_qs, {},
            { QUrl(u"http://notes.example"_qs), u"notes.example"_qs } },
        { QString(), { installed, source }, { installedUrl, u"README"_qs } },
        { QString(), { source }, { sourceUrl, u"README"_qs } },
        { QString(), {}, { installedUrl, u"README"_qs } },
        // Not a web address: the README all the same.
        { u"ftp://example.org"_qs, { installed }, { installedUrl, u"README"_qs } },
        { u"javascript:alert(1)"_qs, { installed }, { installedUrl, u"README"_qs } },
        { u"https://"_qs, { installed }, { installedUrl, u"README"_qs } },
    };
    // With neither README present, the link still names the installed path.
    for (const auto& c : cases)
        EXPECT_EQ(AboutCredits::make(c.website, installed, source, only(c.present)), c.expected)
            << c.website.toStdString();
}

TEST(AboutCreditsTest, TheInstalledReadmeFollowsThePrefixTheProgramRunsFrom)
{
    // The last step of the path is replaced, and a slash at the end makes no difference:
    // "/opt/skylatch/bin/" gives the prefix "/opt/skylatch".
    for (const auto& [bin, readme] :
        { std::pair { u"/usr/bin"_qs, u"/usr/share/doc/Skylatch/README.md"_qs },
            { u"/usr/local/bin"_qs, u"/usr/local/share/doc/Skylatch/README.md"_qs },
            { u"/opt/skylatch/bin/"_qs, u"/opt/skylatch/share/doc/Skylatch/README.md"_qs } })
        EXPECT_EQ(AboutCredits::installedReadme(bin), readme) << bin.toStdString();
}

} // namespace
