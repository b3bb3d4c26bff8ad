/*
 * Tracks held keys and their last release times to tell repeats from new presses.
 */
#include "platform/KeyRepeatFilter.h"

bool KeyRepeatFilter::press(quint32 keyCode, quint32 time)
{
    if (m_down.contains(keyCode)) return false;
    m_down.insert(keyCode);
    const auto released = m_lastRelease.constFind(keyCode);
    // After a release at 500, a press at 500 is a repeat; one at 530 is new.
    return released == m_lastRelease.cend() || *released != time;
}

void KeyRepeatFilter::release(quint32 keyCode, quint32 time)
{
    m_down.remove(keyCode);
    m_lastRelease.insert(keyCode, time);
}

void KeyRepeatFilter::reset()
{
    m_down.clear();
    m_lastRelease.clear();
}
