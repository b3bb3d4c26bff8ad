#pragma once

#include "platform/Authenticator.h"

#include <QString>

// Asks PAM to authenticate the user running the program with a password
// typed into our own dialog. pam_authenticate runs on a worker thread.
//
// The service is the one the settings name. By default it is "skylatch", the
// service file we install (it includes the system's common-auth); where that
// file is not installed, "other", the system's default stack. Installed under
// a prefix PAM does not read (/usr/local/etc/pam.d, a staging folder), the
// file is handed to PAM from where it was installed.
class PamAuthenticator final : public Authenticator {
    Q_OBJECT

public:
    explicit PamAuthenticator(QString service, QObject* parent = nullptr);

    static QString installedServiceName() { return QStringLiteral("skylatch"); }
    static QString fallbackServiceName() { return QStringLiteral("other"); }
    // The service file directories PAM reads, in its order, then where an
    // install of this build under the running program's prefix put its own.
    static QStringList serviceDirectories();
    // Where the install puts the service file for `prefix` and the
    // configured `sysconfdir` ("etc"): /etc/pam.d for the system prefixes /
    // and /usr, else under the prefix.
    static QString installedDirectory(const QString& prefix, const QString& sysconfdir);
    // The folder to hand PAM for `service`: empty when PAM finds it itself.
    static QString configDirectory(
        const QString& service, const QStringList& directories = serviceDirectories());
    static QString defaultServiceName(const QStringList& directories = serviceDirectories());
    // `configured` when it names a service, else the default.
    static QString serviceName(const QString& configured);

    QString service() const { return m_service; }
    bool isAvailable() const override;
    void verify(QByteArray password, Verified done) override;

    // One blocking PAM conversation; wipes `password`.
    static bool authenticate(const QString& service, const QByteArray& user, QByteArray& password);
    static QByteArray currentUserName();

private:
    QString m_service;
};
