#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class Authenticator;
class QWidget;

// The panel's way of asking for the password: our dialog on the
// panel, then the authenticator off the main thread. A wrong password keeps
// the dialog open to try again. `reply` runs once on the main thread: true
// for the right password, false when the dialog is cancelled.
namespace PasswordUnlock {

void ask(QWidget* panel, Authenticator& authenticator, const QString& reason,
    std::function<void(bool)> reply);

} // namespace PasswordUnlock
