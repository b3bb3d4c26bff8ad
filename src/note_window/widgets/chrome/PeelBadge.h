#pragma once

#include <QAbstractButton>
#include <QDateTime>
#include <QTimer>

class Clock;

// The orange capsule counting down to the time a note peels away; a click
// (or Space once Tab reached it) asks for the peel-away menu.
class PeelBadge : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 18;

    explicit PeelBadge(const Clock& clock, QWidget* parent = nullptr);

    void setEnd(const QDateTime& end);
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    const Clock& m_clock;
    QDateTime m_end;
    QTimer m_tick;
};
