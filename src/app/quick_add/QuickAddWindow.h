#pragma once

// What the Quick Add controller needs of its panel.
class QuickAddWindow {
public:
    virtual ~QuickAddWindow() = default;

    virtual bool isShown() const = 0;
    // Placed on the pointer's screen, in front, with the keyboard focus in
    // its text field.
    virtual void present() = 0;
    virtual void hideWindow() = 0;
};
