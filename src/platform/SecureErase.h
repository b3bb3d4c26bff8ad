#pragma once

#include <QByteArray>

// Overwrites the bytes in a way the compiler keeps, then empties the array.
void secureErase(QByteArray& bytes);
