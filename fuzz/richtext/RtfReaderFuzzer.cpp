// The RTF reader on arbitrary bytes: it must never crash, and whatever it
// accepted must survive our writer and reader unchanged.
#include "richtext/rtf/RtfReader.h"
#include "richtext/rtf/RtfWriter.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto read
        = RtfReader::read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!read) return 0;
    const auto again = RtfReader::read(RtfWriter::write(*read, RtfWriter::Images::Embed));
    if (!again || !(*again == *read)) std::abort();
    return 0;
}
