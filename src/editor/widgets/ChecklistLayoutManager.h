#pragma once

#include "common/Appearance.h"
#include "richtext/NoteText.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QTextEdit>

class QPainter;
class QTextBlock;
class QTextDocument;

// Draws the circles at line starts as checkboxes. In an editor it hides the
// circle glyphs (extra selections in a clear ink) and paints the boxes over
// them after the text; the 6 pt below checklist items is the block format
// the bridge gives them. The card export draws a document with `draw`.
class ChecklistLayoutManager final : public QObject {
    Q_OBJECT

public:
    struct Marker {
        int position = 0;
        ChecklistState state = ChecklistState::None;
        friend bool operator==(const Marker&, const Marker&) = default;
    };

    // Follows `view`'s document; a child of the view.
    explicit ChecklistLayoutManager(QTextEdit* view);

    // The checklist state of `block`'s first character as a line-start marker.
    static ChecklistState markerState(const QTextBlock& block);
    static ChecklistState markerState(const QTextBlock& block, int position);
    static QList<Marker> markers(const QTextDocument& document);
    // The 14 x 14 square of the marker starting `block`, in document
    // coordinates: centred on the glyph horizontally and on the used part of
    // its line vertically. Empty before the block is laid out.
    static QRectF checkboxRect(const QTextBlock& block);

    static void drawUncheckedBox(QPainter& painter, const QRectF& square, Appearance appearance);
    static void drawCheckedBox(QPainter& painter, const QRectF& square, Appearance appearance);
    // The boxes of every marker whose square meets `clip` (document coordinates).
    static void drawCheckboxes(QPainter& painter, const QTextDocument& document, const QRectF& clip,
        Appearance appearance);
    // A whole document as the editor shows it, markers replaced by boxes.
    static void draw(
        QPainter& painter, QTextDocument& document, const QRectF& clip, Appearance appearance);

    struct Box {
        QRectF square;
        ChecklistState state = ChecklistState::None;
        friend bool operator==(const Box&, const Box&) = default;
    };
    // The boxes of the view's markers that meet `clip` (document
    // coordinates). Measured before the view draws its text: measuring
    // shapes a marker's line, and the draw then takes those glyphs instead
    // of shaping the line again, and lets them go.
    QList<Box> viewCheckboxes(const QRectF& clip);
    // Drawn after the text, over the hidden circles.
    static void drawBoxes(QPainter& painter, const QList<Box>& boxes, Appearance appearance);

    // Where the view's markers are, in text order.
    const QList<int>& markerPositions() const { return m_markers; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Moves the markers after a change by what it added and re-reads the
    // blocks it touched (and the block after them, whose line start the
    // change may have made or unmade).
    void onContentsChange(int position, int removed, int added);
    void rescan(int from, int to);
    // Qt moves every live cursor of a document at each step of an edit, so
    // only the circles within a screen of the visible part keep one.
    void hideCirclesNearView();
    void hideCirclesNearViewLater();

    QTextEdit* m_view;
    // Kept apart: the filter still sees events while the view is destroyed.
    QWidget* m_viewport;
    // The markers' positions; kept as numbers, not cursors, for the reason above.
    QList<int> m_markers;
    // The hidden circles, in text order: those of m_markers near the view.
    QList<QTextEdit::ExtraSelection> m_hidden;
    // Markers a paint found shown but not hidden (their layout was not known
    // when the hidden ones were chosen): hidden next, after that paint.
    int m_mustHideFrom = -1;
    int m_mustHideTo = -1;
    bool m_hideQueued = false;
    bool m_hiding = false;
};
