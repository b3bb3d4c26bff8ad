#include "common/widgets/FirstMouseHostingView.h"

#include <QResizeEvent>

FirstMouseHostingView::FirstMouseHostingView(QWidget* rootView, QWidget* parent)
    : QWidget(parent), m_rootView(rootView)
{
    // X11 delivers the first click to an inactive window; nothing may
    // swallow it on the way down.
    setAttribute(Qt::WA_NoMousePropagation, false);
    m_rootView->setParent(this);
    m_rootView->setGeometry(rect());
    m_rootView->show();
}

void FirstMouseHostingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_rootView->setGeometry(rect());
}
