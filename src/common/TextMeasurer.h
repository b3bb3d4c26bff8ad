#pragma once

#include "common/FontDescriptor.h"

#include <QStringView>

// Measures the advance width of one line of text in a font. The program
// installs a measurer backed by real font metrics; logic code without a
// display falls back to an estimate, and tests install exact fakes.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual double width(QStringView text, const FontDescriptor& font) const = 0;

    static const TextMeasurer& current();
    // Installs `measurer` (not owned; nullptr restores the estimate).
    static void install(const TextMeasurer* measurer);
};

// Average-advance estimate used when no font system is available.
class EstimatingTextMeasurer final : public TextMeasurer {
public:
    double width(QStringView text, const FontDescriptor& font) const override;
};
