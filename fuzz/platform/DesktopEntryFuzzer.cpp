#include "platform/DesktopEntries.h"

#include <cstddef>
#include <cstdint>

// Desktop files come from other packages and from the user's own folder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto entry = DesktopEntries::parse(QStringLiteral("fuzz.desktop"), bytes))
        DesktopEntries::match({ *entry }, { entry->name, entry->startupWmClass, entry->program });
    return 0;
}
