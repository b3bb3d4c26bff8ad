/*
 * Applies one operation per attribute to a set of optional fields, picked by Key or, in merge(),
 * to all of them in turn. The fields are listed by hand in each function, so a new attribute needs
 * a line in each, as well as in isEmpty() and operator==.
 */
#include "richtext/TextAttributes.h"

bool TextAttributes::has(Key key) const
{
    switch (key) {
    case Key::Font: return font.has_value();
    case Key::Foreground: return foreground.has_value();
    case Key::Background: return background.has_value();
    case Key::Strikethrough: return strikethrough.has_value();
    case Key::Underline: return underline.has_value();
    case Key::Kern: return kern.has_value();
    case Key::Paragraph: return paragraph.has_value();
    case Key::Link: return link.has_value();
    case Key::Attachment: return attachment.has_value();
    }
    return false;
}

void TextAttributes::merge(const TextAttributes& other)
{
    // An absent value in `other` means no change, so merging can overwrite an attribute but never
    // clear one. A strikethrough of 0 counts as present and does overwrite.
    if (other.font) font = other.font;
    if (other.foreground) foreground = other.foreground;
    if (other.background) background = other.background;
    if (other.strikethrough) strikethrough = other.strikethrough;
    if (other.underline) underline = other.underline;
    if (other.kern) kern = other.kern;
    if (other.paragraph) paragraph = other.paragraph;
    if (other.link) link = other.link;
    if (other.attachment) attachment = other.attachment;
}

void TextAttributes::remove(Key key)
{
    // Once the last attribute is reset, isEmpty() holds and RichText stores the run's set as a
    // null pointer.
    switch (key) {
    case Key::Font: font.reset(); break;
    case Key::Foreground: foreground.reset(); break;
    case Key::Background: background.reset(); break;
    case Key::Strikethrough: strikethrough.reset(); break;
    case Key::Underline: underline.reset(); break;
    case Key::Kern: kern.reset(); break;
    case Key::Paragraph: paragraph.reset(); break;
    case Key::Link: link.reset(); break;
    case Key::Attachment: attachment.reset(); break;
    }
}

bool TextAttributes::sameValue(const TextAttributes& other, Key key) const
{
    // Two absent values compare equal, and an absent one differs from any present one, so
    // underline 0 and no underline are different.
    switch (key) {
    case Key::Font: return font == other.font;
    case Key::Foreground: return foreground == other.foreground;
    case Key::Background: return background == other.background;
    case Key::Strikethrough: return strikethrough == other.strikethrough;
    case Key::Underline: return underline == other.underline;
    case Key::Kern: return kern == other.kern;
    case Key::Paragraph: return paragraph == other.paragraph;
    case Key::Link: return link == other.link;
    case Key::Attachment: return attachment == other.attachment;
    }
    return true;
}
