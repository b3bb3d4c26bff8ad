/*
 * Measures text with the metrics of the resolved font, keeping one entry per distinct descriptor
 * so that the font is resolved only the first time.
 */
#include "common/widgets/FontMetricsMeasurer.h"

#include "common/widgets/FontResolver.h"

namespace {

QString keyOf(const FontDescriptor& font)
{
    // A field of the descriptor that changes the resolved font must be part of this key, or two
    // fonts would share one set of metrics.
    return QString::number(int(font.design)) + u'|' + font.family + u'|'
        + QString::number(font.pointSize) + u'|' + QString::number(int(font.bold))
        + QString::number(int(font.italic));
}

} // namespace

const QFontMetricsF& FontMetricsMeasurer::metrics(const FontDescriptor& font) const
{
    const QString key = keyOf(font);
    auto it = m_metrics.find(key);
    if (it == m_metrics.end())
        it = m_metrics.insert(key, QFontMetricsF(FontResolver::resolve(font)));
    // The reference points into the hash and a later insert may move the entry, so use it at once,
    // as width() does.
    return *it;
}

double FontMetricsMeasurer::width(QStringView text, const FontDescriptor& font) const
{
    return metrics(font).horizontalAdvance(text.toString());
}
