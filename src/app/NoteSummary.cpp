/*
 * Moves two indexes inward over the custom title and falls back only when nothing is left between
 * them.
 */
#include "app/NoteSummary.h"

#include <QCoreApplication>

QString summaryTitle(const QString& customTitle, bool lockedShut, const QString& automaticTitle)
{
    // Only spaces and tabs are trimmed; a line break is kept.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype start = 0;
    qsizetype end = customTitle.size();
    while (start < end && blank(customTitle[start]))
        ++start;
    while (end > start && blank(customTitle[end - 1]))
        --end;
    // Two spaces, "a b" and a tab give 2 and 5, so "a b".
    if (end > start) return customTitle.mid(start, end - start);
    if (lockedShut) return QCoreApplication::translate("NoteSummary", "Locked Note");
    return automaticTitle;
}
