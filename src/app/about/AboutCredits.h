#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The About window's credits line: a link and its text.
struct AboutCredits {
    QUrl link;
    QString text;

    // The web site the build names when it names one (an http or https
    // address); otherwise the README, installed or, for a program run from
    // its build folder, the one in the source tree.
    static AboutCredits make(const QString& website, const QString& installedReadme,
        const QString& sourceReadme, const std::function<bool(const QString&)>& exists);
    // The build's own settings.
    static AboutCredits ofThisBuild();
    // Where an install puts the README for a program in `programFolder`
    // (its bin folder), whatever prefix it was installed with.
    static QString installedReadme(const QString& programFolder);

    friend bool operator==(const AboutCredits&, const AboutCredits&) = default;
};

// The version the build was made from.
QString skylatchVersion();
