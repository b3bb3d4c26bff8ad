/*
 * Asks for the account password in a dialog and emits one answer. Each typed password goes from
 * the dialog to the authenticator, whose callback either sends the dialog back to typing or
 * accepts it. The unlock object is the dialog's child, so the two go away together.
 */
#include "note_window/widgets/lock/PasswordUnlock.h"

#include "note_window/widgets/chrome/NoteDialog.h"
#include "note_window/widgets/lock/PasswordDialog.h"
#include "platform/Authenticator.h"

#include <QPointer>

PasswordUnlock* PasswordUnlock::ask(
    QWidget* panel, Authenticator& authenticator, const QString& reason)
{
    auto* dialog = new PasswordDialog(reason, panel);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (panel) presentOnNote(*dialog, *panel);
    auto* unlock = new PasswordUnlock(dialog);
    // The authenticator may be destroyed while the dialog is open; the next password then rejects
    // the dialog, which answers false.
    QPointer<Authenticator> checker(&authenticator);
    connect(dialog, &PasswordDialog::passwordEntered, unlock,
        [checker, dialog, unlock](QByteArray password) {
            if (checker.isNull()) {
                dialog->reject();
                return;
            }
            // The check answers after the dialog may have gone.
            checker->verify(
                std::move(password), [unlock = QPointer<PasswordUnlock>(unlock)](bool success) {
                    // Cancelled while the check ran: the answer was given.
                    if (unlock.isNull() || unlock->m_answered) return;
                    if (!success) {
                        unlock->m_dialog->showWrongPassword();
                        return;
                    }
                    // accept() does not emit rejected, so the handler below stays quiet. Deletion
                    // on close is deferred, so the object still exists for the answer.
                    unlock->m_dialog->accept();
                    unlock->answer(true);
                });
        });
    connect(dialog, &QDialog::rejected, unlock, [unlock] { unlock->answer(false); });
    dialog->open();
    return unlock;
}

PasswordUnlock::PasswordUnlock(PasswordDialog* dialog) : QObject(dialog), m_dialog(dialog) { }

void PasswordUnlock::answer(bool success)
{
    if (m_answered) return;
    m_answered = true;
    Q_EMIT answered(success);
}
