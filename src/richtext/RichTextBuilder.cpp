/*
 * Forwards each piece to RichText's own append; build() moves the finished text out, so it can be
 * called only on an rvalue builder.
 */
#include "richtext/RichTextBuilder.h"

#include <utility>

void RichTextBuilder::append(QStringView text, const TextAttributes& attributes)
{
    m_result.append(text, attributes);
}

void RichTextBuilder::append(const QString& text, const TextAttributes& attributes)
{
    m_result.append(text, attributes);
}

void RichTextBuilder::append(const RichText& piece)
{
    m_result.append(piece);
}

RichText RichTextBuilder::build() &&
{
    return std::move(m_result);
}
