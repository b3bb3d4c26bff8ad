#include "note_window/widgets/lock/PasswordDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

PasswordDialog::PasswordDialog(const QString& reason, QWidget* parent)
    : QDialog(parent),
      m_reason(new QLabel(this)),
      m_field(new QLineEdit(this)),
      m_status(new QLabel(this)),
      m_progress(new QProgressBar(this)),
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
    m_status->setTextFormat(Qt::PlainText);
    m_status->hide();
    // A bar without a range runs to and fro while the check takes its time.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(6);
    m_progress->hide();

    auto* buttons = new QDialogButtonBox(this);
    m_cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_unlock = buttons->addButton(tr("Unlock"), QDialogButtonBox::AcceptRole);
    m_unlock->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &PasswordDialog::submit);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Whatever ends the dialog, no typed text stays in the field.
    connect(this, &QDialog::finished, m_field, &QLineEdit::clear);

    auto* layout = new QVBoxLayout(this);
    // The size follows the wrapped reason and the lines that come and go.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_reason);
    layout->addWidget(m_field);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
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
    if (m_busy || password.isEmpty()) return;
    setBusy(true);
    Q_EMIT passwordEntered(std::move(password));
}

QString PasswordDialog::status() const
{
    return m_status->isHidden() ? QString() : m_status->text();
}

void PasswordDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_field->setEnabled(!busy);
    m_unlock->setEnabled(!busy);
    m_progress->setVisible(busy);
    if (busy) m_status->hide();
}

void PasswordDialog::showWrongPassword()
{
    setBusy(false);
    m_status->setText(tr("Wrong password. Try again."));
    m_status->show();
    m_field->setFocus(Qt::OtherFocusReason);
}
