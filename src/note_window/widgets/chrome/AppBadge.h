#pragma once

#include "notes/LinkedApp.h"

#include <QIcon>
#include <QWidget>

// The icon of the one application a note shows in.
class AppBadge : public QWidget {
    Q_OBJECT
public:
    explicit AppBadge(QWidget* parent = nullptr);

    void setApp(const LinkedApp& app);
    bool hasIcon() const { return !m_icon.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LinkedApp m_app;
    QIcon m_icon;
};
