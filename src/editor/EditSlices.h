#pragma once

#include <QStringView>

// Where a large edit is cut into the slices that go into the editor one
// event-loop turn at a time.
namespace EditSlices {

// The end of the slice of `text` that starts at `from` and holds about
// `length` characters at most: after the last line break in its second
// half, else where it splits neither a surrogate pair nor a CR LF pair.
// Always past `from` while `from` is inside the text.
[[nodiscard]] int sliceEnd(QStringView text, int from, int length);

} // namespace EditSlices
