/*
 * Builds the link and text of the credits line from values compiled into the program. A web site
 * that passes the check here is used, otherwise a README.
 */
#include "app/about/AboutCredits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

std::optional<AboutCredits> AboutCredits::ofWebsite(const QString& website)
{
    const QUrl site(website, QUrl::StrictMode);
    // A bare name without a scheme parses as a valid relative path, so validity alone is not
    // enough.
    if (site.isValid() && !site.host().isEmpty()
        && (site.scheme() == u"https" || site.scheme() == u"http"))
        return AboutCredits { site, site.host() };
    return std::nullopt;
}

AboutCredits AboutCredits::ofReadme(const QString& path)
{
    return { QUrl::fromLocalFile(path), QCoreApplication::translate("AboutCredits", "README") };
}

AboutCredits AboutCredits::ofThisBuild()
{
    return make(QStringLiteral(SKYLATCH_WEBSITE),
        installedReadme(QCoreApplication::applicationDirPath()),
        QStringLiteral(SKYLATCH_SOURCE_README),
        [](const QString& path) { return QFileInfo(path).isFile(); });
}

QString AboutCredits::installedReadme(const QString& programFolder)
{
    // cleanPath folds ".." steps as text, so the file need not exist.
    return QDir::cleanPath(programFolder + u'/' + QStringLiteral(SKYLATCH_README_FROM_BINDIR));
}

QString skylatchVersion()
{
    return QStringLiteral(SKYLATCH_VERSION);
}
