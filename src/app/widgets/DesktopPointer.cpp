/*
 * Turns the X server's pointer position into the shell's coordinates: at a primary ratio of 2,
 * root x 300 becomes 150 before fromQt() maps it.
 */
#include "app/widgets/DesktopPointer.h"

#include "app/ScreenSource.h"
#include "platform/X11Pointer.h"

#include <QGuiApplication>
#include <QScreen>

std::optional<PointerState> DesktopPointer::pointer() const
{
    const std::optional<X11Pointer::State> state = X11Pointer::query();
    if (!state) return std::nullopt;
    const QScreen* primary = QGuiApplication::primaryScreen();
    const double ratio = primary ? primary->devicePixelRatio() : 1.0;
    // fromQt() is given a rectangle, hence the zero size.
    const QRectF at(state->rootPosition / ratio, QSizeF(0, 0));
    return PointerState { m_screens.screens().fromQt(at).topLeft(), state->primaryButtonDown };
}
