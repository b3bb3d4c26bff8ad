#include "app/about/AboutCredits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

AboutCredits AboutCredits::make(const QString& website, const QString& installedReadme,
    const QString& sourceReadme, const std::function<bool(const QString&)>& exists)
{
    const QUrl site(website, QUrl::StrictMode);
    if (site.isValid() && !site.host().isEmpty()
        && (site.scheme() == u"https" || site.scheme() == u"http"))
        return { site, site.host() };
    const QString readme
        = !exists(installedReadme) && exists(sourceReadme) ? sourceReadme : installedReadme;
    return { QUrl::fromLocalFile(readme), QCoreApplication::translate("AboutCredits", "README") };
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
    return QDir::cleanPath(programFolder + u'/' + QStringLiteral(SKYLATCH_README_FROM_BINDIR));
}

QString skylatchVersion()
{
    return QStringLiteral(SKYLATCH_VERSION);
}
