/*
 * Keeps a QTextDocument and a RichText copy of it, m_content, in step. Text goes in through
 * insert(), which makes Qt formats that also carry the exact attributes as custom properties;
 * read() rebuilds the text from those properties, not from the fonts and colours Qt draws with.
 * Each change the document reports reaches onContentsChange(), which updates m_content and then
 * emits edited. replace() can leave its text in m_inserted beforehand, so that the report need not
 * read it back. Block formats are derived for display only, and read() ignores them.
 */
#include "editor/widgets/RichTextDocument.h"

#include "common/Style.h"
#include "common/widgets/FontResolver.h"
#include "richtext/RichTextBuilder.h"

#include <QAbstractTextDocumentLayout>
#include <QCryptographicHash>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// One property per value, so hasProperty() can tell an attribute that is unset from one that is
// set to zero. charFormat() and insert() write them; attributes() and decode() read them back.
enum Property : int {
    FontDesign = QTextFormat::UserProperty + 0x5100,
    FontFamily,
    FontSize,
    FontBold,
    FontItalic,
    Foreground,
    Background,
    Strikethrough,
    Underline,
    Kern,
    Paragraph,
    Link,
    AttachmentPng,
    AttachmentWidth,
    AttachmentHeight,
    Terminator, // the break character of a block separator, when not LF
};

// Extra space below the last line of a checklist item.
constexpr double kChecklistSpacing = 6.0;
// The widest a hanging indent is drawn. An indent wider than the note
// leaves its wrapped lines no room: each would hold one character, and a
// long item would take minutes to lay out. Markers wider than this (a long
// number in a large font) wrap their lines under the marker instead.
constexpr double kWidestIndent = 160.0;

// These characters become block separators in the document. insert() and applyAttributes() both
// split at them, so a separator gets its format apart from the text around it.
bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2029);
}

// The direction of the first strong character of `text`, if it has one.
std::optional<Qt::LayoutDirection> directionOf(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // Digits, spaces and punctuation are not strong and are passed over: a number, a dot and
        // then a Hebrew letter give right to left.
        switch (QChar::direction(c)) {
        case QChar::DirL: return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL: return Qt::RightToLeft;
        default: break;
        }
    }
    return std::nullopt;
}

// The direction of the paragraph's first strong character, as Qt would find
// it for a block without one of its own. Stored in the block's format, so
// Qt does not scan the paragraph on every layout pass over the document.
Qt::LayoutDirection paragraphDirection(const QTextBlock& block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (const auto direction = directionOf(it.fragment().text())) return *direction;
    }
    return Qt::LeftToRight;
}

// The display format of a paragraph, from what decides it.
QTextBlockFormat displayFormat(const ParagraphStyle& style, bool checklist,
    bool insideLineBreakPair, Qt::LayoutDirection direction)
{
    QTextBlockFormat format;
    format.setLayoutDirection(direction);
    if (insideLineBreakPair) {
        // CR LF is one line break: the block between the two takes no room.
        format.setLineHeight(0, QTextBlockFormat::FixedHeight);
        // Returning here leaves out the indents and the spacing too; a bottom margin would give
        // the block height again.
        return format;
    }
    const double head = std::min(style.headIndent, kWidestIndent);
    const double firstLine = std::min(style.firstLineHeadIndent, kWidestIndent);
    // Qt counts the text indent from the left margin: a head of 24 and a first line of 4 become a
    // margin of 24 and an indent of -20. With 200 and 170 both are cut to 160, and no text indent
    // is set. Zeros stay unset, and since insert() and blockFormat() both build through this
    // function, an unchanged paragraph compares equal in refreshBlocks().
    if (head != 0) format.setLeftMargin(head);
    if (firstLine != head) format.setTextIndent(firstLine - head);
    const double below = style.paragraphSpacing + (checklist ? kChecklistSpacing : 0.0);
    if (below != 0) format.setBottomMargin(below);
    return format;
}

bool isCircle(QChar c)
{
    return c == QChar(0x25CB) || c == QChar(0x25CF);
}

// The order of the six entries must match decodeColor(). The flag in front keeps a named colour a
// name, so it can be resolved anew for another appearance.
QVariant encodeColor(const TextColor& color)
{
    return QVariantList { color.isNamed(), int(color.name()), color.red(), color.green(),
        color.blue(), color.alpha() };
}

