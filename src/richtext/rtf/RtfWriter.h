#pragma once

#include "richtext/RichText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <optional>
#include <vector>

// Writes note text as RTF 1.x that other programs open with the same text
// and styling. What plain RTF rounds or cannot say (named colours, font
// designs, fractional sizes, CR and U+2029 breaks, absent attributes) also
// goes into the ignorable groups of RtfMarks.h, so our reader gets back
// exactly what was written.
//
// Breaks: LF is \par, U+2028 is \line, TAB is \tab; CR, CR LF and U+2029
// are \par preceded by a break mark naming the characters.
class RtfWriter {
public:
    enum class Images {
        Omit, // U+FFFC stays a plain character
        Embed, // each image attachment becomes a \pict\pngblip picture
    };

    static QByteArray write(const RichText& text, Images images);

private:
    struct FontKey {
        FontDescriptor::Design design;
        QString family;
        friend bool operator==(const FontKey&, const FontKey&) = default;
    };

    explicit RtfWriter(Images images);

    void writeBody(const RichText& text);
    void writeLinkStart(const QString& link);
    void writeParagraph(const std::optional<ParagraphStyle>& paragraph);
    void writeCharacterFormat(const TextAttributes& attributes);
    void writeRunText(QStringView text, const TextAttributes& attributes);
    void writePicture(const ImageAttachment& image);
    void writeBreakMark(QStringView characters);
    void writeMark(const char* name, const QByteArray& content);
    QByteArray header() const;

    int fontIndex(const FontDescriptor& font);
    int colorIndex(const TextColor& color);

    void word(const char* name);
    void word(const char* name, long long parameter);
    void literal(char c);
    void raw(QByteArrayView text);
    void bytes(const char* data, qsizetype size);
    enum class Semicolons { Literal, Escaped };
    // Escaped text for plain runs, names and field instructions.
    void escapedText(QStringView text, Semicolons semicolons = Semicolons::Literal);
    void unicode(char16_t unit);

    Images m_images;
    QByteArray m_body;
    bool m_needsDelimiter = false;
    std::optional<ParagraphStyle> m_paragraph;
    std::vector<FontKey> m_fonts;
    std::vector<TextColor> m_colors;
};
