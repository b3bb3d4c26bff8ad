#pragma once

#include "platform/Authenticator.h"

#include <QSettings>
#include <QString>

// Asks PAM to authenticate the user running the program with a password
// typed into our own dialog. pam_authenticate runs on a worker thread.
//
// The service is the setting "pamService". By default it is "skylatch", the
// service file we install into /etc/pam.d (it includes the system's
// common-auth); where that file is not installed, "other", the system's
// default stack.
class PamAuthenticator final : public Authenticator {
    Q_OBJECT

public:
    explicit PamAuthenticator(QString service, QObject* parent = nullptr);

    static QString settingsKey() { return QStringLiteral("pamService"); }
    static QString installedServiceName() { return QStringLiteral("skylatch"); }
    static QString fallbackServiceName() { return QStringLiteral("other"); }
    // The service file directories PAM reads, in its order.
    static QStringList serviceDirectories();
    static QString defaultServiceName(const QStringList& directories = serviceDirectories());
    static QString serviceName(const QSettings& settings);

    QString service() const { return m_service; }
    bool isAvailable() const override;
    void verify(QByteArray password, std::function<void(bool)> done) override;

    // One blocking PAM conversation; wipes `password`.
    static bool authenticate(const QString& service, const QByteArray& user, QByteArray& password);
    static QByteArray currentUserName();

private:
    QString m_service;
};
