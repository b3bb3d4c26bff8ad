#pragma once

#include <QByteArray>
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Our own question for the account password, shown as a dialog on the note
// with the reason ("unlock “title”"). The typed password leaves the dialog
// through passwordEntered and the field is emptied at once; the dialog stays
// open, busy, until the owner says the password was wrong (ask again) or
// closes it. Cancel works at any time.
class PasswordDialog final : public QDialog {
    Q_OBJECT

public:
    PasswordDialog(const QString& reason, QWidget* parent);

    QLineEdit* passwordField() const { return m_field; }
    QPushButton* unlockButton() const { return m_unlock; }
    QPushButton* cancelButton() const { return m_cancel; }
    QString reason() const;
    // The text under the field: empty, or that the last password was wrong.
    QString status() const;
    bool isBusy() const { return m_busy; }

    // While the password is being checked nothing can be typed or sent.
    void setBusy(bool busy);
    // The check failed: say so and take the next try.
    void showWrongPassword();

Q_SIGNALS:
    void passwordEntered(QByteArray password);

private:
    void submit();

    QLabel* m_reason;
    QLineEdit* m_field;
    QLabel* m_status;
    QProgressBar* m_progress;
    QPushButton* m_unlock;
    QPushButton* m_cancel;
    bool m_busy = false;
};
