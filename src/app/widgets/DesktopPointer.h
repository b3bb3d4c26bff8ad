#pragma once

#include "app/PointerSource.h"

class ScreenSource;

// The pointer as the X server sees it, in the shell's points on `screens`.
class DesktopPointer final : public PointerSource {
public:
    explicit DesktopPointer(const ScreenSource& screens) : m_screens(screens) { }

    std::optional<PointerState> pointer() const override;

private:
    const ScreenSource& m_screens;
};
