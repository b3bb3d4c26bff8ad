// The "notes.json" reader on arbitrary bytes: it must never crash, and what
// the writer makes of anything it accepted must read back the same.
#include "notes/SavedNotes.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto saved
        = SavedNotes::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!saved) return 0;
    const auto written = SavedNotes::decode(saved->encode());
    if (!written) std::abort();
    const auto again = SavedNotes::decode(written->encode());
    if (!again || !(*again == *written)) std::abort();
    return 0;
}
