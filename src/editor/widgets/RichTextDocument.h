#pragma once

#include "common/Appearance.h"
#include "richtext/RichText.h"

#include <QObject>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <memory>
#include <optional>
#include <vector>

class QTextBlock;
class QTextFragment;
class QTextDocument;

// The one bridge between our rich text and a QTextDocument.
//
// Every attribute of a run is stored as a user property of the character's
// QTextCharFormat, so the document gives back exactly what it was given; the
// Qt display properties (QFont, brushes, anchors, images, block margins) are
// derived from them and never read back.
//
// Positions: every UTF-16 unit is one document position. Each paragraph
// break (LF, CR or U+2029) is one block break, so CR LF is two breaks with an
// empty block between, laid out with no height so the pair shows as one
// break; the break character is kept on the separator so it comes back
// unchanged. U+2028 and U+0085 stay inside their block. A break
// typed into the document takes the format, and so the character, of the
// text before it.
//
// `content()` mirrors the document at all times, kept up to date from the
// document's change notifications by converting only the changed range.
class RichTextDocument final : public QObject {
    Q_OBJECT

public:
    explicit RichTextDocument(QTextDocument* document, QObject* parent = nullptr);

    QTextDocument* document() const { return m_document; }
    const RichText& content() const { return m_content; }
    int length() const { return m_content.length(); }

    // Named colours resolve by the appearance; changing it reloads the text,
    // which clears undo.
    Appearance appearance() const { return m_appearance; }
    void setAppearance(Appearance appearance);

    // Replaces the whole document outside the undo history, and clears it.
    void load(const RichText& text);
    bool isLoading() const { return m_loading; }

    // Whether the caller changes the document in other ways before its edit
    // block ends. When it does not, the mirror takes the replacement as it
    // is rather than reading it back.
    enum class Afterwards { MayChangeMore, ChangesNothingElse };
    // Edits through `cursor`, inside the caller's edit block.
    void replace(QTextCursor& cursor, TextRange range, const RichText& replacement,
        Afterwards afterwards = Afterwards::MayChangeMore);
    // Gives the characters from `position` the attributes of `desired` (same
    // characters), touching only the runs and blocks that differ.
    void applyAttributes(QTextCursor& cursor, int position, const RichText& desired);
    // Brings the display formats of the blocks `range` touches up to date
    // (indents, spacing below checklist items,
    // text direction); touches only those that differ.
    void refreshBlocks(QTextCursor& cursor, TextRange range);

    // Converts straight from the document.
    RichText read(TextRange range) const;

    QTextCharFormat charFormat(const TextAttributes& attributes) const;
    static TextAttributes attributes(const QTextFormat& format);
    // Whether `block` begins a line in the sense of the line-start markers:
    // the document's start, or after a CR or LF break (not U+2029).
    static bool isMarkerLineStart(const QTextBlock& block);
    // The same for a block whose position the caller knows.
    static bool isMarkerLineStart(const QTextBlock& block, int position);
    // Whether `block` is the empty one between the CR and the LF of a pair.
    static bool isInsideLineBreakPair(const QTextBlock& block);
    static bool isInsideLineBreakPair(const QTextBlock& block, int position);
    // The display format `block` should have.
    QTextBlockFormat blockFormat(const QTextBlock& block) const;
    QTextBlockFormat blockFormat(const QTextBlock& block, int position) const;

Q_SIGNALS:
    // After every change of the document: the changed range as it is now,
    // the change in length, and whether characters (not only attributes)
    // changed.
    void edited(TextRange range, int changeInLength, bool charactersEdited);

private:
    void onContentsChange(int position, int removed, int added);
    // What a character format stands for: its attributes and, on a block
    // separator, the break character.
    struct CachedFormat {
        TextAttributes attributes;
        QChar terminator;
    };
    // By format index, so each format is decoded once.
    const CachedFormat& cachedFormat(const QTextFragment& fragment) const;
    // The format of the separator before `block`.
    const CachedFormat& cachedFormat(const QTextBlock& block) const;
    // Where the format with `index` is kept once decoded.
    std::unique_ptr<const CachedFormat>& cacheSlot(int index) const;
    static CachedFormat decode(const QTextCharFormat& format);
    void insert(QTextCursor& cursor, const RichText& text);
    // refreshBlocks() for the first and last paragraph `range` touches, after
    // insert() gave those between their formats.
    void refreshEnds(QTextCursor& cursor, TextRange range);
    QString imageResource(const ImageAttachment& attachment) const;

    QTextDocument* m_document;
    RichText m_content;
    Appearance m_appearance = Appearance::Light;
    bool m_loading = false;
    // By format index, after a slot for an invalid one (-1): a document
    // holds a few dozen formats, and a hash's first allocation alone would
    // take room for 48 decoded ones.
    mutable std::vector<std::unique_ptr<const CachedFormat>> m_formatCache;
    // What the last replace() put in, until the document reports the change:
    // the mirror takes it as it is rather than reading it back.
    struct Inserted {
        int position;
        RichText text;
    };
    std::optional<Inserted> m_inserted;
};
