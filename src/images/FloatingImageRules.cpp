/*
 * Computes sizes, positions, toolbar contents and texts for a pinned image without touching a
 * window. minimumSize is the base of the sizing: aspectResize and fittedFrame both take their
 * lower bound from it. toolButtons and badge read the model's current state and keep nothing, so
 * they must be asked again after a change. Mind the direction of y: resetSizeFrame takes it
 * upwards, while aspectResize and toolbarPlace take it downwards.
 */
#include "images/FloatingImageRules.h"

#include "common/ScreenCoordinates.h"
#include "images/FloatingImageModel.h"

#include <algorithm>
#include <array>
#include <cmath>

double FloatingImageRules::nextOpacity(double opacity)
{
    constexpr std::array<double, 4> steps { 1.0, 0.75, 0.5, 0.25 };
    // Starting at 0 makes an opacity that matches no step count as 1: 0.6 gives 0.75. The last
    // step wraps, so 0.25 gives 1.
    std::size_t current = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (std::abs(steps[i] - opacity) <= 0.01) {
            current = i;
            break;
        }
    }
    return steps[(current + 1) % steps.size()];
}

QRectF FloatingImageRules::resetSizeFrame(const QRectF& frame, const QSizeF& naturalSize)
{
    // With y upwards the top edge is y plus height. A frame at y 100, 200 high, has its top at
    // 300; a natural height of 50 then puts y at 250.
    const double top = frame.y() + frame.height();
    return QRectF(frame.x(), top - naturalSize.height(), naturalSize.width(), naturalSize.height());
}

QSizeF FloatingImageRules::minimumSize(const QSizeF& naturalSize, const QSizeF& screen)
{
    QSizeF minimum(kMinimumWidth, kMinimumHeight);
    if (naturalSize.width() > 0 && naturalSize.height() > 0) {
        const double scale
            = std::max(kMinimumWidth / naturalSize.width(), kMinimumHeight / naturalSize.height());
        // 1000 × 100 needs the larger scale, 32 / 100 = 0.32, and gives 320 × 32. Rounding up
        // keeps both sides at or above the minimum.
        minimum = QSizeF(
            std::ceil(naturalSize.width() * scale), std::ceil(naturalSize.height() * scale));
    }
    if (screen.isEmpty()) return minimum;
    // The screen wins over the aspect ratio: the image is then drawn fitted
    // inside the window.
    return QSizeF(std::min(minimum.width(), std::max(kMinimumWidth, screen.width())),
        std::min(minimum.height(), std::max(kMinimumHeight, screen.height())));
}

QRect FloatingImageRules::aspectResize(const QRect& start, Qt::Edges edges, const QPoint& delta,
    const QSizeF& naturalSize, const QSizeF& screen)
{
    const double aspect = naturalSize.width() > 0 && naturalSize.height() > 0
        ? naturalSize.width() / naturalSize.height()
        : double(start.width()) / std::max(1, start.height());
    double width = start.width();
    double height = start.height();
    if (edges & Qt::LeftEdge) width -= delta.x();
    if (edges & Qt::RightEdge) width += delta.x();
    if (edges & Qt::TopEdge) height -= delta.y();
    if (edges & Qt::BottomEdge) height += delta.y();
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    // A corner follows whichever side the pointer moved more; an edge its own.
    bool byWidth = horizontal;
    // The height change is multiplied by the aspect to compare both as widths. At 2:1, 30 wider
    // against 20 taller is 30 against 40, so the height leads.
    if (horizontal && vertical)
        byWidth = std::abs(width - start.width()) >= std::abs(height - start.height()) * aspect;
    if (byWidth)
        height = width / aspect;
    else
        width = height * aspect;
    // Only the ratio matters here: 2:1 becomes 2000 × 1000, whose minimum is 64 × 32.
    const QSizeF minimum = minimumSize(QSizeF(aspect, 1) * 1000, screen);
    if (width < minimum.width() || height < minimum.height()) {
        const double scale = std::max(minimum.width() / width, minimum.height() / height);
        width *= scale;
        height *= scale;
    }
    if (!screen.isEmpty()) {
        // Each side is clamped alone, so the ratio can give way here. The inner max keeps the
        // upper bound from falling below the lower one, which std::clamp requires.
        width = std::clamp(width, minimum.width(), std::max(minimum.width(), screen.width()));
        height = std::clamp(height, minimum.height(), std::max(minimum.height(), screen.height()));
    }
    const int w = int(std::lround(width));
    const int h = int(std::lround(height));
    // QRect::right() is x + width - 1, so 1 is added to get the true edge. From x 100 and width
    // 200, a new width of 150 gives x 150, and the edge stays at 300.
    const int x = (edges & Qt::LeftEdge) ? start.right() + 1 - w : start.x();
    const int y = (edges & Qt::TopEdge) ? start.bottom() + 1 - h : start.y();
    return QRect(x, y, w, h);
}

