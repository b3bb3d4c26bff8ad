#pragma once

#include "common/FontDescriptor.h"

#include <QFont>
#include <QString>

// Turns a font descriptor into a QFont of the installed fonts. Designs map
// to the font database's families: system and monospaced to the desktop's
// general and fixed fonts, serif and rounded to the first installed family of
// a short preference list (else the system face). A named face that is not
// installed falls back to the system face of the same weight. The handwriting
// face "Comic Neue" draws regular text in its Light weight and bold text in
// its Bold weight. Every font of the program is sized here.
class FontResolver {
public:
    static QFont resolve(const FontDescriptor& descriptor);
    // The family a descriptor resolves to.
    static QString family(const FontDescriptor& descriptor);
    static bool isInstalled(const QString& family);
    // Sizes `font` so `points` of ours are that many device-independent
    // pixels, the unit window geometry uses too.
    static void setSize(QFont& font, double points);
    // Qt's point size (1/72 in at the screen's logical DPI) for `points`.
    static double qtPointSize(double points);
};
