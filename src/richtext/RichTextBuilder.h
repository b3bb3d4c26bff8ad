#pragma once

#include "richtext/RichText.h"

#include <QString>
#include <QStringView>

// Builds rich text piece by piece in linear time: each piece is appended to
// one text whose runs only ever merge at the seam.
class RichTextBuilder {
public:
    void append(QStringView text, const TextAttributes& attributes);
    void append(const QString& text, const TextAttributes& attributes);
    void append(const RichText& piece);
    void reserveRuns(int count) { m_result.reserveRuns(count); }

    RichText build() &&;

private:
    RichText m_result;
};
