#pragma once

#include <QPointF>

#include <optional>

// The pointer as the shell reads it: global points, y-up.
struct PointerState {
    QPointF position;
    bool leftButtonDown = false;
};

// Where the shell reads the pointer: the program asks the X server, tests
// put it where they like.
class PointerSource {
public:
    virtual ~PointerSource() = default;
    // Absent when the position is unknown.
    virtual std::optional<PointerState> pointer() const = 0;
    // Whether the primary button is held now; a held window may be dragged.
    bool leftButtonDown() const
    {
        const std::optional<PointerState> state = pointer();
        return state && state->leftButtonDown;
    }
};