TextColor decodeColor(const QVariant& value)
{
    const QVariantList parts = value.toList();
    // A value of any other shape decodes to a default colour rather than being read out of bounds.
    if (parts.size() != 6) return {};
    if (parts[0].toBool()) return TextColor::named(TextColor::Name(parts[1].toInt()));
    return TextColor::rgba(
        parts[2].toDouble(), parts[3].toDouble(), parts[4].toDouble(), parts[5].toDouble());
}

// Stores the indents as given, in the order decodeParagraph() expects. The cap on wide indents
// applies only in displayFormat(), so reading the text back returns the full values.
QVariant encodeParagraph(const ParagraphStyle& style)
{
    return QVariantList { style.headIndent, style.firstLineHeadIndent, style.paragraphSpacing };
}

ParagraphStyle decodeParagraph(const QVariant& value)
{
    const QVariantList parts = value.toList();
    if (parts.size() != 3) return {};
    return { parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble() };
}

} // namespace

RichTextDocument::RichTextDocument(QTextDocument* document, QObject* parent)
    : QObject(parent), m_document(document)
{
    // A document reports changes only once it has a layout.
    m_document->documentLayout();
    connect(m_document, &QTextDocument::contentsChange, this, &RichTextDocument::onContentsChange);
    // characterCount() includes the final separator that Qt keeps in every document, so an empty
    // document counts 1 and is read as length 0. The copy has to match from the start, because
    // onContentsChange() applies each report to it.
    m_content = read({ 0, m_document->characterCount() - 1 });
}

void RichTextDocument::setAppearance(Appearance appearance)
{
    if (appearance == m_appearance) return;
    m_appearance = appearance;
    // Colours are resolved when a format is made, so a new appearance needs all formats made
    // again. The text is passed as a copy because load() makes onContentsChange() rewrite
    // m_content while its argument is still in use.
    load(RichText(m_content));
}

