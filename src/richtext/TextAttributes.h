#pragma once

#include "common/FontDescriptor.h"
#include "common/TextColor.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <optional>

struct ParagraphStyle {
    double headIndent = 0.0; // second and later wrapped lines
    double firstLineHeadIndent = 0.0;
    double paragraphSpacing = 0.0; // space after the paragraph

    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

// An image shown inline: its PNG bytes and the size it is drawn at, in points.
struct ImageAttachment {
    QByteArray png;
    QSizeF displaySize;

    friend bool operator==(const ImageAttachment&, const ImageAttachment&) = default;
};

// The attributes one run of rich text carries; an absent value means the
// attribute is not set on the run.
struct TextAttributes {
    enum class Key {
        Font,
        Foreground,
        Background,
        Strikethrough,
        Underline,
        Kern,
        Paragraph,
        Link,
        Attachment,
    };

    std::optional<FontDescriptor> font;
    std::optional<TextColor> foreground;
    std::optional<TextColor> background;
    std::optional<int> strikethrough; // 1 = single line
    std::optional<int> underline;
    std::optional<double> kern; // points after the character
    std::optional<ParagraphStyle> paragraph;
    std::optional<QString> link;
    std::optional<ImageAttachment> attachment;

    bool isEmpty() const
    {
        return !font && !foreground && !background && !strikethrough && !underline && !kern
            && !paragraph && !link && !attachment;
    }
    bool has(Key key) const;
    // Sets every attribute `other` has, keeping the rest.
    void merge(const TextAttributes& other);
    void remove(Key key);
    // Equal in the one attribute `key`.
    bool sameValue(const TextAttributes& other, Key key) const;

    // Cheap fields first: runs are compared on every edit and most unequal
    // neighbours differ in one of them.
    friend bool operator==(const TextAttributes& a, const TextAttributes& b)
    {
        return a.strikethrough == b.strikethrough && a.underline == b.underline && a.kern == b.kern
            && a.foreground == b.foreground && a.background == b.background
            && a.paragraph == b.paragraph && a.font == b.font && a.link == b.link
            && a.attachment == b.attachment;
    }
};
