/*
 * Finds the end of one slice by searching back from the wanted length for a paragraph break, then
 * forward when there is none.
 */
#include "editor/EditSlices.h"

#include <algorithm>

namespace EditSlices {

namespace {

bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2029);
}

// Whether a cut before `index` keeps a CR LF pair together.
bool canCutAt(QStringView text, qsizetype index)
{
    if (index <= 0 || index >= text.size()) return true;
    return !(text[index - 1] == u'\r' && text[index] == u'\n');
}

} // namespace

int sliceEnd(QStringView text, int from, int length)
{
    const qsizetype size = text.size();
    // At least one character, so a length of 0 still advances; the sum is made in qsizetype so
    // that it cannot overflow an int.
    const qsizetype limit = qsizetype(from) + std::max(length, 1);
    if (from >= size || limit >= size) return int(size);
    const auto endsParagraph
        = [text](qsizetype end) { return isBreak(text[end - 1]) && canCutAt(text, end); };
    // In "ab\ncd\nef", from 0 with length 4 gives 3; from 3 with length 2 finds no break back from
    // 5 and goes on to 6.
    for (qsizetype end = limit; end > from; --end) {
        if (endsParagraph(end)) return int(end);
    }
    for (qsizetype end = limit + 1; end < size; ++end) {
        if (endsParagraph(end)) return int(end);
    }
    return int(size);
}

} // namespace EditSlices
