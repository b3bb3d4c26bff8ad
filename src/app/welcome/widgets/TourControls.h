#pragma once

#include "note_window/pages/AnimatedValue.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QTimer>
#include <QWidget>

#include <array>

class QPalette;

// The tour's colours, read from the window's palette so that both the light
// and the dark look follow the desktop.
namespace TourColors {
QColor accent(const QPalette& palette);
QColor primary(const QPalette& palette, double opacity = 1.0);
QColor secondary(const QPalette& palette);
QColor windowBackground(const QPalette& palette);
bool isDark(const QPalette& palette);
} // namespace TourColors

// The system font `points` high: one point of the tour's sizes is one pixel.
QFont tourFont(double points, QFont::Weight weight = QFont::Normal);

// Back (plain, secondary ink) and the forward button (prominent, large).
class TourButton final : public QAbstractButton {
    Q_OBJECT
public:
    TourButton(const QString& text, bool prominent, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_prominent;
};

// An on/off switch for a setting card.
class TourSwitch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit TourSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Six dots, the current page's a wide accent capsule; a click on a dot asks
// for its page. Width changes follow a spring.
class PageDots final : public QWidget {
    Q_OBJECT
public:
    explicit PageDots(int count, QWidget* parent = nullptr);
    void setCurrent(int page);
    int current() const { return m_current; }
    QSize sizeHint() const override;
    // The dot's rectangle as drawn at rest; tests click it.
    QRectF dotRect(int page) const;

Q_SIGNALS:
    void dotClicked(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double width(int page) const;

    static constexpr int kMaxDots = 6;
    int m_count;
    int m_current = 0;
    std::array<AnimatedValue, kMaxDots> m_widths;
    QTimer m_frame;
};
