#pragma once

#include "richtext/RichText.h"

#include <QByteArray>

#include <optional>

// Bounds that keep hostile input from exhausting the stack, memory or time.
// Input that exceeds one is not read at all.
struct RtfReadLimits {
    int maxGroupDepth = 100;
    qsizetype maxTextLength = 10'000'000; // UTF-16 code units
    qsizetype maxRuns = 100'000;
    qsizetype maxPictureBytes = 20 * 1024 * 1024;
    qsizetype maxTotalPictureBytes = 100 * 1024 * 1024;
    qsizetype maxTableEntries = 4096; // fonts, colours
};

// Reads RTF as other programs write it, and restores exactly what our own
// writer put into its marks (RtfMarks.h). Unknown control words and
// destinations are skipped; \'hh is read as code page 1252 whatever the
// declared code page; \uN honours \ucN. A document that is not RTF, is cut
// short (a group left open) or exceeds a limit gives nothing.
namespace RtfReader {

std::optional<RichText> read(const QByteArray& rtf, const RtfReadLimits& limits = {});

} // namespace RtfReader
