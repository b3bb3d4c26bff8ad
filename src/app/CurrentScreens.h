#pragma once

#include "app/ScreenGeometry.h"

// The desktop's screens as they are now.
ScreenGeometry currentScreenGeometry();
