#pragma once

#include <QObject>
#include <Qt>

// The desktop's system-wide key combinations: a combination grabbed here
// reaches the program whichever window is in front.
class HotKeyGrabber : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Grabs `keySym` (an X keysym: the key's character, not its position)
    // with `modifiers` under `id`. False when the desktop cannot give it,
    // for instance because another program holds it; nothing is reported.
    virtual bool grab(quint32 id, quint32 keySym, Qt::KeyboardModifiers modifiers) = 0;
    virtual void release(quint32 id) = 0;

Q_SIGNALS:
    // One press of the combination grabbed under `id` (held keys repeat
    // nothing).
    void pressed(quint32 id);
};
