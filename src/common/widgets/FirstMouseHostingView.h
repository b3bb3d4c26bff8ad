#pragma once

#include <QWidget>

// Hosts a window's root view, filling the window. It sets no layout, so the
// hosted view never changes the window's size or its size limits; clicks
// reach the hosted view even while the window is not active.
class FirstMouseHostingView : public QWidget {
    Q_OBJECT
public:
    explicit FirstMouseHostingView(QWidget* rootView, QWidget* parent = nullptr);

    QWidget* rootView() const { return m_rootView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_rootView;
};
