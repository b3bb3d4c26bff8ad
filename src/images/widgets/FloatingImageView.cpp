/*
 * Paints a pinned image with its badge, border and toolbar, and turns pointer input into toolbar
 * actions, window moves and resizes. Entering or leaving sets the hover state, which runs a fade;
 * each step of it stores the toolbar's alpha, repaints and settles whether the toolbar's own
 * window is shown. Toolbar geometry stays in view coordinates even then, so that window shares the
 * view's drawing, hit testing and press state by shifting points by its origin. Actions are
 * emitted for the owner to carry out, and a model change rebuilds the button list that layout,
 * painting and clicks read.
 */
#include "images/widgets/FloatingImageView.h"

#include "images/FloatingImageModel.h"

#include <QCursor>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QToolTip>

#include <cmath>

namespace {

// Cell size and gap give a pitch of 24 from one button to the next; toolbarSize() and
// toolButtonRects() must both use these values or the cells drift out of the capsule.
constexpr double kToolButtonWidth = 22;
constexpr double kButtonHeight = 18;
constexpr double kButtonSpacing = 2;
constexpr double kToolbarInset = 3;
constexpr double kBadgeMargin = 8;
constexpr int kFadeMs = 150;

// Shared by badgeRect(), which measures the text, and drawBadge(), which draws it; a different
// font in either would clip or misplace the text.
QFont imageBadgeFont()
{
    QFont font;
    font.setPixelSize(9);
    font.setBold(true);
    return font;
}

// The toolbar's symbols, drawn in a 22 × 18 cell with white ink.
void drawSymbol(QPainter& p, const QString& symbol, const QRectF& cell)
{
    // Every shape is placed relative to the cell's centre. A name that matches no branch draws
    // nothing, and the save and restore around it keep the caller's pen, brush and opacity.
    const QPointF c = cell.center();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (symbol == u"pause.fill") {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(c.x() - 4, c.y() - 5, 3, 10), 1, 1);
        p.drawRoundedRect(QRectF(c.x() + 1, c.y() - 5, 3, 10), 1, 1);
    } else if (symbol == u"dot.radiowaves.left.and.right") {
        p.setBrush(Qt::white);
        p.drawEllipse(c, 1.6, 1.6);
        p.setBrush(Qt::NoBrush);
        for (const double r : { 4.0, 7.0 }) {
            const QRectF arc(c.x() - r, c.y() - r, 2 * r, 2 * r);
            // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: this arc
            // spans -45° to 45° on the right, the next 135° to 225° on the left.
            p.drawArc(arc, -45 * 16, 90 * 16);
            p.drawArc(arc, 135 * 16, 90 * 16);
        }
    } else if (symbol == u"circle.lefthalf.filled") {
        const QRectF circle(c.x() - 5.5, c.y() - 5.5, 11, 11);
        p.drawEllipse(circle);
        p.setBrush(Qt::white);
        p.drawChord(circle, 90 * 16, 180 * 16);
    } else if (symbol == u"cursorarrow.slash") {
        QPainterPath arrow;
        arrow.moveTo(c.x() - 3.5, c.y() - 6);
        arrow.lineTo(c.x() - 3.5, c.y() + 4);
        arrow.lineTo(c.x() - 1, c.y() + 1.5);
        arrow.lineTo(c.x() + 1, c.y() + 5.5);
        arrow.lineTo(c.x() + 2.5, c.y() + 4.8);
        arrow.lineTo(c.x() + 0.6, c.y() + 0.8);
        arrow.lineTo(c.x() + 4, c.y() + 0.8);
        arrow.closeSubpath();
        p.setPen(QPen(Qt::white, 1.1));
        p.drawPath(arrow);
        p.setPen(pen);
        p.drawLine(QPointF(c.x() - 6, c.y() - 6), QPointF(c.x() + 6, c.y() + 6));
    } else if (symbol == u"lock.fill" || symbol == u"lock.open") {
        const QRectF body(c.x() - 4.5, c.y() - 1, 9, 7);
        QPainterPath shackle;
        if (symbol == u"lock.fill") {
            shackle.moveTo(c.x() - 3, c.y() - 1);
            shackle.lineTo(c.x() - 3, c.y() - 3.5);
            // Starts at the left end and sweeps clockwise over the top, ending at the right end at
            // c.y() - 3.5, from where the right leg goes down to the body.
            shackle.arcTo(QRectF(c.x() - 3, c.y() - 6.5, 6, 6), 180, -180);
            shackle.lineTo(c.x() + 3, c.y() - 1);
        } else {
            shackle.moveTo(c.x() - 3, c.y() - 1);
            shackle.lineTo(c.x() - 3, c.y() - 3.5);
            shackle.arcTo(QRectF(c.x() - 3, c.y() - 6.5, 6, 6), 180, -180);
            shackle.lineTo(c.x() + 3, c.y() - 3);
            // The right leg stops 2 above the body, and the shift puts the left leg at c.x() +
            // 1.5, still standing on the body, while the right one hangs free beside it.
            shackle.translate(4.5, 0);
        }
        p.drawPath(shackle);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(body, 1.5, 1.5);
    } else if (symbol == u"doc.on.doc") {
        p.drawRoundedRect(QRectF(c.x() - 5, c.y() - 6, 7, 9), 1.5, 1.5);
        // An opaque fill hides the part of the back sheet that lies under the front one.
        p.setBrush(QColor(60, 60, 60));
        p.drawRoundedRect(QRectF(c.x() - 2, c.y() - 3, 7, 9), 1.5, 1.5);
    } else if (symbol == u"xmark") {
        p.drawLine(QPointF(c.x() - 4, c.y() - 4), QPointF(c.x() + 4, c.y() + 4));
        p.drawLine(QPointF(c.x() + 4, c.y() - 4), QPointF(c.x() - 4, c.y() + 4));
    }
    p.restore();
}

} // namespace

