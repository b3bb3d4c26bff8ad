#pragma once

#include "common/Clock.h"
#include "note_window/pages/CurlAnimations.h"
#include "note_window/pages/PageCurlInteraction.h"
#include "note_window/pages/PageDirection.h"
#include "note_window/widgets/pages/PageBarWidget.h"
#include "note_window/widgets/pages/PageCornerArea.h"

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class NoteModel;

// The layer of a note that turns its pages: it paints the curled corner (or
// the sheet of a running page turn) over the whole note and takes the pointer
// only in its corner triangle and its page bar, which it keeps as siblings
// above itself. It changes nothing itself: it asks through its signals, and
// clears the model's page turn when that turn's animation has ended.
//
// The note view creates it over the page area while the note is neither
// collapsed nor locked shut, and connects turnRequested to
// PageOperations::turnPage, tearOffRequested to PageOperations::tearOffPage
// and deletePageRequested to PageOperations::deletePage.
class PageCurlLayer final : public QWidget {
    Q_OBJECT

public:
    PageCurlLayer(NoteModel& model, QWidget* parent, Clock& clock = Clock::system());
    ~PageCurlLayer() override;

    void setPaper(const QColor& paper);
    void setBeneath(const QColor& beneath);
    void setPointerInside(bool inside);

    QString cornerHelp() const;
    const PageCurlInteraction& interaction() const { return m_interaction; }
    PageCornerArea* cornerArea() const { return m_corner; }
    // Made the first time it shows: null until then.
    PageBarWidget* pageBar() const { return m_bar; }
    // Where the page bar lies, in the parent's coordinates; empty while it
    // is hidden.
    QRect pageBarGeometry() const;
    const PageTurnAnimation* turnAnimation() const { return m_turn.get(); }

Q_SIGNALS:
    void turnRequested(PageDirection direction);
    void tearOffRequested();
    void deletePageRequested();
    // The page bar showed, hid or moved: text under it should make room.
    void pageBarChanged();
    // Alignment feedback as a pull crosses the tear-off distance. Nothing
    // plays it here (no haptic device); tests count it.
    void hapticFeedback();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleSync();
    void sync();
    void makeBar();
    void placeControls();
    void announcePageBar();
    void animateFrames();
    void onFrame();

    NoteModel& m_model;
    Clock& m_clock;
    PageCurlInteraction m_interaction;
    QColor m_paper = Qt::white;
    QColor m_beneath = Qt::white;
    bool m_pointerInside = false;
    std::unique_ptr<PageTurnAnimation> m_turn;
    QPointer<PageCornerArea> m_corner;
    QPointer<PageBarWidget> m_bar;
    QTimer m_frameTimer;
    bool m_syncPending = false;
    int m_syncedRevision = -1;
    QRect m_announcedBar;
};
