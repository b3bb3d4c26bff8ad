#pragma once

#include <QWidget>

// Thin strips at the bottom of a pad, one per sheet under the page.
class PageEdges : public QWidget {
    Q_OBJECT
public:
    explicit PageEdges(QWidget* parent = nullptr);

    int count() const { return m_count; }
    void setCount(int count);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count = 0;
};
