#pragma once

#include <QObject>

// Tells when the screens change: one added or removed, or a screen's size,
// place or free area changing.
class DisplayWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void displaysChanged();
};

// The screens as Qt sees them.
class QtDisplayWatcher final : public DisplayWatcher {
    Q_OBJECT
public:
    explicit QtDisplayWatcher(QObject* parent = nullptr);

private:
    void watchScreen(class QScreen* screen);
};
