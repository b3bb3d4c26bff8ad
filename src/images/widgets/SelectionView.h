#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include <optional>

// Draws one display's overlay: the dimming with the selection as a hole,
// its outline and size, or the hint; turns a drag into a selection.
class SelectionView final : public QWidget {
    Q_OBJECT
public:
    explicit SelectionView(QWidget* parent = nullptr);

    // A still of the display to draw under the dimming, for servers where a
    // transparent window shows black.
    void setBackdrop(const QImage& still);
    // The selection in view coordinates while one is defined.
    std::optional<QRect> selection() const;

    static QString hintText();

Q_SIGNALS:
    // A selection of at least 8 × 8, or nothing for a cancel.
    void finished(std::optional<QRect> selection);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void drawBadge(QPainter& painter, const QString& text, const QPointF& topLeft) const;
    QSizeF badgeSize(const QString& text) const;
    QRect damageFor(const std::optional<QRect>& selection) const;

    QImage m_backdrop;
    std::optional<QPointF> m_start;
    std::optional<QPointF> m_current;
};
