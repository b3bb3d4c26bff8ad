#pragma once

#include "richtext/NoteFontStyle.h"
#include "richtext/RichText.h"
#include "richtext/RichTextBuilder.h"

#include <QString>

#include <optional>

// Markdown turned into note text a number of lines at a time, so a long
// text can be converted over several event-loop turns. However it is cut,
// the pieces join into what one conversion of the whole text gives.
class MarkdownImport {
public:
    // With `normalizeFor`, the result is also normalized for that style
    // (see normalizeNoteText), a piece at a time.
    explicit MarkdownImport(
        const QString& markdown, std::optional<NoteFontStyle> normalizeFor = std::nullopt);

    // Converts the whole lines that start within the next `length`
    // characters of the Markdown; at least one line.
    void convertNext(qsizetype length);
    [[nodiscard]] bool isDone() const { return m_done; }
    // The note text of everything converted so far: all of it once done.
    [[nodiscard]] RichText takeResult() &&;

private:
    QString m_source;
    qsizetype m_position = 0;
    bool m_inCode = false;
    bool m_done = false;
    std::optional<NoteFontStyle> m_normalizeFor;
    TextAttributes m_plain;
    TextAttributes m_code;
    RichTextBuilder m_result;
};
