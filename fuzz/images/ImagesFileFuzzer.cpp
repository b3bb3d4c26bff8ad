// The "images.json" reader on arbitrary bytes: it must never crash, whatever
// it accepts names a file only through a UUID, and the writer's output of it
// reads back the same.
#include "images/FloatingImageRecord.h"
#include "notes/JsonCoding.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto records = FloatingImageRecord::decodeList(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!records) return 0;
    for (const FloatingImageRecord& record : *records) {
        const QString fileStem = JsonCoding::uuidText(record.id);
        if (fileStem.size() != 36 || fileStem.contains(QLatin1Char('/'))
            || fileStem.contains(QLatin1Char('.')))
            std::abort();
        if (!(record.naturalWidth > 0) || !(record.naturalHeight > 0) || !(record.opacity > 0)
            || record.opacity > 1 || !(record.frame.width() > 0) || !(record.frame.height() > 0)
            || !std::isfinite(record.naturalWidth) || !std::isfinite(record.naturalHeight))
            std::abort();
    }
    const auto written = FloatingImageRecord::decodeList(FloatingImageRecord::encodeList(*records));
    if (!written || !(*written == *records)) std::abort();
    return 0;
}
