/*
 * Builds the widgets of one note and keeps them in step with its model. Model announcements,
 * resizes and pointer changes lead to refresh(), which computes one NoteViewLayout and then hands
 * the parts their rectangles and state. Parts that show rarely are made by the ensure functions
 * when the layout first asks for them, and are hidden afterwards rather than deleted; the curl
 * layer and the peel-off view are deleted when they are no longer wanted. What the user does in
 * the parts leaves as signals, mostly by connecting one signal to another.
 */
#include "note_window/widgets/NoteView.h"

#include "common/Clock.h"
#include "common/NotePalette.h"
#include "common/widgets/GlassBackground.h"
#include "common/widgets/WidgetAppearance.h"
#include "common/widgets/WindowDragArea.h"
#include "editor/widgets/ChecklistTextView.h"
#include "editor/widgets/NoteTextView.h"
#include "note_window/NoteViewState.h"
#include "note_window/widgets/chrome/AppBadge.h"
#include "note_window/widgets/chrome/BodyTitle.h"
#include "note_window/widgets/chrome/ChromeStyle.h"
#include "note_window/widgets/chrome/CloseDot.h"
#include "note_window/widgets/chrome/CollapseDot.h"
#include "note_window/widgets/chrome/ColorTrigger.h"
#include "note_window/widgets/chrome/FormatDot.h"
#include "note_window/widgets/chrome/FormatToolbar.h"
#include "note_window/widgets/chrome/LockedCover.h"
#include "note_window/widgets/chrome/NotePaper.h"
#include "note_window/widgets/chrome/NoteRim.h"
#include "note_window/widgets/chrome/PageEdges.h"
#include "note_window/widgets/chrome/PeelBadge.h"
#include "note_window/widgets/chrome/PrivacyBadge.h"
#include "note_window/widgets/pages/PageBarWidget.h"
#include "note_window/widgets/pages/PageCornerArea.h"
#include "note_window/widgets/pages/PageCurlLayer.h"
#include "note_window/widgets/pages/PeelOffView.h"
#include "notes/NoteModel.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

// The one-line title of a collapsed note, cut at its end.
class CollapsedTitle final : public QWidget {
public:
    explicit CollapsedTitle(QWidget* parent) : QWidget(parent)
    {
        // Mouse events go to whatever lies beneath, so the title takes no clicks or drags for
        // itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // The full, uncut text. Setting it does not repaint, so whoever writes it must call update()
    // afterwards, as refresh() does.
    QString text;

    static QFont font() { return ChromeStyle::systemFont(12.5, QFont::DemiBold); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(labelColor(widgetAppearance(*this), 0.8));
        // Measured with the same font the painter uses; with another one the cut would not match
        // the width drawn.
        const QString elided = QFontMetricsF(font()).elidedText(text, Qt::ElideRight, width());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, elided);
    }
};

// Without a rectangle the widget is only hidden and keeps its last geometry.
void place(QWidget* widget, const std::optional<QRectF>& rect)
{
    widget->setVisible(rect.has_value());
    if (rect) widget->setGeometry(rect->toRect());
}

