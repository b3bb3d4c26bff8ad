#include "note_window/widgets/pages/PageCurlLayer.h"

#include "common/NotePalette.h"
#include "note_window/pages/PageBar.h"
#include "note_window/pages/PageOperations.h"
#include "note_window/widgets/pages/CurlPainter.h"
#include "note_window/widgets/pages/PageBarWidget.h"
#include "note_window/widgets/pages/PageCornerArea.h"
#include "notes/NoteModel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

PageCurlLayer::PageCurlLayer(NoteModel& model, QWidget* parent, Clock& clock)
    : QWidget(parent), m_model(model), m_clock(clock), m_interaction(model, clock)
{
    connect(
        &m_interaction, &PageCurlInteraction::turnRequested, this, &PageCurlLayer::turnRequested);
    connect(&m_interaction, &PageCurlInteraction::tearOffRequested, this,
        &PageCurlLayer::tearOffRequested);
    connect(
        &m_interaction, &PageCurlInteraction::hapticFeedback, this, &PageCurlLayer::hapticFeedback);
    // The curl takes no clicks: the corner and the bar, kept above this
    // layer as its siblings, take them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_corner = new PageCornerArea(m_interaction, parent);
    connect(m_corner, &PageCornerArea::changed, this, &PageCurlLayer::animateFrames);
    // The model announces before it writes: read it once the write is done.
    connect(&m_model, &NoteModel::aboutToChange, this, &PageCurlLayer::scheduleSync);
    m_frameTimer.setInterval(16);
    connect(&m_frameTimer, &QTimer::timeout, this, &PageCurlLayer::onFrame);
    sync();
}

PageCurlLayer::~PageCurlLayer()
{
    delete m_corner;
    delete m_bar;
}

void PageCurlLayer::setPaper(const QColor& paper)
{
    if (paper == m_paper) return;
    m_paper = paper;
    update();
}

void PageCurlLayer::setBeneath(const QColor& beneath)
{
    if (beneath == m_beneath) return;
    m_beneath = beneath;
    update();
}

void PageCurlLayer::setPointerInside(bool inside)
{
    if (inside == m_pointerInside) return;
    m_pointerInside = inside;
    sync();
}

QString PageCurlLayer::cornerHelp() const
{
    return PageCurlInteraction::cornerHelp(m_model.pageIndex(), int(m_model.pages().size()));
}

void PageCurlLayer::scheduleSync()
{
    if (m_syncPending) return;
    m_syncPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_syncPending = false;
            // Typing writes only the text, which this layer does not draw:
            // repainting over the whole note for it would cost every key.
            if (m_model.stateRevision() != m_syncedRevision) sync();
        },
        Qt::QueuedConnection);
}

void PageCurlLayer::sync()
{
    m_syncPending = false;
    m_syncedRevision = m_model.stateRevision();
    const std::optional<PageTurn>& turn = m_model.pageTurn();
    if (!turn) {
        m_turn.reset();
    } else if (!m_turn || m_turn->turn().id != turn->id) {
        // A new turn replaces the overlay; the old one's finish is dropped.
        m_turn = std::make_unique<PageTurnAnimation>(*turn, QSizeF(size()), m_clock);
        connect(m_turn.get(), &PageTurnAnimation::finished, this,
            [this](const QUuid& id) { PageOperations::finishPageTurn(m_model, id); });
        m_turn->start();
    }
    m_interaction.setPeelUrgency(m_model.peelUrgency());
    if (m_corner) m_corner->setToolTip(cornerHelp());
    if (!isHidden()) {
        const PageBar bar = PageBar::make(
            m_model.pageIndex(), int(m_model.pages().size()), m_pointerInside, turn.has_value());
        // A one-page note shows its bar only under the pointer: most never do.
        if (bar.visible && !m_bar) makeBar();
        if (m_bar) m_bar->setBar(bar);
    }
    placeControls();
    animateFrames();
}

