#pragma once

#include <cstddef>

// Large buffers each on a mapping of their own, whatever was freed before.
// The C library would otherwise, once a large block was freed (a clipboard
// read, a document), keep later ones of that size on its heap, where growing
// one copies it whole: a note's text and the editor's document double their
// buffers now and then, and a 20 MB copy inside one event-loop turn holds
// the window up. A mapping grows by moving its pages.
constexpr std::size_t kLargeAllocation = std::size_t(4) << 20;

// Buffers of `threshold` bytes or more go on their own mapping from now on.
// False where the C library does not offer that.
[[nodiscard]] bool mapLargeAllocationsApart(std::size_t threshold = kLargeAllocation);
