/*
 * Opens a password dialog and links it to the authenticator through signals and a callback, so ask
 * returns while the question is still on screen. The lambdas hold guarded pointers, since the
 * dialog or the authenticator can be gone by the time they run.
 */
#include "note_window/lock/PasswordUnlock.h"

#include "note_window/chrome/NoteDialog.h"
#include "note_window/lock/PasswordDialog.h"
#include "platform/Authenticator.h"

namespace PasswordUnlock {

void ask(QWidget* panel, Authenticator& authenticator, const QString& reason,
    std::function<void(bool)> reply)
{
    auto* dialog = new PasswordDialog(reason, panel);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (panel) presentOnNote(*dialog, *panel);
    QPointer<Authenticator> checker(&authenticator);
    // Held through a shared pointer because the lambda is copied into several closures: a bool
    // captured by value would be separate in each copy, and `reply` could then run twice.
    auto answered = std::make_shared<bool>(false);
    auto answer = [reply, answered](bool success) {
        if (*answered) return;
        *answered = true;
        if (reply) reply(success);
    };
    QPointer<PasswordDialog> asking(dialog);
    QObject::connect(dialog, &PasswordDialog::passwordEntered, dialog,
        [checker, asking, answer, answered](QByteArray password) {
            if (checker.isNull()) {
                asking->reject();
                return;
            }
            checker->verify(std::move(password), [asking, answer, answered](bool success) {
                // Cancelled while the check ran: the answer was given.
                if (*answered || asking.isNull()) return;
                if (!success) {
                    asking->showWrongPassword();
                    return;
                }
                asking->accept();
                answer(true);
            });
        });
    QObject::connect(dialog, &QDialog::rejected, dialog, [answer] { answer(false); });
    dialog->open();
}

} // namespace PasswordUnlock
