#pragma once

#include "note_window/pages/PageBar.h"
#include "note_window/pages/PageDirection.h"

#include <QWidget>

class QLabel;
class SymbolButton;

// The small bar beside the curled corner: delete, previous, counter and
// next or new page, laid on a capsule.
class PageBarWidget final : public QWidget {
    Q_OBJECT

public:
    explicit PageBarWidget(QWidget* parent = nullptr);

    void setBar(const PageBar& bar);
    const PageBar& bar() const { return m_bar; }

    SymbolButton* deleteButton() const { return m_delete; }
    SymbolButton* previousButton() const { return m_previous; }
    SymbolButton* nextButton() const { return m_next; }
    QLabel* counter() const { return m_counter; }

Q_SIGNALS:
    void turnRequested(PageDirection direction);
    void deletePageRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PageBar m_bar;
    SymbolButton* m_delete;
    QWidget* m_divider;
    SymbolButton* m_previous;
    QLabel* m_counter;
    SymbolButton* m_next;
};
