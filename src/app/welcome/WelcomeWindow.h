#pragma once

// What the welcome tour needs of its window.
class WelcomeWindow {
public:
    virtual ~WelcomeWindow() = default;

    virtual bool isShown() const = 0;
    // Centred on the screen, in front, with the keyboard.
    virtual void present() = 0;
    virtual void close() = 0;
};