void RichTextDocument::load(const RichText& text)
{
    // Turning undo off also clears the history, so undo cannot bring back pieces of the text that
    // was there before.
    m_document->setUndoRedoEnabled(false);
    // Stays set until endEditBlock() has returned, since that call delivers the change report and
    // listeners ask whether it comes from a load.
    m_loading = true;
    m_inserted.reset();
    m_formatCache.clear();
    QTextCursor cursor(m_document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // Removing everything leaves one block that can still have the old formats. Both are reset
    // here, before the new first paragraph goes into it.
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(charFormat(text.attributesAt(0)));
    insert(cursor, text);
    refreshEnds(cursor, { 0, text.length() });
    cursor.endEditBlock();
    m_loading = false;
    m_document->setUndoRedoEnabled(true);
}

void RichTextDocument::replace(
    QTextCursor& cursor, TextRange range, const RichText& replacement, Afterwards afterwards)
{
    // Both ends are clamped to length(): where that is 10, a range of 5 characters from 8 selects
    // 8 to 10. The start is noted before the removal, as the place where the replacement begins.
    cursor.setPosition(std::clamp(range.location, 0, length()));
    cursor.setPosition(std::clamp(range.end(), 0, length()), QTextCursor::KeepAnchor);
    const int start = cursor.selectionStart();
    cursor.removeSelectedText();
    // Qt makes a block of these rather than keep them, so they are read
    // back. Set before the insertion: without an edit block around it the
    // document reports each piece as it goes in, and a report takes it.
    const bool keptAsGiven = !replacement.text().contains(QChar(0xFDD0))
        && !replacement.text().contains(QChar(0xFDD1));
    // The caller vouches through `afterwards` that nothing else changes the text before the
    // report. In other cases the record is cleared, so an older one cannot be matched to this
    // change.
    if (afterwards == Afterwards::ChangesNothingElse && keptAsGiven && !replacement.isEmpty())
        m_inserted = Inserted { start, replacement };
    else
        m_inserted.reset();
    insert(cursor, replacement);
    refreshEnds(cursor, { start, replacement.length() });
}

void RichTextDocument::insert(QTextCursor& cursor, const RichText& text)
{
    const QStringView all = text.text();
    struct Piece {
        TextRange range;
        const TextAttributes* attributes;
    };
    // The pieces point at the attributes of the runs in `text`, so `text` must stay unchanged
    // until the insertion is done.
    std::vector<Piece> pieces;
    pieces.reserve(std::size_t(text.runCount()));
    text.forEachRun({ 0, text.length() }, [&](TextRange run, const TextAttributes& attributes) {
        pieces.push_back({ run, &attributes });
    });

    // A large paste switches among a few sets of attributes and paragraph
    // formats: each one's format is made once.
    constexpr std::size_t kRecent = 8;
    struct Known {
        const TextAttributes* attributes;
        QTextCharFormat format;
    };
    std::vector<Known> recent;
    // Looks from the newest entry back, comparing addresses before whole attribute sets. The
    // returned reference holds only until the next call, which may erase or move entries; the loop
    // below therefore copies the format.
    const auto formatOf = [&](const TextAttributes& attributes) -> const QTextCharFormat& {
        for (auto it = recent.rbegin(); it != recent.rend(); ++it) {
            if (it->attributes == &attributes || *it->attributes == attributes) return it->format;
        }
        if (recent.size() == kRecent) recent.erase(recent.begin());
        recent.push_back({ &attributes, charFormat(attributes) });
        return recent.back().format;
    };
    struct KnownBlock {
        ParagraphStyle style;
        bool checklist;
        bool insideLineBreakPair;
        Qt::LayoutDirection direction;
        QTextBlockFormat format;
    };
    std::vector<KnownBlock> recentBlocks;

    // A paragraph that ends inside `text` gets its display format as it
    // goes in, as blockFormat() would give it, so no second pass sets it;
    // the last one runs on into what follows and is left to the caller.
    // `piece` holds the break before the paragraph.
    const auto paragraphFormat = [&](int start, std::size_t piece) -> QTextBlockFormat {
        // Finds the break that ends this paragraph. When there is none, the paragraph runs on into
        // the text after the insertion, so the cursor's present block format is kept for
        // refreshEnds() to correct.
        int end = start;
        while (end < all.size() && !isBreak(all[end]))
            ++end;
        if (end == all.size()) return cursor.blockFormat();
        // Moves on to the piece that holds `start`: with pieces 0 to 5 and 5 to 9 and a start of
        // 5, the first ends too early and the second is taken. It cannot run off the end, because
        // a break was found at or after `start`.
        while (pieces[piece].range.end() <= start)
            ++piece;
        // The paragraph's first character, or its break when it is empty.
        const ParagraphStyle style = pieces[piece].attributes->paragraph.value_or(ParagraphStyle());
        // `start` follows a break, so it is at least 1 and the character before it can be read. As
        // in isMarkerLineStart(), a circle after U+2029 does not make a checklist item.
        const bool checklist
            = end > start && isCircle(all[start]) && all[start - 1] != QChar(0x2029);
        // In "a\r\nb" the paragraph after the CR starts and ends at 2, where the LF stands, so it
        // is the empty block inside the pair.
        const bool insideLineBreakPair
            = end == start && all[start - 1] == u'\r' && all[end] == u'\n';
        Qt::LayoutDirection direction = Qt::LeftToRight;
        // Searches piece by piece, much as paragraphDirection() goes by fragments, with each piece
        // cut to the paragraph.
        for (; piece < pieces.size() && pieces[piece].range.location < end; ++piece) {
            const int from = std::max(pieces[piece].range.location, start);
            const int to = std::min(pieces[piece].range.end(), end);
            if (const auto found = directionOf(all.mid(from, to - from))) {
                direction = *found;
                break;
            }
        }
        for (auto it = recentBlocks.rbegin(); it != recentBlocks.rend(); ++it) {
            if (it->style == style && it->checklist == checklist
                && it->insideLineBreakPair == insideLineBreakPair && it->direction == direction)
                return it->format;
        }
        if (recentBlocks.size() == kRecent) recentBlocks.erase(recentBlocks.begin());
        recentBlocks.push_back({ style, checklist, insideLineBreakPair, direction,
            displayFormat(style, checklist, insideLineBreakPair, direction) });
        return recentBlocks.back().format;
    };

    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const TextRange run = pieces[p].range;
        const QStringView characters = all.mid(run.location, run.length);
        const QTextCharFormat format = formatOf(*pieces[p].attributes);
        // A run goes in as one piece up to each break; the separator takes
        // the run's format, and a break other than LF keeps its character.
        qsizetype from = 0;
        // The extra round at the end flushes what follows the last break. For "ab\ncd", i = 2
        // inserts "ab" and a block and sets `from` to 3; i = 5 inserts "cd".
        for (qsizetype i = 0; i <= characters.size(); ++i) {
            if (i < characters.size() && !isBreak(characters[i])) continue;
            if (i > from) cursor.insertText(characters.mid(from, i - from).toString(), format);
            if (i < characters.size()) {
                // The new block begins just after the break, and its display format is worked out
                // from text that has not gone in yet. Qt keeps the separator's character format
                // with the block it opens, which is why the readers below look for a break in the
                // block after it.
                const QTextBlockFormat next = paragraphFormat(run.location + int(i) + 1, p);
                if (characters[i] == u'\n') {
                    cursor.insertBlock(next, format);
                } else {
                    QTextCharFormat separator = format;
                    separator.setProperty(Terminator, int(characters[i].unicode()));
                    cursor.insertBlock(next, separator);
                }
            }
            from = i + 1;
        }
    }
}

