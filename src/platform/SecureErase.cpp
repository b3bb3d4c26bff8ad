#include "platform/SecureErase.h"

#include <cstring>

void secureErase(QByteArray& bytes)
{
    if (!bytes.isEmpty()) {
        // data() detaches, so a shared copy elsewhere is not the one wiped:
        // callers keep a password in one array only.
        explicit_bzero(bytes.data(), std::size_t(bytes.size()));
    }
    bytes.clear();
}
