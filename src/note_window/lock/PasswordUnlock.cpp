#include "note_window/lock/PasswordUnlock.h"

#include "note_window/lock/PasswordDialog.h"
#include "platform/Authenticator.h"

namespace PasswordUnlock {

void ask(QWidget* panel, Authenticator& authenticator, const QString& reason,
    std::function<void(bool)> reply)
{
    auto* dialog = new PasswordDialog(reason, panel);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<Authenticator> checker(&authenticator);
    auto answered = std::make_shared<bool>(false);
    auto answer = [reply, answered](bool success) {
        if (*answered) return;
        *answered = true;
        if (reply) reply(success);
    };
    QObject::connect(
        dialog, &PasswordDialog::passwordEntered, dialog, [checker, answer](QByteArray password) {
            if (checker.isNull()) {
                answer(false);
                return;
            }
            checker->verify(std::move(password), answer);
        });
    QObject::connect(dialog, &QDialog::rejected, dialog, [answer] { answer(false); });
    dialog->open();
}

} // namespace PasswordUnlock
