#pragma once

#include <QWidget>

// Shows that the note is hidden from screen sharing.
class PrivacyBadge : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyBadge(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