// The first and last paragraphs may have joined text that was already there, so their formats are
// worked out from the finished document. A range of length 0 refreshes the one block that holds
// it, and when both ends lie in the same block it is done once.
void RichTextDocument::refreshEnds(QTextCursor& cursor, TextRange range)
{
    // The paragraphs between were given their formats as they went in.
    refreshBlocks(cursor, { range.location, 0 });
    if (m_document->findBlock(range.location) != m_document->findBlock(range.end()))
        refreshBlocks(cursor, { range.end(), 0 });
}

void RichTextDocument::applyAttributes(QTextCursor& cursor, int position, const RichText& desired)
{
    // Format changes are reported as well, and a record left over would put the old attributes
    // into m_content.
    m_inserted.reset();
    const TextRange range { position, desired.length() };
    const RichText current = read(range);
    // The attributes were worked out for a certain text; if the document no longer holds it, their
    // positions mean nothing and no change is made.
    if (current.text() != desired.text()) return;
    for (const AttributeRun& want : desired.runs()) {
        for (const AttributeRun& have : current.runs(want.range)) {
            // Only stretches that differ are written, which spares the document needless layout
            // and undo entries.
            if (have.attributes == want.attributes) continue;
            // Runs are counted from the start of the range that was read: with `position` 100, a
            // run at 5 starts at 105 in the document.
            const int start = position + have.range.location;
            const QStringView characters
                = QStringView(current.text()).mid(have.range.location, have.range.length);
            // Separators keep their break character; they are set one by one.
            const QTextCharFormat format = charFormat(want.attributes);
            int from = 0;
            for (int i = 0; i <= int(characters.size()); ++i) {
                if (i < characters.size() && !isBreak(characters[i])) continue;
                if (i > from) {
                    cursor.setPosition(start + from);
                    cursor.setPosition(start + i, QTextCursor::KeepAnchor);
                    // Sets the whole format instead of merging it, so attributes missing from the
                    // desired text are taken away too.
                    cursor.setCharFormat(format);
                }
                if (i < characters.size()) {
                    QTextCharFormat separator = format;
                    if (characters[i] != u'\n')
                        separator.setProperty(Terminator, int(characters[i].unicode()));
                    cursor.setPosition(start + i);
                    cursor.setPosition(start + i + 1, QTextCursor::KeepAnchor);
                    cursor.setCharFormat(separator);
                }
                from = i + 1;
            }
        }
    }
    // The paragraph style is held in character formats, so the block formats can be derived only
    // after those are in place.
    refreshBlocks(cursor, range);
}

void RichTextDocument::refreshBlocks(QTextCursor& cursor, TextRange range)
{
    const int documentLength = m_document->characterCount() - 1;
    const int end = std::clamp(range.end(), 0, documentLength);
    QTextBlock block = m_document->findBlock(std::clamp(range.location, 0, documentLength));
    // Positions are counted along: asking a block for its own walks Qt's tree.
    int position = block.isValid() ? block.position() : 0;
    for (; block.isValid(); block = block.next()) {
        const QTextBlockFormat wanted = blockFormat(block, position);
        // A block whose format already fits is left untouched, so a pass that finds nothing to
        // correct makes no change.
        if (block.blockFormat() != wanted) {
            cursor.setPosition(position);
            cursor.setBlockFormat(wanted);
        }
        // The length of a block counts its separator, so position - 1 is where this block's
        // separator stands. For a block of length 4 at 0, a range ending at 3 stops here, while
        // one ending at 4 takes in the next block.
        position += block.length();
        if (position - 1 >= end) break;
    }
}

