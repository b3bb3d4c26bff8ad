/*
 * Builds a QFont from a descriptor: resolve() picks an installed family, then sets size, weight
 * and slant. Family choices that fail end at the desktop's general font. Nothing is cached here,
 * so each call asks the font database and the primary screen anew.
 */
#include "common/widgets/FontResolver.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include <array>

namespace {

QString firstInstalled(const QStringList& candidates, const QString& fallback)
{
    // The first match wins, so the candidates must be listed in order of preference.
    for (const QString& candidate : candidates) {
        if (FontResolver::isInstalled(candidate)) return candidate;
    }
    return fallback;
}

QString systemFamily()
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// Faces whose plain text is drawn in their light weight.
bool drawsRegularLight(const QString& family)
{
    return family == QLatin1String("Comic Neue");
}

} // namespace

bool FontResolver::isInstalled(const QString& family)
{
    // Case does not matter in this test, and family() then returns the name as the descriptor
    // spells it.
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QString FontResolver::family(const FontDescriptor& descriptor)
{
    using Design = FontDescriptor::Design;
    switch (descriptor.design) {
    case Design::System: return systemFamily();
    case Design::Monospaced: return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    case Design::Serif:
        return firstInstalled(
            { QStringLiteral("DejaVu Serif"), QStringLiteral("Noto Serif"),
                QStringLiteral("Liberation Serif"), QStringLiteral("Nimbus Roman") },
            systemFamily());
    case Design::Rounded:
        return firstInstalled(
            { QStringLiteral("Nunito"), QStringLiteral("Varela Round"),
                QStringLiteral("M PLUS Rounded 1c"), QStringLiteral("Comfortaa") },
            systemFamily());
    case Design::Named: return isInstalled(descriptor.family) ? descriptor.family : systemFamily();
    }
    // Reached only by a design value that none of the cases names.
    return systemFamily();
}

double FontResolver::qtPointSize(double points)
{
    // Qt turns points into pixels at the logical DPI of the screen; without
    // one it assumes the usual 96.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // At 96 DPI, 14 points become 14 * 72 / 96 = 10.5, which Qt turns back into 14 pixels. A DPI
    // of zero or less counts as 96, which also avoids a division by zero.
    return points * 72.0 / (dpi > 0 ? dpi : 96.0);
}

void FontResolver::setSize(QFont& font, double points)
{
    font.setPointSizeF(qtPointSize(points));
}

QFont FontResolver::resolve(const FontDescriptor& descriptor)
{
    const QString resolvedFamily = family(descriptor);
    QFont font(resolvedFamily);
    // QFont takes only sizes above zero, so a descriptor with zero or a negative size gets 14.
    setSize(font, descriptor.pointSize > 0 ? descriptor.pointSize : 14.0);
    // Bold comes first, so it also holds for a face whose plain text is light. The light case
    // tests the resolved family, not the requested one: a named face that is missing and fell back
    // to the system family gets Normal.
    if (descriptor.bold)
        font.setWeight(QFont::Bold);
    else if (descriptor.design == FontDescriptor::Design::Named
        && drawsRegularLight(resolvedFamily))
        font.setWeight(QFont::Light);
    else
        font.setWeight(QFont::Normal);
    font.setItalic(descriptor.italic);
    // The hint matters only when Qt has to substitute another font for the family; it then looks
    // for a fixed-width one.
    if (descriptor.design == FontDescriptor::Design::Monospaced)
        font.setStyleHint(QFont::Monospace);
    return font;
}
