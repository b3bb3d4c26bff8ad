#pragma once

#include "common/widgets/BackgroundMove.h"
#include "images/FloatingImageRules.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class FloatingImageModel;

// Fills a pinned image's window: the image (a still or the latest live
// frame, fitted whole and faded by the image opacity), the rounded white
// border, the LIVE or "Source closed" badge and, while the pointer is over
// it, the toolbar (in a small window of its own beside a pin too small to
// hold it). Dragging moves the window and the edges resize it at
// the image's aspect ratio, unless it is locked; a double-click resets
// the size.
class FloatingImageView final : public QWidget {
    Q_OBJECT
public:
    FloatingImageView(const FloatingImageModel& model, QWidget* parent = nullptr);
    ~FloatingImageView() override;

    // What the canvas shows; its alpha is the image opacity.
    void setImage(const QImage& image);
    void setImageOpacity(double opacity);
    // Without a compositor the image is drawn opaque and its opacity button
    // is disabled; the stored opacity stays for when one runs.
    void setCompositing(bool compositing);
    bool isCompositing() const { return m_compositing; }
    const QImage& image() const { return m_image; }
    bool isHovering() const { return m_hovering; }
    // 0 while hidden, 1 once faded in.
    double toolbarOpacity() const { return m_toolbarAlpha; }

    // Where each toolbar button lies now, in view coordinates: outside the
    // view, in a window of its own, when the pin is too small to hold it.
    QList<QRectF> toolButtonRects() const;
    bool isToolbarInside() const;
    QRectF badgeRect() const;

    // Without a compositor the corners are cut by the window's shape, and
    // a click there reaches the window beneath: a smaller radius keeps the
    // resize corners, all but their outermost pixel, in the window.
    double cornerRadius() const { return m_compositing ? kCornerRadius : kMaskedCornerRadius; }

    static constexpr double kCornerRadius = 8;
    static constexpr double kMaskedCornerRadius = 3;
    static constexpr int kResizeBand = 6;

Q_SIGNALS:
    // A toolbar button was clicked; the window carries it out.
    void actionTriggered(FloatingImageRules::Action action);
    // A double-click on an unlocked image.
    void resetSizeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    // Moves and hiding of the pin's window carry its toolbar's window along.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ToolbarWindow;

    void modelChanged();
    // The pointer entered or left the view or the toolbar's own window.
    void pointerEntered();
    void pointerLeft();
    void placeToolbarWindow();
    FloatingImageRules::ToolbarPlace toolbarPlace() const;
    void pressToolbar(const QPointF& point);
    void releaseToolbar(const QPointF& point);
    bool showButtonHelp(const QPointF& point, const QPoint& globalPos, QWidget* over);
    void setHovering(bool hovering);
    QSizeF toolbarSize() const;
    QRectF toolbarRect() const;
    std::optional<int> buttonAt(const QPointF& point) const;
    Qt::Edges edgesAt(const QPoint& point) const;
    void run(FloatingImageRules::Action action);
    void drawToolbar(QPainter& painter, double alpha) const;
    void drawBadge(QPainter& painter, const FloatingImageRules::Badge& badge) const;
    void updateCursor(const QPoint& point);

    const FloatingImageModel& m_model;
    QImage m_image;
    double m_imageOpacity = 1;
    bool m_compositing = true;
    bool m_hovering = false;
    double m_toolbarAlpha = 0;
    QVariantAnimation m_fade;
    QList<FloatingImageRules::ToolButton> m_buttons;
    std::optional<int> m_pressedButton;
    // The toolbar of a pin too small to hold it; made when first needed.
    QPointer<ToolbarWindow> m_toolbarWindow;
    // Crossing from the pin to that window leaves one before entering the other.
    QTimer m_leaveCheck;

    enum class Press { None, Move, Resize };
    Press m_press = Press::None;
    BackgroundMove m_move;
    Qt::Edges m_resizeEdges;
    QPoint m_pressGlobal;
    QRect m_startGeometry;
};
