#pragma once

#include <QString>

// Starting the program when the user logs in.
class LoginItem {
public:
    virtual ~LoginItem() = default;

    // Whether the program starts at login now.
    virtual bool isEnabled() const = 0;
    // Registers or unregisters the program; false with `error` set when
    // that failed.
    virtual bool setEnabled(bool enabled, QString* error) = 0;
};
