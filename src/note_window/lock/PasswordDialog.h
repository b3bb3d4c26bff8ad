#pragma once

#include <QByteArray>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Our own question for the account password, shown as a sheet on the note
// with the reason ("unlock “title”"). The typed password leaves the dialog
// once, through passwordEntered, and the field is emptied at once.
class PasswordDialog final : public QDialog {
    Q_OBJECT

public:
    PasswordDialog(const QString& reason, QWidget* parent);

    QLineEdit* passwordField() const { return m_field; }
    QPushButton* unlockButton() const { return m_unlock; }
    QPushButton* cancelButton() const { return m_cancel; }
    QString reason() const;

Q_SIGNALS:
    void passwordEntered(QByteArray password);

private:
    void submit();

    QLabel* m_reason;
    QLineEdit* m_field;
    QPushButton* m_unlock;
    QPushButton* m_cancel;
};