bool RichTextDocument::isMarkerLineStart(const QTextBlock& block)
{
    return isMarkerLineStart(block, block.position());
}

// A block's character format is that of the separator before it. No Terminator property there
// means LF; CR counts too, and U+2029 does not. The first block has no separator before it and is
// taken as a line start.
bool RichTextDocument::isMarkerLineStart(const QTextBlock& block, int position)
{
    if (position == 0) return true;
    const QTextCharFormat separator = block.charFormat();
    return !separator.hasProperty(Terminator) || separator.intProperty(Terminator) == u'\r';
}

bool RichTextDocument::isInsideLineBreakPair(const QTextBlock& block)
{
    return isInsideLineBreakPair(block, block.position());
}

bool RichTextDocument::isInsideLineBreakPair(const QTextBlock& block, int position)
{
    // A length of 1 is the separator alone, so the paragraph is empty. The break before it is in
    // its own format and the break after it in the next block's: CR first, then LF, which has no
    // Terminator property. The last block has no next one and cannot be inside a pair.
    if (block.length() != 1 || position == 0) return false;
    const QTextBlock next = block.next();
    return next.isValid() && block.charFormat().intProperty(Terminator) == u'\r'
        && !next.charFormat().hasProperty(Terminator);
}

QTextBlockFormat RichTextDocument::blockFormat(const QTextBlock& block) const
{
    return blockFormat(block, block.position());
}

QTextBlockFormat RichTextDocument::blockFormat(const QTextBlock& block, int position) const
{
    // The paragraph's attributes are those of its first character, or of
    // its separator when it is empty.
    const TextAttributes* first = nullptr;
    if (const QTextBlock::iterator begin = block.begin(); !begin.atEnd()) {
        first = &cachedFormat(begin.fragment()).attributes;
    } else if (const QTextBlock next = block.next(); next.isValid()) {
        // The separator that ends an empty paragraph is kept with the next block. An empty last
        // paragraph has neither text nor such a separator and gets the default style.
        first = &cachedFormat(next).attributes;
    }
    const ParagraphStyle style
        = first ? first->paragraph.value_or(ParagraphStyle()) : ParagraphStyle();

    // A circle counts at a line start: the document's start or after CR or LF.
    const bool checklist = block.length() > 1 && isCircle(m_document->characterAt(position))
        && isMarkerLineStart(block, position);
    return displayFormat(
        style, checklist, isInsideLineBreakPair(block, position), paragraphDirection(block));
}

QString RichTextDocument::imageResource(const ImageAttachment& attachment) const
{
    // The name is made from a hash of the PNG bytes, so attachments with the same bytes share one
    // resource, whatever their display sizes.
    const QString name = QStringLiteral("skylatch-image:")
        + QString::fromLatin1(
            QCryptographicHash::hash(attachment.png, QCryptographicHash::Sha1).toHex());
    const QUrl url(name);
    if (m_document->resource(QTextDocument::ImageResource, url).isNull()) {
        QImage image = QImage::fromData(attachment.png, "PNG");
        m_document->addResource(QTextDocument::ImageResource, url, image);
    }
    return name;
}