// The toolbar of a pin too small to hold it: a borderless window of its own
// beside the pin, shown while the pointer is over either. Like a tooltip it
// is kept above by the display itself and takes no focus, so the pin stays
// as inactive as it was.
class FloatingImageView::ToolbarWindow final : public QWidget {
public:
    // The view as parent owns this window and deletes it with itself, while the window flags keep
    // it top-level, so it can lie outside the pin.
    explicit ToolbarWindow(FloatingImageView& view)
        : QWidget(&view, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
          m_view(view)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TranslucentBackground);
        // Qt shows tooltips just for active windows unless this is set, and this window does not
        // take activation.
        setAttribute(Qt::WA_AlwaysShowToolTips);
        setMouseTracking(true);
    }

    // `bar` in the view's coordinates.
    void place(const QRectF& bar)
    {
        const QRect rect = bar.toAlignedRect();
        // Whole pixels are needed for a window, so the bar is rounded outwards: x 10.5 and width
        // 148 become x 10 and width 149. Painting and mouse mapping both shift by this same
        // origin, so it must be stored with each placement.
        m_origin = rect.topLeft();
        setGeometry(QRect(m_view.mapToGlobal(m_origin), rect.size()));
        // Without a compositor nothing around the capsule is see-through.
        QPainterPath capsule;
        // Keeps the fraction lost in the rounding, so the mask lies exactly under the painted bar.
        // The shadow rings fall outside the mask and are cut off.
        capsule.addRoundedRect(
            bar.translated(-QPointF(m_origin)), bar.height() / 2, bar.height() / 2);
        setMask(QRegion(capsule.toFillPolygon().toPolygon()));
    }
    QPoint origin() const { return m_origin; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-QPointF(m_origin));
        // Full alpha, because the fade of this window is done by its window opacity; passing the
        // alpha here as well would apply it twice.
        m_view.drawToolbar(p, 1.0);
    }
    void enterEvent(QEnterEvent*) override { m_view.pointerEntered(); }
    void leaveEvent(QEvent*) override { m_view.pointerLeft(); }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) m_view.pressToolbar(toView(event->position()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) m_view.releaseToolbar(toView(event->position()));
    }
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip) return QWidget::event(event);
        const auto* help = static_cast<QHelpEvent*>(event);
        // An ignored tooltip event tells Qt that nothing was shown; the event still counts as
        // handled here.
        if (!m_view.showButtonHelp(toView(help->pos()), help->globalPos(), this)) event->ignore();
        return true;
    }

private:
    QPointF toView(const QPointF& point) const { return point + QPointF(m_origin); }

    FloatingImageView& m_view;
    QPoint m_origin;
};

