/*
 * Shows a linked application's theme icon in a 16 by 16 square, or a drawn symbol when no icon is
 * found.
 */
#include "note_window/widgets/chrome/AppBadge.h"

#include "common/widgets/WidgetAppearance.h"
#include "note_window/chrome/ChromeTexts.h"
#include "note_window/widgets/chrome/ChromeSymbols.h"

#include <QPainter>

namespace {

// The desktop-file id names the application's icon in the icon theme.
QIcon iconFor(const LinkedApp& app)
{
    QString name = app.desktopId;
    // The suffix has 8 characters: "editor.desktop" becomes "editor". An id with nothing else in
    // it gives a null icon, and so the symbol.
    if (name.endsWith(QStringLiteral(".desktop"))) name.chop(8);
    if (name.isEmpty()) return {};
    return QIcon::fromTheme(name);
}

} // namespace

AppBadge::AppBadge(QWidget* parent) : QWidget(parent)
{
    setFixedSize(16, 16);
}

void AppBadge::setApp(const LinkedApp& app)
{
    // The tooltip check lets the first call through even when the app equals the
    // default-constructed m_app.
    if (app == m_app && !toolTip().isEmpty()) return;
    m_app = app;
    m_icon = iconFor(app);
    setToolTip(ChromeTexts::appBadgeTooltip(app.name));
    update();
}

void AppBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_icon.isNull()) {
        m_icon.paint(&painter, rect());
        return;
    }
    drawChromeSymbol(painter, ChromeSymbol::AppBadge, QRectF(rect()), 11,
        labelColor(widgetAppearance(*this), 0.85));
}
