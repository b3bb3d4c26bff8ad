#include "richtext/markdown/MarkdownImport.h"

#include "common/Style.h"
#include "richtext/NoteText.h"
#include "richtext/TextStyles.h"
#include "richtext/markdown/MarkdownFormatting.h"

#include <algorithm>

MarkdownImport::MarkdownImport(const QString& markdown, std::optional<NoteFontStyle> normalizeFor)
    : m_source(markdown),
      m_normalizeFor(normalizeFor),
      m_plain(plainAttributes()),
      m_code(codeAttributes(defaultNoteFont().pointSize))
{
    m_source.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void MarkdownImport::convertNext(qsizetype length)
{
    if (m_done) return;
    // Lines go into one builder, which shares the few sets of attributes
    // they use, and are list-styled together.
    RichTextBuilder piece;
    const qsizetype limit = m_position + std::clamp<qsizetype>(length, 1, m_source.size() + 1);
    while (!m_done && m_position < limit) {
        const qsizetype end = m_source.indexOf(u'\n', m_position);
        const bool last = end < 0;
        const QString line = m_source.mid(m_position, (last ? m_source.size() : end) - m_position);
        const QStringView separator = last ? u"" : u"\n";
        if (last)
            m_done = true;
        else
            m_position = end + 1;
        if (MarkdownFormatting::isFenceLine(line)) {
            m_inCode = !m_inCode;
        } else if (m_inCode) {
            piece.append(line, m_code);
            piece.append(separator, m_code);
        } else {
            MarkdownFormatting::appendLine(piece, line, m_plain);
            piece.append(separator, m_plain);
        }
    }
    // A piece ends after a line break, so its paragraphs are whole and are
    // styled as they would be in the whole text.
    RichText text = std::move(piece).build();
    // Normalizing styles the lists too.
    if (m_normalizeFor)
        text = normalizeNoteText(text, *m_normalizeFor);
    else
        restyleListParagraphs(text, { 0, text.length() });
    m_result.append(text);
}

RichText MarkdownImport::takeResult() &&
{
    return std::move(m_result).build();
}
