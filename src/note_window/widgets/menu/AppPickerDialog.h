#pragma once

#include "platform/DesktopEntries.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QListWidget;

// "Show this note only in…": the installed applications with their names
// and icons, a filter field, "Choose" and "Cancel".
class AppPickerDialog final : public QDialog {
    Q_OBJECT
public:
    AppPickerDialog(QList<DesktopEntries::Entry> applications, QWidget* parent);

    // The application chosen; absent before "Choose" or when nothing is
    // selected.
    std::optional<DesktopEntries::Entry> chosen() const;
    QLineEdit* filterField() const { return m_filter; }
    QListWidget* list() const { return m_list; }

private:
    void applyFilter(const QString& text);

    QList<DesktopEntries::Entry> m_applications;
    QLineEdit* m_filter = nullptr;
    QListWidget* m_list = nullptr;
};
