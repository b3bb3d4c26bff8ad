#pragma once

#include "app/ScreenSource.h"
#include "app/widgets/CurrentScreens.h"

// The desktop's screens as Qt knows them at each call.
class DesktopScreens final : public ScreenSource {
public:
    ScreenGeometry screens() const override { return currentScreenGeometry(); }
};
