#pragma once

#include <QWidget>

class ChecklistTextView;

// Holds the editor's text view and keeps it as wide as itself: draws no
// background and no border; the text view's own scroller shows only when
// the text is taller than the view.
class NoteScrollView final : public QWidget {
    Q_OBJECT

public:
    explicit NoteScrollView(QWidget* parent = nullptr);

    ChecklistTextView* documentView() const { return m_documentView; }
    // Takes `view` as the document view (a child, resized to fit).
    void setDocumentView(ChecklistTextView* view);

    // Lays the document view out: a width that differs from the content
    // width by more than half a point is set back to it.
    void tile();
    static bool needsWidthReset(double documentWidth, double contentWidth);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ChecklistTextView* m_documentView = nullptr;
};
