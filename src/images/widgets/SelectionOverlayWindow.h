#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

class QScreen;
class SelectionView;

// A borderless window over one whole display, above everything and out of
// the window manager's hands (override-redirect). It never gets the focus
// the window manager's way, so the picker grabs the keyboard for it.
class SelectionOverlayWindow final : public QWidget {
    Q_OBJECT
public:
    // `backdrop`: a still of the display, when windows cannot be transparent.
    SelectionOverlayWindow(QScreen* screen, const QImage& backdrop);

    SelectionView& view() const { return *m_view; }
    // Takes the keyboard as soon as the server lets us (the window must be
    // viewable first).
    void grabKeyboardWhenShown();
    bool hasKeyboardGrab() const { return m_keyboardGrabbed; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tryKeyboardGrab();

    SelectionView* m_view;
    QTimer m_grabRetry;
    int m_grabAttempts = 0;
    bool m_wantsKeyboard = false;
    bool m_keyboardGrabbed = false;
};
