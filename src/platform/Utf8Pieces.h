#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A UTF-8 text decoded piece by piece as its bytes come in, so that when the
// last piece arrives only that piece is left to decode. Each piece is cut
// at a character's start; a character split between two pieces waits for
// the rest of it. The result is what QString::fromUtf8() makes of all the
// bytes at once, invalid ones included.
class Utf8Pieces {
public:
    void add(QByteArrayView piece);
    // The whole text, ending with the bytes held back; empties the decoder.
    QString take();
    void clear()
    {
        m_text.clear();
        m_held.clear();
    }

private:
    QString m_text;
    // The start of a character whose remaining bytes have not come yet.
    QByteArray m_held;
};
