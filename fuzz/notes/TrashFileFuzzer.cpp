// The "trash.json" reader on arbitrary bytes: it must never crash, and what
// the writer makes of anything it accepted must read back the same.
#include "notes/TrashStore.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto items
        = TrashStore::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!items) return 0;
    const auto written = TrashStore::decode(TrashStore::encode(*items));
    if (!written) std::abort();
    const auto again = TrashStore::decode(TrashStore::encode(*written));
    if (!again || !(*again == *written)) std::abort();
    for (const TrashedNote& item : *written)
        (void)item.title();
    return 0;
}
