#pragma once

#include "common/Appearance.h"

#include <QColor>
#include <QString>

// A text colour: one of the named adaptive colours, resolved at draw time
// by the appearance, or an explicit sRGB colour with opacity.
class TextColor {
public:
    enum class Name { Ink, DoneInk, CodeBackground };

    TextColor() = default; // explicit opaque black
    static TextColor named(Name name);
    static TextColor rgba(double red, double green, double blue, double alpha = 1.0);
    static TextColor fromQColor(const QColor& color);

    bool isNamed() const { return m_named; }
    Name name() const { return m_name; }
    // The registered name ("SkylatchInk", ...); empty for explicit colours.
    QString registeredName() const;
    static bool nameFromRegistered(const QString& registered, Name* name);

    // Components of an explicit colour (0...1); named colours report the
    // values of their light form.
    double red() const { return m_red; }
    double green() const { return m_green; }
    double blue() const { return m_blue; }
    double alpha() const { return m_alpha; }

    QColor resolved(Appearance appearance) const;

    friend bool operator==(const TextColor&, const TextColor&) = default;

private:
    bool m_named = false;
    Name m_name = Name::Ink;
    double m_red = 0.0;
    double m_green = 0.0;
    double m_blue = 0.0;
    double m_alpha = 1.0;
};
