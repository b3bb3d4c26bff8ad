#include "note_window/lock/PasswordDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

PasswordDialog::PasswordDialog(const QString& reason, QWidget* parent)
    : QDialog(parent),
      m_reason(new QLabel(this)),
      m_field(new QLineEdit(this)),
      m_unlock(nullptr),
      m_cancel(nullptr)
{
    setWindowTitle(tr("Password"));
    setWindowModality(Qt::WindowModal);
    // The reason names a title from the user: shown as text, never as markup.
    m_reason->setTextFormat(Qt::PlainText);
    m_reason->setWordWrap(true);
    m_reason->setText(tr("Enter your password to %1.").arg(reason));
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_field->setPlaceholderText(tr("Password"));

    auto* buttons = new QDialogButtonBox(this);
    m_cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_unlock = buttons->addButton(tr("Unlock"), QDialogButtonBox::AcceptRole);
    m_unlock->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &PasswordDialog::submit);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Whatever ends the dialog, no typed text stays in the field.
    connect(this, &QDialog::finished, m_field, &QLineEdit::clear);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_reason);
    layout->addWidget(m_field);
    layout->addWidget(buttons);
}

QString PasswordDialog::reason() const
{
    return m_reason->text();
}

void PasswordDialog::submit()
{
    QString typed = m_field->text();
    m_field->clear();
    QByteArray password = typed.toUtf8();
    // Overwrite our copy of the text; the field's own buffer is gone with clear().
    std::fill(typed.begin(), typed.end(), QChar(u'\0'));
    accept();
    Q_EMIT passwordEntered(std::move(password));
}