FloatingImageView::FloatingImageView(const FloatingImageModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_move(*this)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    m_buttons = FloatingImageRules::toolButtons(m_model, m_compositing);
    m_fade.setDuration(kFadeMs);
    m_fade.setEasingCurve(QEasingCurve::OutCubic);
    // The single place where the toolbar's alpha changes. The repaint margin covers the shadow,
    // which reaches 3 out at the sides and 4 below the bar.
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_toolbarAlpha = value.toDouble();
        update(toolbarRect().adjusted(-4, -4, 4, 6).toAlignedRect());
        placeToolbarWindow();
    });
    connect(&m_model, &FloatingImageModel::changed, this, &FloatingImageView::modelChanged);
    // The view gets no move event when its top-level window moves, so that window is watched
    // through eventFilter().
    if (parent) parent->window()->installEventFilter(this);
    m_leaveCheck.setSingleShot(true);
    m_leaveCheck.setInterval(200);
    // Runs 200 ms after a leave. If the pointer has meanwhile reached the toolbar's window or come
    // back to the view, hovering goes on.
    connect(&m_leaveCheck, &QTimer::timeout, this, [this] {
        const QPoint pointer = QCursor::pos();
        const bool overToolbar = m_toolbarWindow && m_toolbarWindow->isVisible()
            && m_toolbarWindow->geometry().contains(pointer);
        if (!overToolbar && !rect().contains(mapFromGlobal(pointer))) setHovering(false);
    });
}

FloatingImageView::~FloatingImageView() = default;

void FloatingImageView::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void FloatingImageView::setImageOpacity(double opacity)
{
    m_imageOpacity = opacity;
    update();
}

void FloatingImageView::setCompositing(bool compositing)
{
    if (m_compositing == compositing) return;
    m_compositing = compositing;
    m_buttons = FloatingImageRules::toolButtons(m_model, m_compositing);
    update();
}

void FloatingImageView::modelChanged()
{
    const auto buttons = FloatingImageRules::toolButtons(m_model, m_compositing);
    // Taken while m_buttons is still the old list, since the toolbar's width follows its count;
    // joined with the new area, it also clears what a shrinking toolbar leaves behind.
    const QRectF before = toolbarRect().united(badgeRect());
    m_buttons = buttons;
    update(before.united(toolbarRect()).united(badgeRect()).adjusted(-4, -4, 4, 6).toAlignedRect());
    placeToolbarWindow();
    // pointerEntered() refuses to start hovering during click-through, so a toolbar already
    // showing has to be faded out here.
    if (m_model.clickThrough()) setHovering(false);
}

// Six buttons, for example, give 6 × 22 + 5 × 2 + 2 × 3 = 148 wide and 18 + 6 = 24 high.
QSizeF FloatingImageView::toolbarSize() const
{
    const auto n = double(m_buttons.size());
    return QSizeF(n * kToolButtonWidth + (n - 1) * kButtonSpacing + 2 * kToolbarInset,
        kButtonHeight + 2 * kToolbarInset);
}

FloatingImageRules::ToolbarPlace FloatingImageView::toolbarPlace() const
{
    const QScreen* screen = window()->screen();
    // The rules work in global coordinates because they weigh the pin against the screen's free
    // area. The result is shifted back below: a bar at global x 520 for a pin at 500 becomes x 20
    // in the view.
    const QRectF pin(QPointF(mapToGlobal(QPoint(0, 0))), QSizeF(size()));
    FloatingImageRules::ToolbarPlace place = FloatingImageRules::toolbarPlace(
        pin, toolbarSize(), screen ? QRectF(screen->availableGeometry()) : QRectF());
    place.rect.translate(-pin.topLeft());
    return place;
}

QRectF FloatingImageView::toolbarRect() const
{
    return toolbarPlace().rect;
}

bool FloatingImageView::isToolbarInside() const
{
    return toolbarPlace().inside;
}

