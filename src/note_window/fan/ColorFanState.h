#pragma once

#include "note_window/fan/ColorFanArc.h"

#include <QObject>

#include <optional>

// One opening of the colour fan: the swatch under the pointer, the note's
// colour when it opened and the arc in use. Only `hovered` changes.
class ColorFanState final : public QObject {
    Q_OBJECT
public:
    ColorFanState(int selected, ColorFanArc arc, QObject* parent = nullptr)
        : QObject(parent), m_selected(selected), m_arc(arc)
    { }

    std::optional<int> hovered() const { return m_hovered; }
    void setHovered(std::optional<int> value)
    {
        if (m_hovered == value) return;
        m_hovered = value;
        Q_EMIT hoveredChanged();
    }
    int selected() const { return m_selected; }
    const ColorFanArc& arc() const { return m_arc; }

Q_SIGNALS:
    void hoveredChanged();

private:
    std::optional<int> m_hovered;
    const int m_selected;
    const ColorFanArc m_arc;
};
