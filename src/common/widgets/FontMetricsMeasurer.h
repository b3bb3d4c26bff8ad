#pragma once

#include "common/TextMeasurer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QString>

// Widths from the real metrics of the resolved font. Needs a
// QGuiApplication; install it once the application exists.
class FontMetricsMeasurer final : public TextMeasurer {
public:
    double width(QStringView text, const FontDescriptor& font) const override;

private:
    const QFontMetricsF& metrics(const FontDescriptor& font) const;

    mutable QHash<QString, QFontMetricsF> m_metrics;
};
