/*
 * Lists applications sorted by name, narrows the rows as the filter is typed, and hands back the
 * entry behind the selected row. Rows refer to entries by index, so filtering hides rows and never
 * removes or reorders them.
 */
#include "note_window/widgets/menu/AppPickerDialog.h"

#include "note_window/widgets/menu/AppIcon.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

AppPickerDialog::AppPickerDialog(QList<DesktopEntries::Entry> applications, QWidget* parent)
    : QDialog(parent), m_applications(std::move(applications))
{
    setWindowTitle(tr("Show this note only in…"));
    std::stable_sort(m_applications.begin(), m_applications.end(),
        [](const DesktopEntries::Entry& a, const DesktopEntries::Entry& b) {
            // Both names are lowered so that case does not decide the order; the stable sort
            // leaves equal names in the order they came.
            return QString::localeAwareCompare(a.name.toLower(), b.name.toLower()) < 0;
        });
    m_filter = new QLineEdit(this);
    m_filter->setPlaceholderText(tr("Filter"));
    m_filter->setClearButtonEnabled(true);
    m_list = new QListWidget(this);
    m_list->setIconSize(QSize(16, 16));
    for (qsizetype i = 0; i < m_applications.size(); ++i) {
        auto* row = new QListWidgetItem(appIcon(m_applications[i].icon), m_applications[i].name);
        // The index is the row's place in the sorted list, so the sort must come first and
        // m_applications must not change afterwards.
        row->setData(Qt::UserRole, int(i));
        m_list->addItem(row);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* choose = buttons->addButton(tr("Choose"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    choose->setDefault(true);
    choose->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemSelectionChanged, this,
        [this, choose] { choose->setEnabled(!m_list->selectedItems().isEmpty()); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_filter, &QLineEdit::textChanged, this, &AppPickerDialog::applyFilter);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_filter);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(360, 420);
}

void AppPickerDialog::applyFilter(const QString& text)
{
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* row = m_list->item(i);
        // Surrounding spaces are ignored, and a blank filter shows every row again. Hiding leaves
        // the selection alone.
        row->setHidden(!row->text().contains(text.trimmed(), Qt::CaseInsensitive));
    }
}

std::optional<DesktopEntries::Entry> AppPickerDialog::chosen() const
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // A row that was selected and then filtered away does not count as a choice, so the result can
    // be absent even after the dialog was accepted.
    if (selected.isEmpty() || selected.first()->isHidden()) return std::nullopt;
    return m_applications.at(selected.first()->data(Qt::UserRole).toInt());
}
