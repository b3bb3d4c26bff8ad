#pragma once

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <functional>

class Clock;

// The orange capsule counting down to the time a note peels away.
class PeelBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 18;

    PeelBadge(std::function<void()> action, const Clock& clock, QWidget* parent = nullptr);

    void setEnd(const QDateTime& end);
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::function<void()> m_action;
    const Clock& m_clock;
    QDateTime m_end;
    QTimer m_tick;
};
