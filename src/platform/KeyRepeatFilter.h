#pragma once

#include <QHash>
#include <QSet>

// Turns a key's press and release events into one press per physical press.
// A held key repeats either as further presses (detectable auto-repeat) or
// as release/press pairs carrying the same server time; both are dropped.
class KeyRepeatFilter {
public:
    // True when this press is a new one.
    bool press(quint32 keyCode, quint32 time);
    void release(quint32 keyCode, quint32 time);
    // After a grab ends unseen (mapping change, ungrab): forget held keys.
    void reset();

private:
    QSet<quint32> m_down;
    QHash<quint32, quint32> m_lastRelease;
};