// Writes each attribute twice: as the Qt setting that draws it and as a custom property that
// attributes() reads back. The two can differ, as with a colour resolved for the present
// appearance.
QTextCharFormat RichTextDocument::charFormat(const TextAttributes& attributes) const
{
    QTextCharFormat format;
    // The image part comes first because assigning `image` replaces the whole format; anything set
    // earlier would be lost.
    if (attributes.attachment) {
        QTextImageFormat image;
        image.setName(imageResource(*attributes.attachment));
        image.setWidth(attributes.attachment->displaySize.width());
        image.setHeight(attributes.attachment->displaySize.height());
        image.setProperty(AttachmentPng, attributes.attachment->png);
        image.setProperty(AttachmentWidth, attributes.attachment->displaySize.width());
        image.setProperty(AttachmentHeight, attributes.attachment->displaySize.height());
        format = image;
    }
    const FontDescriptor font = attributes.font.value_or(defaultNoteFont());
    format.setFont(FontResolver::resolve(font), QTextCharFormat::FontPropertiesAll);
    // Text without a font is drawn in the default note font, but the properties are left out, so
    // it reads back as having none.
    if (attributes.font) {
        format.setProperty(FontDesign, int(font.design));
        format.setProperty(FontFamily, font.family);
        format.setProperty(FontSize, font.pointSize);
        format.setProperty(FontBold, font.bold);
        format.setProperty(FontItalic, font.italic);
    }
    if (attributes.foreground) {
        format.setProperty(Foreground, encodeColor(*attributes.foreground));
        format.setForeground(attributes.foreground->resolved(m_appearance));
    }
    if (attributes.background) {
        format.setProperty(Background, encodeColor(*attributes.background));
        format.setBackground(attributes.background->resolved(m_appearance));
    }
    // A stored value of 0 draws no line yet still reads back as set, which is not the same as an
    // absent attribute. The underline works the same way.
    if (attributes.strikethrough) {
        format.setProperty(Strikethrough, *attributes.strikethrough);
        format.setFontStrikeOut(*attributes.strikethrough != 0);
    }
    if (attributes.underline) {
        format.setProperty(Underline, *attributes.underline);
        format.setFontUnderline(*attributes.underline != 0);
    }
    if (attributes.kern) {
        format.setProperty(Kern, *attributes.kern);
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(*attributes.kern);
    }
    if (attributes.paragraph) format.setProperty(Paragraph, encodeParagraph(*attributes.paragraph));
    if (attributes.link) {
        format.setProperty(Link, *attributes.link);
        format.setAnchor(true);
        format.setAnchorHref(*attributes.link);
    }
    return format;
}

TextAttributes RichTextDocument::attributes(const QTextFormat& format)
{
    TextAttributes result;
    // FontDesign stands for the whole font, since charFormat() writes its five properties
    // together. AttachmentPng does the same for the attachment and its size.
    if (format.hasProperty(FontDesign)) {
        FontDescriptor font;
        font.design = FontDescriptor::Design(format.intProperty(FontDesign));
        font.family = format.stringProperty(FontFamily);
        font.pointSize = format.doubleProperty(FontSize);
        font.bold = format.boolProperty(FontBold);
        font.italic = format.boolProperty(FontItalic);
        result.font = font;
    }
    if (format.hasProperty(Foreground))
        result.foreground = decodeColor(format.property(Foreground));
    if (format.hasProperty(Background))
        result.background = decodeColor(format.property(Background));
    if (format.hasProperty(Strikethrough)) result.strikethrough = format.intProperty(Strikethrough);
    if (format.hasProperty(Underline)) result.underline = format.intProperty(Underline);
    if (format.hasProperty(Kern)) result.kern = format.doubleProperty(Kern);
    if (format.hasProperty(Paragraph))
        result.paragraph = decodeParagraph(format.property(Paragraph));
    if (format.hasProperty(Link)) result.link = format.stringProperty(Link);
    if (format.hasProperty(AttachmentPng)) {
        result.attachment = ImageAttachment { format.property(AttachmentPng).toByteArray(),
            QSizeF(
                format.doubleProperty(AttachmentWidth), format.doubleProperty(AttachmentHeight)) };
    }
    return result;
}

// Equal formats share an index within a document, so fragments that look alike are decoded once,
// on first use.
const RichTextDocument::CachedFormat& RichTextDocument::cachedFormat(
    const QTextFragment& fragment) const
{
    std::unique_ptr<const CachedFormat>& cached = cacheSlot(fragment.charFormatIndex());
    if (!cached) cached = std::make_unique<const CachedFormat>(decode(fragment.charFormat()));
    return *cached;
}

const RichTextDocument::CachedFormat& RichTextDocument::cachedFormat(const QTextBlock& block) const
{
    std::unique_ptr<const CachedFormat>& cached = cacheSlot(block.charFormatIndex());
    if (!cached) cached = std::make_unique<const CachedFormat>(decode(block.charFormat()));
    return *cached;
}