QRectF FloatingImageRules::fittedFrame(const QRectF& frame, const QSizeF& naturalSize,
    const QRectF& visible, const QList<QRectF>& screens)
{
    const QSizeF minimum = minimumSize(naturalSize, visible.size());
    QSizeF size = frame.size().expandedTo(minimum);
    // Fitting can take a side below the minimum, so the minimum is applied again, even if the
    // frame then exceeds the visible area.
    if (!visible.isEmpty() && (size.width() > visible.width() || size.height() > visible.height()))
        size = size.scaled(visible.size(), Qt::KeepAspectRatio).expandedTo(minimum);
    QRectF fitted(frame.topLeft(), size);
    // The test uses the resized frame, since growing may have pushed it off a screen.
    if (visible.isEmpty() || liesOnScreens(fitted, screens)) return fitted;
    // On a screen smaller than the minimum the window starts at its corner.
    fitted.moveLeft(
        std::max(visible.left(), std::min(fitted.left(), visible.right() - size.width())));
    // Visible from 0 to 800, a frame 300 high at 700 moves up to 500.
    fitted.moveTop(
        std::max(visible.top(), std::min(fitted.top(), visible.bottom() - size.height())));
    return fitted;
}

FloatingImageRules::ToolbarPlace FloatingImageRules::toolbarPlace(
    const QRectF& pin, const QSizeF& size, const QRectF& screen)
{
    const double m = kToolbarMargin;
    // A margin on both sides must fit: a 200 × 30 toolbar needs a pin of at least 212 × 42.
    if (pin.width() >= size.width() + 2 * m && pin.height() >= size.height() + 2 * m)
        return { QRectF(QPointF(pin.right() - m - size.width(), pin.top() + m), size), true };
    // A narrow or low pin: beside its top right corner, where a wide one has it.
    double x = pin.right() - size.width();
    double y = pin.top() - kToolbarGap - size.height();
    if (y < screen.top()) {
        y = pin.bottom() + kToolbarGap;
        if (y + size.height() > screen.bottom()) y = pin.top() + m;
    }
    if (!screen.isEmpty()) {
        // Moving onto the screen comes last, and the outer max keeps the left edge visible when
        // the toolbar is wider than the screen.
        x = std::max(screen.left(), std::min(x, screen.right() - size.width()));
        y = std::max(screen.top(), std::min(y, screen.bottom() - size.height()));
    }
    return { QRectF(QPointF(x, y), size), false };
}

QSizeF FloatingImageRules::pastedSize(const QSizeF& size)
{
    const double longer = std::max(size.width(), size.height());
    // Small images are never enlarged; 960 × 300 becomes 480 × 150.
    if (!(longer > kLongestPastedSide)) return size;
    const double scale = kLongestPastedSide / longer;
    return QSizeF(size.width() * scale, size.height() * scale);
}

QRectF FloatingImageRules::centredFrame(const QSizeF& size, const QRectF& visible)
{
    const QPointF centre = visible.center();
    return QRectF(
        centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

QString FloatingImageRules::opacityHelp(double opacity)
{
    // The cast drops the fraction, so 0.758 shows as 75%.
    return tr("Opacity %1% (click to change)").arg(int(opacity * 100));
}

QString FloatingImageRules::opacityNeedsCompositorHelp()
{
    return tr("Opacity needs a compositing manager; none is running, so the image is shown "
              "opaque");
}

QList<FloatingImageRules::ToolButton> FloatingImageRules::toolButtons(
    const FloatingImageModel& model, bool compositing)
{
    QList<ToolButton> buttons;
    // An image without a capture target has nothing to go live from.
    if (model.target()) {
        if (model.isLive())
            buttons.append(
                { QStringLiteral("pause.fill"), tr("Freeze (stop live)"), Action::ToggleLive });
        else
            buttons.append({ QStringLiteral("dot.radiowaves.left.and.right"), tr("Go live"),
                Action::ToggleLive });
    }
    // Without a compositor a faded image only darkens towards black.
    if (compositing)
        buttons.append({ QStringLiteral("circle.lefthalf.filled"), opacityHelp(model.opacity()),
            Action::CycleOpacity });
    else
        buttons.append({ QStringLiteral("circle.lefthalf.filled"), opacityNeedsCompositorHelp(),
            Action::CycleOpacity, false });
    buttons.append({ QStringLiteral("cursorarrow.slash"), tr("Let clicks pass through"),
        Action::EnableClickThrough });
    if (model.isLocked())
        buttons.append({ QStringLiteral("lock.fill"), tr("Unlock"), Action::ToggleLock });
    else
        buttons.append(
            { QStringLiteral("lock.open"), tr("Lock position and size"), Action::ToggleLock });
    buttons.append({ QStringLiteral("doc.on.doc"), tr("Copy image"), Action::Copy });
    buttons.append({ QStringLiteral("xmark"), tr("Remove"), Action::Close });
    return buttons;
}

std::optional<FloatingImageRules::Badge> FloatingImageRules::badge(const FloatingImageModel& model)
{
    // Live is tested first, so it wins if both flags are set.
    if (model.isLive()) return Badge { tr("LIVE"), Dot::Red };
    if (model.liveEnded()) return Badge { tr("Source closed"), Dot::Grey };
    return std::nullopt;
}

QString FloatingImageRules::summaryTitle(const std::optional<QString>& sourceName, bool isLive)
{
    // Only a missing name becomes "Image"; an empty one is used as it is.
    QString title = sourceName ? *sourceName : tr("Image");
    if (isLive) title += tr(" (live)");
    return title;
}

QString FloatingImageRules::clickThroughTipTitle()
{
    return tr("Clicks will go through this image");
}

QString FloatingImageRules::clickThroughTipText()
{
    return tr("You'll be able to click whatever is underneath it. To move or edit the image "
              "again, use the Skylatch tray icon → Pinned Images → this image → Click-Through.");
}

QString FloatingImageRules::turnOnButton()
{
    return tr("Turn On");
}

QString FloatingImageRules::liveFailedTitle()
{
    return tr("Couldn't start the live view");
}
