#pragma once

#include "note_window/chrome/FormatAction.h"

#include <QWidget>

#include <array>

class QAbstractButton;

// The row of format buttons shown while the pointer is over a note; the
// timer button joins them when the note is wide enough.
class FormatToolbar : public QWidget {
    Q_OBJECT
public:
    explicit FormatToolbar(QWidget* parent = nullptr);

    void setTimed(bool timed);
    bool isTimed() const { return m_timed; }
    bool showsTimer() const;
    QAbstractButton* formatButton(FormatAction action) const;
    QAbstractButton* timerButton() const { return m_timer; }

Q_SIGNALS:
    void formatRequested(FormatAction action);
    void timerRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    std::array<QAbstractButton*, 6> m_buttons {};
    QAbstractButton* m_timer = nullptr;
    bool m_timed = false;
};
