#pragma once

#include "note_window/widgets/chrome/HeaderDot.h"

// Closes the note: a plain well, red while the pointer is over the note,
// with a cross while it is over the dot.
class CloseDot : public HeaderDot {
    Q_OBJECT
public:
    explicit CloseDot(QWidget* parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);

protected:
    void paintDot(QPainter& painter, const QRectF& well) override;
    int lookState() const override { return int(m_active); }

private:
    bool m_active = false;
};