// A part made late would come last in the tab order: its buttons go back in
// front of `next`, where they were when every part was made at once.
void tabBefore(QWidget* next, const QList<QWidget*>& widgets)
{
    // Walks back to the nearest widget that takes Tab. The focus chain is a ring, so the walk ends
    // at `next` itself when nothing else in it takes Tab.
    QWidget* previous = next->previousInFocusChain();
    while (previous != next && !(previous->focusPolicy() & Qt::TabFocus))
        previous = previous->previousInFocusChain();
    // Nothing to do when there is no other tab stop, or when one of the widgets already stands
    // right before `next`.
    if (previous == next || widgets.contains(previous)) return;
    for (QWidget* widget : widgets) {
        if (!(widget->focusPolicy() & Qt::TabFocus)) continue;
        // Each widget is linked behind the one before it, so the list keeps its own order: with P
        // in front of `next` and A, B to insert, the result is P, A, B, `next`.
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace

// Siblings stack in the order they are made, and members are made in the order the header declares
// them: glass lowest, then paper, page edges, drag strip and body, with the dots and the rim
// above. Reordering the pointer members in the header changes what covers what.
NoteView::NoteView(NoteModel& model, QSizeF cornerInset, Clock& clock, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_clock(clock),
      m_cornerInset(cornerInset),
      m_note(new QWidget(this)),
      m_glass(new GlassBackground(NoteViewLayout::kCornerRadius, m_note)),
      m_paper(new NotePaper(m_note)),
      m_pageEdges(new PageEdges(m_note)),
      m_drag(new WindowDragArea(m_note)),
      m_body(new QWidget(m_note)),
      m_title(new BodyTitle(model, m_body)),
      m_text(new NoteTextView(model, m_body)),
      m_close(new CloseDot(m_note)),
      m_formatDot(new FormatDot(m_note)),
      m_collapse(new CollapseDot(m_note)),
      m_colorTrigger(new ColorTrigger(m_note)),
      m_rim(new NoteRim(m_note))
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    connect(m_drag, &WindowDragArea::doubleClicked, this, &NoteView::collapseToggleRequested);
    connect(m_drag, &WindowDragArea::rightClicked, this, &NoteView::noteMenuRequested);
    connect(m_title, &BodyTitle::finished, this, &NoteView::titleFinished);
    connect(m_close, &QAbstractButton::clicked, this, &NoteView::closeRequested);
    connect(m_formatDot, &QAbstractButton::clicked, this, &NoteView::formatMenuRequested);
    connect(m_collapse, &QAbstractButton::clicked, this, &NoteView::collapseToggleRequested);
    connect(m_colorTrigger, &QAbstractButton::clicked, this, &NoteView::colorFanRequested);
    connect(&m_model, &NoteModel::aboutToChange, this, &NoteView::scheduleRefresh);
    // Run directly rather than scheduled, so the layout and the parts hold real values before the
    // first event arrives.
    refresh();
}

NoteView::~NoteView()
{
    // Children hide as the widget goes; the curl layer's notice of its page
    // bar must not reach a view already torn down.
    if (m_curl) m_curl->disconnect(this);
}

// Gives the whole title, not the shortened one on screen, and an empty string until the part is
// made. The cast holds because only ensureCollapsedTitle() sets m_collapsedTitle.
QString NoteView::collapsedTitleText() const
{
    return m_collapsedTitle ? static_cast<CollapsedTitle*>(m_collapsedTitle)->text : QString();
}

LockedCover& NoteView::ensureCover()
{
    if (!m_cover) {
        m_cover = new LockedCover(m_note);
        connect(m_cover, &LockedCover::unlockRequested, this, &NoteView::unlockRequested);
        // The member has to be set before this call, since stackInPlace() looks the part up among
        // the members. A child added to a parent already on screen stays hidden, so the cover
        // appears only once place() shows it.
        stackInPlace(m_cover);
    }
    return *m_cover;
}

FormatToolbar& NoteView::ensureToolbar()
{
    if (!m_toolbar) {
        m_toolbar = new FormatToolbar(m_note);
        connect(m_toolbar, &FormatToolbar::formatRequested, this, &NoteView::formatRequested);
        connect(m_toolbar, &FormatToolbar::timerRequested, this, &NoteView::peelMenuRequested);
        stackInPlace(m_toolbar);
        // The toolbar goes before the peel badge if that exists, else before the close dot. A
        // badge made later is put straight before the close dot, so both orders of making give
        // toolbar, badge, close dot. tabBefore() skips descendants that take no Tab focus.
        tabBefore(m_peelBadge ? static_cast<QWidget*>(m_peelBadge) : m_close,
            m_toolbar->findChildren<QWidget*>());
    }
    return *m_toolbar;
}

PeelBadge& NoteView::ensurePeelBadge()
{
    if (!m_peelBadge) {
        m_peelBadge = new PeelBadge(m_clock, m_note);
        connect(m_peelBadge, &QAbstractButton::clicked, this, &NoteView::peelMenuRequested);
        stackInPlace(m_peelBadge);
        tabBefore(m_close, { m_peelBadge });
    }
    return *m_peelBadge;
}

// Returns a plain QWidget because CollapsedTitle is known only inside this source file.
QWidget& NoteView::ensureCollapsedTitle()
{
    if (!m_collapsedTitle) {
        m_collapsedTitle = new CollapsedTitle(m_note);
        stackInPlace(m_collapsedTitle);
    }
    return *m_collapsedTitle;
}

AppBadge& NoteView::ensureAppBadge()
{
    if (!m_appBadge) {
        m_appBadge = new AppBadge(m_note);
        stackInPlace(m_appBadge);
    }
    return *m_appBadge;
}

PrivacyBadge& NoteView::ensurePrivacyBadge()
{
    if (!m_privacyBadge) {
        m_privacyBadge = new PrivacyBadge(m_note);
        stackInPlace(m_privacyBadge);
    }
    return *m_privacyBadge;
}

// A part made late would land on top: it goes back under the first part
// that stacks above it, as when every part was made at once.
void NoteView::stackInPlace(QWidget* part)
{
    // Listed from the lowest part to the highest; parts not made yet are null and get skipped. The
    // part passed in must be in this list, or the search below would step past its end. The close
    // dot exists from the constructor on, so there is always something to go under. Example: a
    // cover made first lands just under the close dot; a toolbar made next also goes just under
    // the dot, and so above the cover.
    const std::array<QWidget*, 8> order { m_cover, m_toolbar, m_curl, m_peelBadge, m_collapsedTitle,
        m_appBadge, m_privacyBadge, m_close };
    const auto above = std::find_if(std::find(order.begin(), order.end(), part) + 1, order.end(),
        [](const QWidget* widget) { return widget != nullptr; });
    if (above != order.end()) part->stackUnder(*above);
}

void NoteView::scheduleRefresh()
{
    // The model announces before it stores; read it once the write is done.
    if (m_refreshPending) return;
    // Several announcements in one event-loop turn share a single refresh. With `this` as its
    // context, the timer never fires on a view already destroyed.
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the model is read, so that a change announced during the refresh
        // schedules another one.
        m_refreshPending = false;
        // Typing: the editor repaints what it changed; the chrome stays.
        if (m_model.stateRevision() == m_refreshedRevision
            && m_model.displayTitle() == m_refreshedTitle)
            return;
        refresh();
    });
}

