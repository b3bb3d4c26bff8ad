#include "editor/EditSlices.h"

#include <algorithm>

namespace EditSlices {

namespace {

bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2029);
}

// Whether a cut before `index` keeps pairs of `text` together.
bool canCutAt(QStringView text, qsizetype index)
{
    if (index <= 0 || index >= text.size()) return true;
    if (text[index - 1].isHighSurrogate() && text[index].isLowSurrogate()) return false;
    return !(text[index - 1] == u'\r' && text[index] == u'\n');
}

} // namespace

int sliceEnd(QStringView text, int from, int length)
{
    const qsizetype size = text.size();
    if (from >= size) return int(size);
    const qsizetype limit = from + std::max(length, 2);
    if (limit >= size) return int(size);
    // Whole paragraphs go in together where they are short enough.
    for (qsizetype end = limit; end > from + (limit - from) / 2; --end) {
        if (isBreak(text[end - 1]) && canCutAt(text, end)) return int(end);
    }
    qsizetype end = limit;
    if (!canCutAt(text, end)) --end;
    return int(end);
}

} // namespace EditSlices
