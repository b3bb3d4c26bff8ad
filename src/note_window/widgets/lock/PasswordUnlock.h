#pragma once

#include <QObject>

class Authenticator;
class PasswordDialog;
class QWidget;

// The panel's way of asking for the password: our dialog on the panel,
// then the authenticator off the main thread. A wrong password keeps the
// dialog open to try again.
class PasswordUnlock final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PasswordUnlock)
public:
    // Opens the dialog; the object returned, the dialog's child, answers once.
    static PasswordUnlock* ask(QWidget* panel, Authenticator& authenticator, const QString& reason);

Q_SIGNALS:
    // On the main thread: true for the right password, false when the
    // dialog is cancelled.
    void answered(bool success);

private:
    explicit PasswordUnlock(PasswordDialog* dialog);
    void answer(bool success);

    PasswordDialog* const m_dialog;
    bool m_answered = false;
};