void NoteView::setPointerInside(bool inside)
{
    // The pointer state is an input of the layout, so a real change needs a full refresh; a
    // repeated value costs nothing.
    if (m_pointerInside == inside) return;
    m_pointerInside = inside;
    refresh();
}

void NoteView::setTranslucent(bool translucent)
{
    m_glass->setTranslucent(translucent);
}

void NoteView::refresh()
{
    m_refreshedRevision = m_model.stateRevision();
    m_refreshedTitle = m_model.displayTitle();
    // Computed before any part is touched: the steps below, layoutBody() and syncPageCurl() all
    // read m_layout.
    m_layout
        = NoteViewLayout::compute(noteViewFlags(m_model, size(), m_cornerInset, m_pointerInside));
    const NoteViewLayout& l = m_layout;
    const QRect all = rect();

    m_note->setGeometry(all);
    // Hiding m_note hides its children too. The peel-off view is a child of this view instead, so
    // it can still show.
    m_note->setVisible(l.noteInteractive);
    m_glass->setGeometry(all);
    m_paper->setGeometry(all);
    // Only a new colour of the note fades; the paper a page turn leaves
    // behind changes at once.
    const int shownColor = shownColorIndex(m_model);
    // False on the first refresh, while m_shownColor is -1. Going from colour 2 to 4 on the same
    // page counts as a change; going from page 0 to page 1 does not, even if their colours differ.
    const bool colorChanged
        = m_shownColor >= 0 && shownColor != m_shownColor && m_model.pageIndex() == m_shownPage;
    m_paper->setColor(paletteColor(notePaperIndex(m_model)), colorChanged && isVisible());
    // Stored only after the comparison above, which needs the previous values.
    m_shownColor = shownColor;
    m_shownPage = m_model.pageIndex();

    m_pageEdges->setCount(l.pageEdgeCount);
    place(m_pageEdges, l.pageEdges);
    m_drag->setGeometry(l.dragStrip.toRect());

    m_body->setGeometry(l.body.toRect());
    m_body->setVisible(l.visible);
    m_title->refresh();
    // Has to follow the body's new geometry, because it divides the body's current width and
    // height.
    layoutBody();
    m_text->setAppearance(widgetAppearance(*this));
    m_text->updateFromModel();

    // The rarely shown parts: made when first shown, then only kept in step.
    if (l.lockedCover) ensureCover();
    // Tested apart from the layout, so a cover made earlier is also reached when the layout no
    // longer wants it: place() then hides it. The parts below follow the same pattern.
    if (m_cover) {
        m_cover->setTitle(m_model.displayTitle());
        place(m_cover, l.lockedCover);
    }
    if (l.formatToolbar) ensureToolbar();
    if (m_toolbar) {
        m_toolbar->setTimed(m_model.expiresAt().has_value());
        place(m_toolbar, l.formatToolbar);
    }

    if (l.peelBadgeOrigin) {
        PeelBadge& badge = ensurePeelBadge();
        // Reading the expiry relies on the layout giving an origin only to a note that has one.
        // The layout gives no size, so the badge's own size hint sets it.
        badge.setEnd(*m_model.expiresAt());
        badge.move(l.peelBadgeOrigin->toPoint());
        badge.resize(badge.sizeHint());
    }
    if (m_peelBadge) m_peelBadge->setVisible(l.peelBadgeOrigin.has_value());

    if (l.collapsedTitle) ensureCollapsedTitle();
    if (m_collapsedTitle) {
        static_cast<CollapsedTitle*>(m_collapsedTitle)->text = m_model.displayTitle();
        place(m_collapsedTitle, l.collapsedTitle);
        m_collapsedTitle->update();
    }

    if (l.appBadge) ensureAppBadge();
    if (m_appBadge) {
        // Without a linked app the badge keeps its last one, and the layout alone decides whether
        // it shows.
        if (m_model.linkedApp()) m_appBadge->setApp(*m_model.linkedApp());
        place(m_appBadge, l.appBadge);
    }
    if (l.privacyBadge) ensurePrivacyBadge();
    if (m_privacyBadge) place(m_privacyBadge, l.privacyBadge);

    m_close->setActive(m_pointerInside);
    m_close->setGeometry(l.closeDot.toRect());
    m_formatDot->setGeometry(l.formatDot.toRect());
    m_collapse->setCollapsed(m_model.isCollapsed());
    m_collapse->setGeometry(l.collapseDot.toRect());
    m_colorTrigger->setGeometry(l.colorTrigger.toRect());
    // Comes after the text has its geometry, since the room kept for the page bar is worked out
    // from where the text lies.
    syncPageCurl();
    m_rim->setGeometry(all);
    // Raised after the parts this pass may have made, so the rim stays the topmost child of
    // m_note.
    m_rim->raise();
    syncPeelOff();
    update();
}