// Brings the toolbar's own window in line with the current state. It may be called at any time and
// is, after fade steps, model changes, resizes, moves and releases, as each can change the place
// or the need for the window.
void FloatingImageView::placeToolbarWindow()
{
    const FloatingImageRules::ToolbarPlace place = toolbarPlace();
    const bool shown = !place.inside && m_toolbarAlpha > 0 && isVisible();
    if (!shown) {
        if (m_toolbarWindow) m_toolbarWindow->hide();
        return;
    }
    if (!m_toolbarWindow) m_toolbarWindow = new ToolbarWindow(*this);
    m_toolbarWindow->place(place.rect);
    // Fades with a compositor; without one it is shown or not.
    m_toolbarWindow->setWindowOpacity(m_compositing ? m_toolbarAlpha : 1.0);
    m_toolbarWindow->show();
    m_toolbarWindow->update();
}

// Cells follow the order of m_buttons, so an index into this list is also an index into that one.
// The third cell starts at 3 + 2 × 24 = 51 from the bar's left edge.
QList<QRectF> FloatingImageView::toolButtonRects() const
{
    QList<QRectF> rects;
    const QRectF bar = toolbarRect();
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        rects.append(
            QRectF(bar.x() + kToolbarInset + double(i) * (kToolButtonWidth + kButtonSpacing),
                bar.y() + kToolbarInset, kToolButtonWidth, kButtonHeight));
    return rects;
}

QRectF FloatingImageView::badgeRect() const
{
    const auto badge = FloatingImageRules::badge(m_model);
    if (!badge) return {};
    const QFontMetricsF metrics(imageBadgeFont());
    // Left padding 6, dot 6, gap 4, the text, right padding 6. drawBadge() relies on this sum: its
    // text starts at 16 and is 22 narrower than the badge.
    const double w = 6 + 6 + 4 + metrics.horizontalAdvance(badge->text) + 6;
    const double h = std::max(6.0, metrics.height()) + 6;
    return QRectF(kBadgeMargin, kBadgeMargin, w, h);
}

void FloatingImageView::drawBadge(QPainter& p, const FloatingImageRules::Badge& badge) const
{
    const QRectF rect = badgeRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0, 0, 0, 0.55F));
    p.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    p.setBrush(
        badge.dot == FloatingImageRules::Dot::Red ? QColor(255, 59, 48) : QColor(142, 142, 147));
    p.drawEllipse(QRectF(rect.x() + 6, rect.center().y() - 3, 6, 6));
    p.setPen(Qt::white);
    p.setFont(imageBadgeFont());
    p.drawText(QRectF(rect.x() + 16, rect.y(), rect.width() - 22, rect.height()),
        Qt::AlignLeft | Qt::AlignVCenter, badge.text);
}

void FloatingImageView::drawToolbar(QPainter& p, double alpha) const
{
    const QRectF bar = toolbarRect();
    const double radius = bar.height() / 2;
    p.save();
    p.setOpacity(alpha);
    // The shadow: black at 0.2, 1 pt down, softened by a few wider rings.
    for (int i = 3; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        // Each ring carries a third of the shadow's black. Where all three overlap they add up to
        // about 0.19, and the outermost strip gets a single layer.
        p.setBrush(QColor::fromRgbF(0, 0, 0, 0.2F / 3));
        const QRectF ring = bar.translated(0, 1).adjusted(-i, -i, i, i);
        p.drawRoundedRect(ring, radius + i, radius + i);
    }
    p.setBrush(QColor::fromRgbF(0.18F, 0.18F, 0.2F, 0.82F));
    p.drawRoundedRect(bar, radius, radius);
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.5F), 0.5));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen's width, so the whole 0.5 line lies within the bar.
    p.drawRoundedRect(bar.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
    const QList<QRectF> cells = toolButtonRects();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const bool enabled = m_buttons[i].enabled;
        // setOpacity() replaces the former value instead of multiplying, so the toolbar's alpha
        // must be included again: a disabled button at alpha 0.5 is drawn at 0.175.
        p.setOpacity(alpha * (enabled ? 1.0 : 0.35));
        if (m_pressedButton == int(i) && enabled) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgbF(1, 1, 1, 0.2F));
            p.drawRoundedRect(cells[i], 4, 4);
        }
        drawSymbol(p, m_buttons[i].symbol, cells[i]);
    }
    p.restore();
}

void FloatingImageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    const double radius = cornerRadius();
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    // Source mode overwrites the pixels with transparency; painting a transparent colour in the
    // normal mode would leave the old ones in place.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setClipPath(shape);
    if (!m_image.isNull()) {
        // Fitted whole, centred, proportions kept.
        QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        // A 400 × 200 image in a 200 × 200 view is fitted to 200 × 100 and starts at y 50, leaving
        // transparent bands above and below.
        const QRectF target(
            QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        p.setOpacity(m_compositing ? m_imageOpacity : 1.0);
        p.drawImage(target, m_image);
        // Back to full, so that the badge and the border do not fade with the image.
        p.setOpacity(1);
    }
    if (const auto badge = FloatingImageRules::badge(m_model)) drawBadge(p, *badge);
    if (m_toolbarAlpha > 0 && isToolbarInside()) drawToolbar(p, m_toolbarAlpha);
    p.setClipping(false);
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.6F), 1));
    p.setBrush(Qt::NoBrush);
    // The 1 wide pen is centred on its path, so an inset of 0.5 keeps the border inside the view,
    // and the radius shrinks by the same amount to stay concentric.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
}

void FloatingImageView::setHovering(bool hovering)
{
    if (m_hovering == hovering) return;
    m_hovering = hovering;
    m_fade.stop();
    // Starting from the current alpha avoids a jump when the pointer turns back mid-fade: leaving
    // at 0.4 fades from 0.4 to 0.
    m_fade.setStartValue(m_toolbarAlpha);
    m_fade.setEndValue(hovering ? 1.0 : 0.0);
    m_fade.start();
}

void FloatingImageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeToolbarWindow();
}

void FloatingImageView::pointerEntered()
{
    m_leaveCheck.stop();
    if (!m_model.clickThrough()) setHovering(true);
}

void FloatingImageView::pointerLeft()
{
    // A toolbar in its own window is reached by leaving the pin.
    if (m_toolbarWindow && m_toolbarWindow->isVisible())
        m_leaveCheck.start();
    else
        setHovering(false);
}

void FloatingImageView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    pointerEntered();
}

void FloatingImageView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    pointerLeft();
}

std::optional<int> FloatingImageView::buttonAt(const QPointF& point) const
{
    // Buttons count as soon as hovering starts and stop counting when it ends, whatever the fade
    // has reached. Without hovering, a press on that spot moves or resizes the pin.
    if (!m_hovering) return std::nullopt;
    const QList<QRectF> cells = toolButtonRects();
    for (qsizetype i = 0; i < cells.size(); ++i)
        if (cells[i].contains(point)) return int(i);
    return std::nullopt;
}

// A corner yields two edges. With a band of 6, a view 200 wide answers left for x 0 to 5 and right
// for 194 to 199.
Qt::Edges FloatingImageView::edgesAt(const QPoint& point) const
{
    Qt::Edges edges;
    if (m_model.isLocked()) return edges;
    if (point.x() < kResizeBand) edges |= Qt::LeftEdge;
    if (point.x() >= width() - kResizeBand) edges |= Qt::RightEdge;
    if (point.y() < kResizeBand) edges |= Qt::TopEdge;
    if (point.y() >= height() - kResizeBand) edges |= Qt::BottomEdge;
    return edges;
}

void FloatingImageView::updateCursor(const QPoint& point)
{
    // Buttons win over edges, in the same order as in mousePressEvent(), so the cursor matches
    // what a press would do.
    const Qt::Edges edges = buttonAt(point) ? Qt::Edges() : edgesAt(point);
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool main = (edges & Qt::LeftEdge && edges & Qt::TopEdge)
            || (edges & Qt::RightEdge && edges & Qt::BottomEdge);
        setCursor(main ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    } else if (horizontal) {
        setCursor(Qt::SizeHorCursor);
    } else if (vertical) {
        setCursor(Qt::SizeVerCursor);
    } else {
        unsetCursor();
    }
}

void FloatingImageView::run(FloatingImageRules::Action action)
{
    Q_EMIT actionTriggered(action);
}

void FloatingImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // Global, because the window itself changes under the pointer during a drag and local
    // positions would shift with it.
    m_pressGlobal = event->globalPosition().toPoint();
    m_startGeometry = window()->geometry();
    m_move.cancel();
    // Tested before the lock, so the toolbar also works on a locked pin. m_press stays None here,
    // which keeps a drag begun on a button from moving the window.
    if (buttonAt(event->position())) {
        pressToolbar(event->position());
        return;
    }
    if (m_model.isLocked()) return;
    m_resizeEdges = edgesAt(event->position().toPoint());
    m_press = m_resizeEdges ? Press::Resize : Press::Move;
    if (m_press == Press::Move) m_move.press(*event);
}

void FloatingImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_press == Press::None) {
        // A release that went elsewhere ends the press here.
        m_press = Press::None;
        m_move.cancel();
        // Picks up a pointer that is over the view without hovering, as when click-through ended
        // with the pointer already there.
        if (!m_hovering && !m_model.clickThrough() && rect().contains(event->position().toPoint()))
            setHovering(true);
        updateCursor(event->position().toPoint());
        return;
    }
    const QPoint delta = event->globalPosition().toPoint() - m_pressGlobal;
    if (m_press == Press::Resize) {
        const QScreen* screen = window()->screen();
        const QSizeF limit = screen ? QSizeF(screen->availableGeometry().size()) : QSizeF();
        // Computed from the geometry at the press and the whole distance since then, not from the
        // last step, so rounding to the aspect ratio does not build up.
        window()->setGeometry(FloatingImageRules::aspectResize(
            m_startGeometry, m_resizeEdges, delta, m_model.naturalSize(), limit));
        return;
    }
    m_move.move(*event);
}

void FloatingImageView::mouseReleaseEvent(QMouseEvent* event)
{
    m_press = Press::None;
    m_move.release(*event);
    placeToolbarWindow();
    // Comes last, since it may emit an action, and by then the press and the move are over.
    if (event->button() == Qt::LeftButton) releaseToolbar(event->position());
}

void FloatingImageView::pressToolbar(const QPointF& point)
{
    m_pressedButton = buttonAt(point);
    if (!m_pressedButton) return;
    update(toolbarRect().toAlignedRect());
    // Updating the view does not repaint a separate window, so both are asked; the toolbar is
    // visible in one of them.
    if (m_toolbarWindow) m_toolbarWindow->update();
}

void FloatingImageView::releaseToolbar(const QPointF& point)
{
    if (!m_pressedButton) return;
    const int pressed = *m_pressedButton;
    // Cleared before the action is emitted, so its handlers find no button still pressed.
    m_pressedButton.reset();
    update(toolbarRect().toAlignedRect());
    if (m_toolbarWindow) m_toolbarWindow->update();
    // The button acts if the release is on the one pressed; sliding off cancels it. The list may
    // have been rebuilt in between, hence the range check before indexing.
    if (buttonAt(point) == pressed && pressed < m_buttons.size() && m_buttons[pressed].enabled)
        run(m_buttons[pressed].action);
}

bool FloatingImageView::showButtonHelp(const QPointF& point, const QPoint& globalPos, QWidget* over)
{
    const auto button = buttonAt(point);
    if (!button) {
        QToolTip::hideText();
        return false;
    }
    // The tip's rectangle must be in the coordinates of the widget it belongs to. Any `over` other
    // than the view is the toolbar's window, which therefore exists.
    const QPointF origin(over == this ? QPoint() : m_toolbarWindow->origin());
    // Qt hides the tip once the pointer leaves this rectangle, so it ends with the button it
    // describes.
    QToolTip::showText(globalPos, m_buttons[*button].help, over,
        toolButtonRects()[*button].translated(-origin).toAlignedRect());
    return true;
}

void FloatingImageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !buttonAt(event->position()) && !m_model.isLocked()) {
        m_press = Press::None;
        m_move.cancel();
        Q_EMIT resetSizeRequested();
        return;
    }
    // Qt sends a double-click in place of the second press. Passing it on lets two quick clicks on
    // a toolbar button count as two.
    mousePressEvent(event);
}

bool FloatingImageView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_toolbarWindow && m_toolbarWindow->isVisible()) {
        if (event->type() == QEvent::Move) placeToolbarWindow();
        // A pin hidden with the notes takes its toolbar along.
        if (event->type() == QEvent::Hide) m_toolbarWindow->hide();
    }
    // The events are merely observed and still reach the window.
    return QWidget::eventFilter(watched, event);
}

bool FloatingImageView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (!showButtonHelp(help->pos(), help->globalPos(), this)) event->ignore();
        return true;
    }
    return QWidget::event(event);
}
