#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The About window's credits line: a link and its text.
struct AboutCredits {
    QUrl link;
    QString text;

    // The web site the build names when it names one (an http or https
    // address); otherwise the README, installed or, for a program run from
    // its build folder, the one in the source tree. `exists(path)` tells
    // whether a file is there.
    template <typename Exists>
    static AboutCredits make(const QString& website, const QString& installedReadme,
        const QString& sourceReadme, const Exists& exists)
    {
        if (std::optional<AboutCredits> site = ofWebsite(website)) return *site;
        return ofReadme(
            !exists(installedReadme) && exists(sourceReadme) ? sourceReadme : installedReadme);
    }
    // The build's own settings.
    static AboutCredits ofThisBuild();
    // Where an install puts the README for a program in `programFolder`
    // (its bin folder), whatever prefix it was installed with.
    static QString installedReadme(const QString& programFolder);

    friend bool operator==(const AboutCredits&, const AboutCredits&) = default;

private:
    // Absent unless `website` is an http or https address with a host.
    static std::optional<AboutCredits> ofWebsite(const QString& website);
    static AboutCredits ofReadme(const QString& path);
};

// The version the build was made from.
QString skylatchVersion();