void NoteView::syncPageCurl()
{
    const QColor paper = paletteColor(notePaperIndex(m_model));
    if (!m_layout.pageCorner) {
        // The corner starts afresh whenever it comes back.
        delete m_curl;
        // Cleared before the next call, which then finds no bar and sets the text's bottom inset
        // back to 0.
        m_curl = nullptr;
        keepTextClearOfPageBar();
        return;
    }
    if (!m_curl) {
        m_curl = new PageCurlLayer(m_model, m_note, m_clock);
        connect(m_curl, &PageCurlLayer::turnRequested, this, &NoteView::pageTurnRequested);
        connect(m_curl, &PageCurlLayer::tearOffRequested, this, &NoteView::tearOffRequested);
        connect(m_curl, &PageCurlLayer::deletePageRequested, this, &NoteView::deletePageRequested);
        connect(m_curl, &PageCurlLayer::pageBarChanged, this, &NoteView::keepTextClearOfPageBar);
        // Sized before it is shown, so the layer does not first appear at a default size.
        m_curl->setGeometry(rect());
        m_curl->show();
        // Under the badges and dots, over the text and toolbar.
        stackInPlace(m_curl);
    }
    m_curl->setGeometry(rect());
    m_curl->setPaper(paper);
    m_curl->setBeneath(paletteColor(beneathPaperIndex(m_model)));
    m_curl->setPointerInside(m_pointerInside);
    // The new geometry or pointer state may have moved the bar, so the inset is worked out again;
    // between refreshes pageBarChanged does the same.
    keepTextClearOfPageBar();
}

