#pragma once

#include "note_window/widgets/chrome/HeaderDot.h"

// Opens the note menu at its default spot.
class FormatDot : public HeaderDot {
    Q_OBJECT
public:
    explicit FormatDot(QWidget* parent = nullptr);

protected:
    void paintDot(QPainter& painter, const QRectF& well) override;
};
