/*
 * Holds one pinned image's state and tells listeners when an announced field is written. Each
 * setter here stores first and emits second, so a directly connected slot that reads the model
 * sees the new value.
 */
#include "images/FloatingImageModel.h"

FloatingImageModel::FloatingImageModel(Fields fields, QObject* parent)
    : QObject(parent),
      m_id(fields.id),
      m_opacity(fields.opacity),
      m_isLocked(fields.isLocked),
      m_sourceName(std::move(fields.sourceName)),
      m_target(std::move(fields.target)),
      m_still(std::move(fields.still)),
      m_naturalSize(fields.naturalSize)
{ }

void FloatingImageModel::setOpacity(double opacity)
{
    // Stored as given, with no clamping to a range.
    m_opacity = opacity;
    Q_EMIT changed();
}

void FloatingImageModel::setLocked(bool locked)
{
    m_isLocked = locked;
    Q_EMIT changed();
}

void FloatingImageModel::setClickThrough(bool through)
{
    m_clickThrough = through;
    Q_EMIT changed();
}

void FloatingImageModel::setLive(bool live)
{
    m_isLive = live;
    Q_EMIT changed();
}

void FloatingImageModel::setLiveEnded(bool ended)
{
    m_liveEnded = ended;
    Q_EMIT changed();
}
