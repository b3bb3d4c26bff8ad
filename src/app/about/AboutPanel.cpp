/*
 * Shows one small window that is built on demand and deletes itself when closed. The constructor
 * stacks the labels and fills the credits label with an HTML link made from AboutCredits. The icon
 * is drawn once at the end of construction and again on each palette change.
 */
#include "app/about/AboutPanel.h"

#include "app/about/AboutCredits.h"
#include "common/NoteGlyph.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int iconSide = 64;
}

AboutPanel::AboutPanel(QWidget* parent)
    : QWidget(parent, Qt::Dialog), m_icon(new QLabel(this)), m_credits(new QLabel(this))
{
    setWindowTitle(tr("About Skylatch"));
    // Closing frees the panel, which clears the QPointer in showAboutPanel, so the next call
    // builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* name = new QLabel(QCoreApplication::applicationName(), this);
    QFont nameFont = name->font();
    nameFont.setBold(true);
    nameFont.setPixelSize(14);
    name->setFont(nameFont);

    auto* version = new QLabel(tr("Version %1").arg(skylatchVersion()), this);
    QFont small = version->font();
    small.setPixelSize(11);
    version->setFont(small);

    const AboutCredits credits = AboutCredits::ofThisBuild();
    m_credits->setTextFormat(Qt::RichText);
    // Both parts are escaped because the label reads them as HTML: an "&" in the link becomes
    // "&amp;" and cannot be taken for an entity.
    m_credits->setText(u"<a href=\"" + credits.link.toString(QUrl::FullyEncoded).toHtmlEscaped()
        + u"\">" + credits.text.toHtmlEscaped() + u"</a>");
    m_credits->setFont(small);
    m_credits->setOpenExternalLinks(true);
    m_credits->setTextInteractionFlags(Qt::TextBrowserInteraction);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 20, 40, 20);
    layout->setSpacing(8);
    for (QLabel* label : std::initializer_list<QLabel*> { m_icon, name, version, m_credits }) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label, 0, Qt::AlignHCenter);
    }
    // Ties the window to the layout's size hint, so it cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    drawIcon();
}

void AboutPanel::showAboutPanel()
{
    // One About window, as the desktop's own About windows are.
    static QPointer<AboutPanel> panel;
    if (!panel) panel = new AboutPanel;
    panel->show();
    panel->raise();
    panel->activateWindow();
}

QString AboutPanel::creditsHtml() const
{
    return m_credits->text();
}

void AboutPanel::changeEvent(QEvent* event)
{
    // The glyph is drawn in the text colour, so it follows a theme change.
    if (event->type() == QEvent::PaletteChange) drawIcon();
    QWidget::changeEvent(event);
}

void AboutPanel::drawIcon()
{
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels but drawn on in logical ones: at ratio 2 it holds 128
    // by 128 pixels, while the glyph still fills a 64 by 64 square.
    QPixmap pixmap(QSize(iconSide, iconSide) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    NoteGlyph::in(QRectF(0, 0, iconSide, iconSide))
        .draw(painter, palette().color(QPalette::WindowText));
    // Painting ends before the pixmap is copied, so label and window icon get the finished
    // drawing.
    painter.end();
    m_icon->setPixmap(pixmap);
    setWindowIcon(QIcon(pixmap));
}
