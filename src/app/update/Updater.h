#pragma once

#include <QObject>

// The software-update service as the shell and its menu see it: whether a
// check can start now, and the automatic-check setting.
class Updater : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool canCheck() const = 0;
    virtual bool automaticChecks() const = 0;
    virtual void setAutomaticChecks(bool on) = 0;
    // The check the user asked for; nothing happens while canCheck() is false.
    virtual void checkForUpdates() = 0;

Q_SIGNALS:
    void canCheckChanged(bool canCheck);
    void automaticChecksChanged(bool automaticChecks);
};
