#pragma once

#include <QStringView>

// Where a large edit is cut into the slices that go into the editor one
// event-loop turn at a time.
namespace EditSlices {

// The end of the slice of `text` that starts at `from` and holds about
// `length` characters: after the last line break within `length`; when there
// is none, after the next one or at the text's end, so a paragraph goes in
// whole and is laid out once. Never between CR and LF.
[[nodiscard]] int sliceEnd(QStringView text, int from, int length);

} // namespace EditSlices
