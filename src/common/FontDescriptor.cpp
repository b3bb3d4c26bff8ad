/*
 * Builds font descriptions as plain values: the three factories start without italic, and each
 * with… method changes one field in a copy, so calls can be chained and the original stays as it
 * was.
 */
#include "common/FontDescriptor.h"

FontDescriptor FontDescriptor::system(double size, bool bold)
{
    // Family stays empty, as only named faces use it.
    return { Design::System, {}, size, bold, false };
}

FontDescriptor FontDescriptor::monospaced(double size, bool bold)
{
    return { Design::Monospaced, {}, size, bold, false };
}

FontDescriptor FontDescriptor::named(const QString& family, double size, bool bold)
{
    return { Design::Named, family, size, bold, false };
}

FontDescriptor FontDescriptor::withSize(double size) const
{
    FontDescriptor copy = *this;
    copy.pointSize = size;
    return copy;
}

FontDescriptor FontDescriptor::withBold(bool on) const
{
    FontDescriptor copy = *this;
    copy.bold = on;
    return copy;
}

FontDescriptor FontDescriptor::withItalic(bool on) const
{
    FontDescriptor copy = *this;
    copy.italic = on;
    return copy;
}
