#pragma once

#include <QObject>

// Our notes and pins stay above other windows, so an ordinary dialog would
// open beneath them: invisible, yet holding the keyboard. While one of these
// lives, every dialog and alert of the program (message boxes, file
// choosers, sheets, the password dialog) opens above all of them, raised
// and with the keyboard.
class DialogsInFront final : public QObject {
public:
    // Watches the whole application.
    explicit DialogsInFront(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
