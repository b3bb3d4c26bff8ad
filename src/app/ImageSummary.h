#pragma once

#include <QString>
#include <QUuid>

// One row of the "Pinned Images" menu.
struct ImageSummary {
    QUuid id;
    QString title;
    bool clickThrough = false;
    friend bool operator==(const ImageSummary&, const ImageSummary&) = default;
};
