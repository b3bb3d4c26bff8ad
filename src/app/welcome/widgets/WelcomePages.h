#pragma once

#include "app/welcome/WelcomeContent.h"

#include <QLabel>
#include <QWidget>

class TourSwitch;
class WelcomeSettings;

// A text of the tour in the primary or the secondary ink of the window,
// following the window's palette.
class TourLabel final : public QLabel {
    Q_OBJECT
public:
    TourLabel(const QString& text, double points, QFont::Weight weight, bool secondary,
        QWidget* parent = nullptr);

    // Wraps at exactly `width` and keeps the height all its lines need:
    // a layout short of room squeezes a wrapped label to one line.
    void fitWidth(int width);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyInk();
    bool m_secondary;
    bool m_applying = false;
};

// The title page's picture: note sheets on a violet ground.
class WelcomeHeroView final : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeHeroView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A desktop panel with the program's tray icon selected and its menu open.
class TrayMockView final : public QWidget {
    Q_OBJECT
public:
    explicit TrayMockView(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One row of key caps and what the keys do.
class ShortcutRowView final : public QWidget {
    Q_OBJECT
public:
    ShortcutRowView(WelcomeContent::ShortcutRow row, double keyColumn, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // The caps' rectangles, as drawn.
    QList<QRectF> keycapRects() const;
    // How wide the caps of `row` are together.
    static double capsWidth(const WelcomeContent::ShortcutRow& row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WelcomeContent::ShortcutRow m_row;
    double m_keyColumn;
};

// The 40 x 40 tile of a feature row with its icon; always the light look.
class FeatureTile final : public QWidget {
    Q_OBJECT
public:
    explicit FeatureTile(WelcomeContent::FeatureIcon icon, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WelcomeContent::FeatureIcon m_icon;
};

// One setting card: symbol, title, detail and its control.
class SettingCardView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    SettingCardView(
        const WelcomeContent::SettingCard& card, QWidget* control, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

namespace WelcomePages {

// The view of page 0...5. The settings page switches `settings` and
// follows it; `captureAllowed` decides what its screen-capture card says.
QWidget* make(int page, WelcomeSettings& settings, bool captureAllowed, QWidget* parent);

} // namespace WelcomePages
