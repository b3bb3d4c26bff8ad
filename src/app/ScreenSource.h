#pragma once

#include "app/ScreenGeometry.h"

// Where the shell reads the desktop's screens: the program asks Qt, tests
// give fixed ones.
class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    // The screens now; none at all is a valid answer.
    virtual ScreenGeometry screens() const = 0;
};
