#pragma once

#include "note_window/NoteViewLayout.h"
#include "note_window/chrome/FormatAction.h"
#include "note_window/pages/PageDirection.h"

#include <QPoint>
#include <QUuid>
#include <QWidget>

class AppBadge;
class BodyTitle;
class Clock;
class CloseDot;
class CollapseDot;
class ColorTrigger;
class FormatDot;
class FormatToolbar;
class GlassBackground;
class LockedCover;
class NoteModel;
class NotePaper;
class NoteRim;
class NoteTextView;
class PageCurlLayer;
class PageEdges;
class PeelBadge;
class PeelOffView;
class PrivacyBadge;
class WindowDragArea;

// The whole of one note window's content: paper, header dots and badges,
// title and text, hover toolbar, lock cover and page edges, laid out by
// NoteViewLayout and redrawn after every change of the note. Every request
// of the view leaves as a signal; the window connects the ones it serves.
class NoteView : public QWidget {
    Q_OBJECT
public:
    NoteView(NoteModel& model, QSizeF cornerInset, Clock& clock, QWidget* parent = nullptr);
    ~NoteView() override;

    NoteModel& model() const { return m_model; }
    bool pointerInside() const { return m_pointerInside; }
    const NoteViewLayout& currentLayout() const { return m_layout; }

    // Re-reads the model now; model changes arrive here one event-loop turn
    // after they are announced, once the new values are stored.
    void refresh();

    NoteTextView* textView() const { return m_text; }
    BodyTitle* bodyTitle() const { return m_title; }
    WindowDragArea* dragArea() const { return m_drag; }
    CloseDot* closeDot() const { return m_close; }
    FormatDot* formatDot() const { return m_formatDot; }
    CollapseDot* collapseDot() const { return m_collapse; }
    ColorTrigger* colorTrigger() const { return m_colorTrigger; }
    // The rarely shown parts are made the first time they show and kept:
    // null until then.
    FormatToolbar* formatToolbar() const { return m_toolbar; }
    LockedCover* lockedCover() const { return m_cover; }
    PeelBadge* peelBadge() const { return m_peelBadge; }
    AppBadge* appBadge() const { return m_appBadge; }
    PrivacyBadge* privacyBadge() const { return m_privacyBadge; }
    QWidget* collapsedTitle() const { return m_collapsedTitle; }
    PageEdges* pageEdges() const { return m_pageEdges; }
    QWidget* body() const { return m_body; }
    QString collapsedTitleText() const;
    NotePaper* paper() const { return m_paper; }
    GlassBackground* glass() const { return m_glass; }
    PageCurlLayer* pageCurl() const { return m_curl; }
    PeelOffView* peelOffView() const { return m_peelOff; }

    void setPointerInside(bool inside);
    void setTranslucent(bool translucent);

Q_SIGNALS:
    void closeRequested();
    void collapseToggleRequested();
    void formatMenuRequested();
    // At a point measured from the top left of the window's content.
    void noteMenuRequested(QPoint point);
    void colorFanRequested();
    void titleFinished();
    void formatRequested(FormatAction action);
    void unlockRequested();
    void pageTurnRequested(PageDirection direction);
    void tearOffRequested();
    void deletePageRequested();
    void peelMenuRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void scheduleRefresh();
    void layoutBody();
    void syncPageCurl();
    // While the page bar shows, the text keeps clear of it: it scrolls above
    // the bar, and the caret's line never goes under it.
    void keepTextClearOfPageBar();
    void syncPeelOff();
    LockedCover& ensureCover();
    FormatToolbar& ensureToolbar();
    PeelBadge& ensurePeelBadge();
    QWidget& ensureCollapsedTitle();
    AppBadge& ensureAppBadge();
    PrivacyBadge& ensurePrivacyBadge();
    void stackInPlace(QWidget* part);

    NoteModel& m_model;
    Clock& m_clock;
    QSizeF m_cornerInset;
    NoteViewLayout m_layout;
    bool m_pointerInside = false;
    bool m_refreshPending = false;
    // What the chrome showed at the last refresh: typing changes neither.
    int m_refreshedRevision = -1;
    QString m_refreshedTitle;
    int m_shownColor = -1;
    int m_shownPage = -1;

    QWidget* m_note;
    GlassBackground* m_glass;
    NotePaper* m_paper;
    PageEdges* m_pageEdges;
    WindowDragArea* m_drag;
    QWidget* m_body;
    BodyTitle* m_title;
    NoteTextView* m_text;
    LockedCover* m_cover = nullptr;
    FormatToolbar* m_toolbar = nullptr;
    PeelBadge* m_peelBadge = nullptr;
    QWidget* m_collapsedTitle = nullptr;
    AppBadge* m_appBadge = nullptr;
    PrivacyBadge* m_privacyBadge = nullptr;
    CloseDot* m_close;
    FormatDot* m_formatDot;
    CollapseDot* m_collapse;
    ColorTrigger* m_colorTrigger;
    NoteRim* m_rim;
    PageCurlLayer* m_curl = nullptr;
    PeelOffView* m_peelOff = nullptr;
    QUuid m_peelOffId;
};