void PageCurlLayer::makeBar()
{
    m_bar = new PageBarWidget(parentWidget());
    connect(m_bar, &PageBarWidget::turnRequested, this, &PageCurlLayer::turnRequested);
    connect(m_bar, &PageBarWidget::deletePageRequested, this, &PageCurlLayer::deletePageRequested);
}

void PageCurlLayer::placeControls()
{
    const QRect area = geometry();
    if (m_corner) {
        const int side = m_corner->width();
        m_corner->move(area.right() + 1 - side, area.bottom() + 1 - side);
        m_corner->raise();
    }
    if (m_bar) {
        m_bar->adjustSize();
        m_bar->move(
            area.right() + 1 - 46 - m_bar->width(), area.bottom() + 1 - 8 - m_bar->height());
        m_bar->raise();
    }
    announcePageBar();
}

QRect PageCurlLayer::pageBarGeometry() const
{
    return m_bar && !m_bar->isHidden() && !isHidden() ? m_bar->geometry() : QRect();
}

void PageCurlLayer::announcePageBar()
{
    const QRect bar = pageBarGeometry();
    if (bar == m_announcedBar) return;
    m_announcedBar = bar;
    Q_EMIT pageBarChanged();
}

void PageCurlLayer::resizeEvent(QResizeEvent*)
{
    placeControls();
}

void PageCurlLayer::moveEvent(QMoveEvent*)
{
    placeControls();
}

// The corner and the bar are siblings: they come and go with the layer.
void PageCurlLayer::showEvent(QShowEvent*)
{
    if (m_corner) m_corner->show();
    sync();
}

void PageCurlLayer::hideEvent(QHideEvent*)
{
    if (m_corner) m_corner->hide();
    if (m_bar) m_bar->hide();
    announcePageBar();
}

void PageCurlLayer::animateFrames()
{
    update();
    if (!m_frameTimer.isActive()) m_frameTimer.start();
}

void PageCurlLayer::onFrame()
{
    update();
    const bool turning = m_turn && m_turn->isAnimating();
    if (!turning && !m_interaction.isAnimating()) m_frameTimer.stop();
}

void PageCurlLayer::paintEvent(QPaintEvent* event)
{
    const QSizeF pageSize(size());
    // The layer lies over the whole note: text repainted under it away
    // from the corner needs nothing of it.
    if (!m_turn
        && !event->rect().intersects(
            CurlPainter::cornerCurlBounds(pageSize, m_interaction.fold(pageSize)).toAlignedRect()))
        return;
    QPainter painter(this);
    if (m_turn) {
        CurlPainter::drawPageTurn(painter, m_turn->turn(), paletteColor(m_turn->turn().paperIndex),
            m_turn->fold(), pageSize);
        return;
    }
    const double fold = m_interaction.fold(pageSize);
    // A curl at rest looks the same on every note of its colours: drawn
    // once (its soft shadow is a blur) and then copied.
    if (m_interaction.isAnimating() || m_interaction.dragging()) {
        CurlPainter::drawCornerCurl(painter, pageSize, fold, m_paper, m_beneath);
        return;
    }
    const QRect corner = CurlPainter::cornerCurlBounds(pageSize, fold).toAlignedRect();
    if (corner.isEmpty()) return;
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("curl/%1x%2/%3/%4/%5@%6")
                            .arg(width())
                            .arg(height())
                            .arg(fold)
                            .arg(m_paper.rgba())
                            .arg(m_beneath.rgba())
                            .arg(ratio);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap((QSizeF(corner.size()) * ratio).toSize());
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter curl(&picture);
        curl.translate(-corner.topLeft());
        CurlPainter::drawCornerCurl(curl, pageSize, fold, m_paper, m_beneath);
        curl.end();
        QPixmapCache::insert(key, picture);
    }
    painter.drawPixmap(corner.topLeft(), picture);
}
