#pragma once

#include "images/widgets/RegionPicker.h"
#include "images/widgets/SelectionOverlayWindow.h"

#include <QTest>
#include <QWindow>

#include <algorithm>

// Waits until every overlay of a started pick is shown and one of them
// holds the keyboard: the pick as the user meets it.
inline bool waitUntilPickerReady(const RegionPicker& picker)
{
    return QTest::qWaitFor(
        [&] {
            for (SelectionOverlayWindow* overlay : picker.overlays())
                if (!overlay->isVisible() || !overlay->windowHandle()->isExposed()) return false;
            return std::any_of(picker.overlays().begin(), picker.overlays().end(),
                [](const SelectionOverlayWindow* overlay) { return overlay->hasKeyboardGrab(); });
        },
        5000);
}
