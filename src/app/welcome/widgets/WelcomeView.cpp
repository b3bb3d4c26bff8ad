/*
 * Builds the page area and the footer, and slides from one page to the next. The buttons and dots
 * only call the navigation object; its pageChanged signal leads to showPage, which makes the new
 * page, keeps the old one as the leaving page and starts the animation. Each tick turns elapsed
 * time into spring progress and places both pages, and the end of the slide drops the old one.
 * Pages are placed by hand, not by a layout, so an event filter keeps them as large as their area.
 */
#include "app/welcome/widgets/WelcomeView.h"

#include "app/welcome/widgets/TourControls.h"
#include "app/welcome/widgets/WelcomePages.h"
#include "note_window/pages/AnimatedValue.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// The duration and the curve are both computed from this pair, so they have to use the same
// values.
constexpr double kSlideResponse = 0.45;
constexpr double kSlideDamping = 0.88;

void setOpacity(QWidget* widget, double opacity)
{
    if (!widget) return;
    // Called on every tick of a slide, so an effect already on the widget is reused.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

} // namespace

WelcomeView::WelcomeView(WelcomeSettings& settings, bool captureAllowed, QWidget* parent)
    : QWidget(parent),
      m_settings(settings),
      m_captureAllowed(captureAllowed),
      m_pageArea(new QWidget(this)),
      m_back(new TourButton(tr("Back"), false, this)),
      m_dots(new PageDots(WelcomeNavigation::kPageCount, this)),
      m_forward(new TourButton(tr("Continue"), true, this)),
      m_move(*this)
{
    setAutoFillBackground(true);
    m_pageArea->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pageArea, 1);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(28, 20, 28, 20);
    footer->addWidget(m_back, 0, Qt::AlignVCenter);
    footer->addStretch(1);
    footer->addWidget(m_dots, 0, Qt::AlignVCenter);
    footer->addStretch(1);
    footer->addWidget(m_forward, 0, Qt::AlignVCenter);
    layout->addLayout(footer);

    // Back stays in the layout on the first page, invisible and dead.
    auto* backOpacity = new QGraphicsOpacityEffect(m_back);
    // updateFooter casts this effect without a check, so it has to be set before the first call
    // and stay on the button.
    m_back->setGraphicsEffect(backOpacity);

    connect(m_back, &TourButton::clicked, &m_navigation, &WelcomeNavigation::back);
    connect(m_forward, &TourButton::clicked, &m_navigation, &WelcomeNavigation::advance);
    connect(m_dots, &PageDots::dotClicked, &m_navigation, &WelcomeNavigation::go);
    connect(&m_navigation, &WelcomeNavigation::pageChanged, this, &WelcomeView::showPage);

    // The animated value is the elapsed time in seconds, while the duration is in milliseconds;
    // the spring, not an easing curve, shapes the movement.
    m_slide.setStartValue(0.0);
    m_slide.setEndValue(springSettleTime(kSlideResponse, kSlideDamping));
    m_slide.setDuration(int(springSettleTime(kSlideResponse, kSlideDamping) * 1000));
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        placeSlide(1.0 - springOffset(kSlideResponse, kSlideDamping, value.toDouble()));
    });
    connect(&m_slide, &QVariantAnimation::finished, this, &WelcomeView::finishSlide);

    // The first page appears without a slide and gets its size from the event filter when the
    // layout sizes the area.
    m_page = WelcomePages::make(0, m_settings, m_captureAllowed, m_pageArea);
    updateFooter();
}

void WelcomeView::updateFooter()
{
    const int page = m_navigation.page();
    m_back->setEnabled(m_navigation.canGoBack());
    static_cast<QGraphicsOpacityEffect*>(m_back->graphicsEffect())
        ->setOpacity(m_navigation.canGoBack() ? 1.0 : 0.0);
    m_forward->setText(m_navigation.isLastPage() ? tr("Start Writing") : tr("Continue"));
    // The label may have changed its length, so the layout has to ask for the size again.
    m_forward->updateGeometry();
    m_dots->setCurrent(page);
}

void WelcomeView::showPage(int page, bool forward)
{
    // A change while sliding: the slide in progress ends where it goes.
    if (isSliding()) {
        // Stopping early does not emit finished(), so the clean-up is called by hand. Without it
        // the older leaving page would be overwritten below and stay in the page area.
        m_slide.stop();
        finishSlide();
    }
    m_leaving = m_page;
    m_slideForward = forward;
    m_page = WelcomePages::make(page, m_settings, m_captureAllowed, m_pageArea);
    m_page->setGeometry(m_pageArea->rect());
    // A child added to a visible parent stays hidden until it is shown.
    m_page->show();
    updateFooter();
    placeSlide(0);
    m_slide.start();
}

void WelcomeView::placeSlide(double progress)
{
    const int width = m_pageArea->width();
    // Forward brings the new page in from the right. With a width of 580 and progress 0.25, the
    // old page is at -145 and the new one at 435; going back mirrors both.
    const int sign = m_slideForward ? 1 : -1;
    if (m_leaving) {
        m_leaving->move(int(std::lround(-sign * progress * width)), 0);
        setOpacity(m_leaving, 1.0 - std::clamp(progress, 0.0, 1.0));
    }
    // The position is not clamped, so a spring that swings past its end shows: at progress 1.02 a
    // forward page 580 wide sits at -12, fully opaque.
    m_page->move(int(std::lround(sign * (1.0 - progress) * width)), 0);
    setOpacity(m_page, std::clamp(progress, 0.0, 1.0));
}

void WelcomeView::finishSlide()
{
    // Deletion waits for the event loop, but the pointer is cleared at once, so nothing moves or
    // resizes the old page after this.
    if (m_leaving) m_leaving->deleteLater();
    m_leaving = nullptr;
    m_page->move(0, 0);
    // Drawn straight again, not through the effect's cached picture.
    m_page->setGraphicsEffect(nullptr);
}

bool WelcomeView::eventFilter(QObject* watched, QEvent* event)
{
    // The page is still null while the constructor runs. Only sizes are set here; a running slide
    // takes up the new width on its next tick.
    if (watched == m_pageArea && event->type() == QEvent::Resize && m_page) {
        m_page->resize(m_pageArea->size());
        if (m_leaving) m_leaving->resize(m_pageArea->size());
    }
    return QWidget::eventFilter(watched, event);
}

void WelcomeView::mousePressEvent(QMouseEvent* event)
{
    // The whole background moves the window.
    if (m_move.press(*event)) return;
    QWidget::mousePressEvent(event);
}

void WelcomeView::mouseMoveEvent(QMouseEvent* event)
{
    // An event the move helper takes stops here, the others go on to QWidget.
    if (m_move.move(*event)) return;
    QWidget::mouseMoveEvent(event);
}

void WelcomeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_move.release(*event)) return;
    QWidget::mouseReleaseEvent(event);
}
