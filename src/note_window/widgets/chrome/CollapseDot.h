#pragma once

#include "note_window/widgets/chrome/HeaderDot.h"

// Collapses the note to its title strip or expands it again.
class CollapseDot : public HeaderDot {
    Q_OBJECT
public:
    explicit CollapseDot(QWidget* parent = nullptr);

    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

protected:
    void paintDot(QPainter& painter, const QRectF& well) override;
    int lookState() const override { return int(m_collapsed); }

private:
    bool m_collapsed = false;
};
