#pragma once

#include <QImage>
#include <QWidget>

// The rounded, frosted ground under translucent windows. X11 offers no blur
// of what lies behind a window, so with a compositor the ground is a
// wash just short of opaque, so text behind stays unreadable, and without
// one an opaque fill.
class GlassBackground : public QWidget {
    Q_OBJECT
public:
    explicit GlassBackground(double cornerRadius, QWidget* parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);

    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);

    // Made when asked: every note has a glass, and nothing it draws needs one.
    QImage mask() const { return maskImage(m_cornerRadius); }

    // A (2r + 1)-point square holding a black rounded rectangle of radius r;
    // stretched with r-point caps it shows a rounded rectangle at any size.
    static QImage maskImage(double cornerRadius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_cornerRadius;
    bool m_translucent = true;
};