void NoteView::keepTextClearOfPageBar()
{
    ChecklistTextView* text = m_text->textView();
    if (!text) return;
    const QRect bar = m_curl ? m_curl->pageBarGeometry() : QRect();
    // The text sits inside the body, so its rectangle is mapped to m_note, which the curl layer
    // fills from the same origin.
    const QRect area(m_text->mapTo(m_note, QPoint(0, 0)), m_text->size());
    // The text ends a little above the bar, so the caret's line shows whole.
    constexpr int kGap = 2;
    // QRect::bottom() is the last row inside, hence the + 1. A text from row 40 with height 200
    // has its bottom at 239; a bar starting at 210 gives 239 + 1 - 210 + 2 = 32. Without a bar the
    // empty rectangle intersects nothing and the inset is 0.
    const int inset = area.intersects(bar) ? area.bottom() + 1 - bar.top() + kGap : 0;
    // A bar that starts above the text would ask for more than the text's height, so the inset
    // stops there. The height is never negative, because layoutBody() holds it at 0 or more, which
    // keeps the clamp's bounds in order.
    text->setBottomInset(std::clamp(inset, 0, area.height()));
}

void NoteView::syncPeelOff()
{
    const auto& peel = m_model.peelOff();
    if (!peel) {
        delete m_peelOff;
        m_peelOff = nullptr;
        m_peelOffId = QUuid();
        return;
    }
    // The id tells whether this is still the same peel-off. If so, its view is only resized,
    // because every refresh comes through here and building it anew each time would start it over.
    if (m_peelOff && m_peelOffId == peel->id) {
        m_peelOff->setGeometry(rect());
        return;
    }
    delete m_peelOff;
    m_peelOffId = peel->id;
    // A child of this view and raised, so it covers m_note with all its parts.
    m_peelOff = new PeelOffView(*peel, widgetAppearance(*this), this, m_clock);
    m_peelOff->setGeometry(rect());
    m_peelOff->show();
    m_peelOff->raise();
}

void NoteView::layoutBody()
{
    const int width = m_body->width();
    const int titleHeight = m_title->heightForWidth(width);
    m_title->setGeometry(0, 0, width, titleHeight);
    m_title->setVisible(titleHeight > 0);
    const int top = titleHeight + static_cast<int>(m_layout.bodySpacing);
    // The text gets what the title leaves: in a body 300 high, a title of 30 and a spacing of 6
    // put it at 36 with a height of 264. A body shorter than that offset gives a height of 0
    // instead of a negative one.
    m_text->setGeometry(0, top, width, std::max(0, m_body->height() - top));
}

void NoteView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Done at once rather than scheduled, so the parts match the new size before the next paint.
    refresh();
}

void NoteView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setPointerInside(true);
}

void NoteView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setPointerInside(false);
}

bool NoteView::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab from the title being edited or from the text move
    // between those two alone: passed on to the chrome's buttons, the next
    // keys typed would press them (Space on the page bar's "+" adds a page).
    QWidget* focus = focusWidget();
    QWidget* text = m_text->textView();
    QLineEdit* field = m_title->field();
    const bool inField = field && focus == field;
    // The focus may sit on a child inside the text view, which counts as the text too.
    const bool inText = text && focus && (focus == text || text->isAncestorOf(focus));
    if (!inField && !inText) return QWidget::focusNextPrevChild(next);
    const bool fieldShown = field && m_model.isEditingTitle() && field->isVisible();
    // With only two stops, Tab and Shift+Tab lead to the same place, and `next` merely picks the
    // focus reason. From the text without a shown field the target is the text itself, so the
    // focus stays.
    QWidget* target = inText && fieldShown ? static_cast<QWidget*>(field) : text;
    // Leaving the title field this way also ends its editing: BodyTitle commits on a focus loss
    // with either of these reasons.
    if (target && target != focus && target->isVisible())
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // True even when nothing moved, so the key counts as used and the focus does not travel on.
    return true;
}
