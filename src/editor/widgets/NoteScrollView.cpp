/*
 * Keeps one child text view at the origin and at this widget's own size, corrected by tile() after
 * each resize.
 */
#include "editor/widgets/NoteScrollView.h"

#include "editor/widgets/ChecklistTextView.h"

#include <cmath>

NoteScrollView::NoteScrollView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void NoteScrollView::setDocumentView(ChecklistTextView* view)
{
    m_documentView = view;
    if (view) {
        view->setParent(this);
        view->move(0, 0);
        view->resize(size());
        view->show();
    }
}

bool NoteScrollView::needsWidthReset(double documentWidth, double contentWidth)
{
    // With a content width of 300, a document 300.5 wide is left alone and one 301 wide is reset.
    // A content width of zero or less asks for no reset.
    return contentWidth > 0 && std::abs(documentWidth - contentWidth) > 0.5;
}

void NoteScrollView::tile()
{
    if (!m_documentView) return;
    if (needsWidthReset(m_documentView->width(), width()))
        m_documentView->resize(width(), m_documentView->height());
    if (m_documentView->height() != height())
        m_documentView->resize(m_documentView->width(), height());
}

void NoteScrollView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    tile();
}