std::unique_ptr<const RichTextDocument::CachedFormat>& RichTextDocument::cacheSlot(int index) const
{
    // Slot 0 takes negative indexes and the others move up by one: index 4 uses slot 5 and needs a
    // vector of 6. Growing the vector moves only the pointers, so references to decoded formats
    // stay good until the cache is cleared, but a reference to a slot does not outlast the next
    // growth.
    const std::size_t slot = index < 0 ? 0 : std::size_t(index) + 1;
    if (slot >= m_formatCache.size()) m_formatCache.resize(slot + 1);
    return m_formatCache[slot];
}

RichTextDocument::CachedFormat RichTextDocument::decode(const QTextCharFormat& format)
{
    return { attributes(format),
        format.hasProperty(Terminator) ? QChar(format.intProperty(Terminator)) : QChar(u'\n') };
}

RichText RichTextDocument::read(TextRange range) const
{
    const int documentLength = m_document->characterCount() - 1;
    const int start = std::clamp(range.location, 0, documentLength);
    // The end is kept at or after the start, so a range beyond the document reads as empty text.
    const int end = std::clamp(range.end(), start, documentLength);
    RichTextBuilder builder;
    QTextBlock block = m_document->findBlock(start);
    // Positions are counted along: asking a block or fragment for its own
    // walks Qt's tree.
    int blockPosition = block.isValid() ? block.position() : 0;
    for (; block.isValid() && blockPosition < end; block = block.next()) {
        int position = blockPosition;
        for (auto it = block.begin(); !it.atEnd() && position < end; ++it) {
            const QTextFragment fragment = it.fragment();
            const int length = fragment.length();
            const int from = std::max(position, start);
            const int to = std::min(position + length, end);
            if (from < to) {
                const QString text = fragment.text();
                builder.append(QStringView(text).mid(from - position, to - from),
                    cachedFormat(fragment).attributes);
            }
            position += length;
        }
        // The break ending this block takes its attributes and character from the next block. For
        // "ab\ncd", reading 3 characters from 1 gives "b", the LF at 2 and then "c". The last
        // block's separator is Qt's own and is not part of the text.
        const int separator = blockPosition + block.length() - 1;
        const QTextBlock next = block.next();
        if (next.isValid() && separator >= start && separator < end) {
            const CachedFormat& format = cachedFormat(next);
            builder.append(QStringView(&format.terminator, 1), format.attributes);
        }
        blockPosition = separator + 1;
    }
    return std::move(builder).build();
}

void RichTextDocument::onContentsChange(int position, int removed, int added)
{
    const int documentLength = m_document->characterCount() - 1;
    // Qt's counts can include the final separator. Position and removal are held to the old copy
    // and the addition to the new document: 6 removed and 9 added at 0, with 5 characters before
    // and 8 now, become 5 and 8.
    position = std::clamp(position, 0, m_content.length());
    removed = std::clamp(removed, 0, m_content.length() - position);
    added = std::clamp(added, 0, documentLength - position);
    RichText now;
    // Taking the record empties it at once, so it serves one report at most, even when a listener
    // edits again from the signal below.
    const std::optional<Inserted> inserted = std::exchange(m_inserted, std::nullopt);
    if (inserted && inserted->position >= position
        && inserted->position + inserted->text.length() <= position + added) {
        const int after = inserted->position + inserted->text.length();
        if (inserted->position == position && after == position + added) {
            now = inserted->text;
        } else {
            // The report reaches beyond the inserted text, so only the margins are read. With 9
            // characters added at 10 and an insertion of 5 at 12, that means 2 from 10 and 2 from
            // 17.
            RichTextBuilder builder;
            builder.append(read({ position, inserted->position - position }));
            builder.append(inserted->text);
            builder.append(read({ after, position + added - after }));
            now = std::move(builder).build();
        }
    } else {
        now = read({ position, added });
    }
    // Equal counts with equal text mean that only formats changed. The comparison needs the old
    // characters, so it must come before m_content is replaced.
    const bool charactersEdited
        = removed != added || QStringView(m_content.text()).mid(position, removed) != now.text();
    m_content.replace({ position, removed }, now);
    if (m_content.length() != documentLength) {
        // A change reported in a shape we did not expect: start afresh.
        m_content = read({ 0, documentLength });
        Q_EMIT edited({ 0, documentLength }, 0, true);
        return;
    }
    // Sent last, so a listener finds m_content up to date. The range counts in the new text, and
    // the second value is the change in length.
    Q_EMIT edited({ position, added }, added - removed, charactersEdited);
}
