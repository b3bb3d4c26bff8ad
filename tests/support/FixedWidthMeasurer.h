#pragma once

#include "common/TextMeasurer.h"

// Exact widths for tests: every UTF-16 unit is `perPoint` times the font
// size wide. Installed for its lifetime.
class FixedWidthMeasurer final : public TextMeasurer {
public:
    explicit FixedWidthMeasurer(double perPoint = 0.5) : m_perPoint(perPoint) { install(this); }
    ~FixedWidthMeasurer() override { install(nullptr); }
    FixedWidthMeasurer(const FixedWidthMeasurer&) = delete;
    FixedWidthMeasurer& operator=(const FixedWidthMeasurer&) = delete;

    double width(QStringView text, const FontDescriptor& font) const override
    {
        return double(text.size()) * m_perPoint * font.pointSize;
    }

private:
    double m_perPoint;
};
