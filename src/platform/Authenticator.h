#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>

// Device-owner authentication: checks the account password of the user
// running the program. Where it is not available, notes offer no lock.
class Authenticator : public QObject {
    Q_OBJECT

public:
    // Told whether the password was right.
    using Verified = std::function<void(bool success)>;

    using QObject::QObject;

    virtual bool isAvailable() const = 0;
    // Checks `password` off the calling thread; `done` runs later on the
    // thread that called (the main thread), never from inside this call, and
    // not at all once this object is gone. The password is wiped after use.
    virtual void verify(QByteArray password, Verified done) = 0;
};
