#pragma once

#include "note_window/widgets/chrome/HeaderDot.h"

// Opens the colour fan on a click or as soon as the pointer enters it.
class ColorTrigger : public HeaderDot {
    Q_OBJECT
public:
    explicit ColorTrigger(QWidget* parent = nullptr);

protected:
    void paintDot(QPainter& painter, const QRectF& well) override;
    void hoverChanged() override;
};
