#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QUuid>

// The animation values a note window keeps in its model while a page turn or
// a whole-note peel-off runs. The model only holds them; two values are the
// same animation when their ids are equal.

struct PageTurn {
    QUuid id;
    QImage image;
    QRectF frame; // from the top left of the note's view
    bool forward = true;
    int paperIndex = 0;
    int beneathIndex = 0;

    friend bool operator==(const PageTurn& a, const PageTurn& b) { return a.id == b.id; }
};

struct PeelOff {
    QUuid id;
    QImage image;
    QRectF frame;
    int colorIndex = 0;
    QString title;
    bool collapsed = false;
    double startCurl = 0.0;

    friend bool operator==(const PeelOff& a, const PeelOff& b) { return a.id == b.id; }
};
