#include "editor/LongWords.h"

#include <algorithm>

namespace LongWords {

namespace {

bool breaksWords(QChar c)
{
    return c.isSpace();
}

// The longest word within [from, to), counting words cut at either end as
// far as they go inside the span only.
int longestWord(QStringView text, int from, int to)
{
    int longest = 0;
    int current = 0;
    for (int i = from; i < to; ++i) {
        current = breaksWords(text[i]) ? 0 : current + 1;
        longest = std::max(longest, current);
    }
    return longest;
}

} // namespace

bool meets(QStringView text, TextRange range, int limit)
{
    const int size = int(text.size());
    const int start = std::clamp(range.location, 0, size);
    const int end = std::clamp(range.end(), start, size);
    // A word of `limit` that touches the range lies within `limit` of it.
    const int from = std::max(0, start - limit);
    const int to = int(std::min<qsizetype>(size, qsizetype(end) + limit));
    return longestWord(text, from, to) >= limit;
}

bool contains(QStringView text, int limit)
{
    return longestWord(text, 0, int(text.size())) >= limit;
}

} // namespace LongWords
