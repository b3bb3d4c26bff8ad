/*
 * Parses RTF bytes into rich text in a single pass. Braces push and pop a stack of groups, control
 * words change the top group's state or its destination, and the destination decides where
 * characters go: page text, a table, a field instruction, a picture or one of our own marks. Body
 * text gathers in m_pending and is flushed with the attributes in force before these change, which
 * yields a list of segments that build joins at the end. Going over a limit sets m_failed and the
 * whole read gives nothing, while unknown words are ignored.
 */
#include "richtext/rtf/RtfReader.h"

#include "richtext/rtf/RtfMarks.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QSizeF>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Marks, field instructions and font names that outgrow these bounds are cut off without failing
// the read.
constexpr qsizetype kMaxMarkBytes = 1024 * 1024;
constexpr qsizetype kMaxInstructionLength = 64 * 1024;
constexpr qsizetype kMaxFontNameLength = 256;
constexpr int kMaxImageSide = 32768;
// Parameters stop here instead of overflowing, and the bound also fits an int, which the later
// casts rely on.
constexpr long long kMaxParameter = 1'000'000'000;

// Code page 1252 at 0x80...0x9F; the rest of the page is Latin-1.
constexpr std::array<char16_t, 32> kCp1252High { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026,
    0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018,
    0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D,
    0x017E, 0x0178 };

// Only 0x80 to 0x9F need the table: 0x80 becomes U+20AC, while 0xE9 stays U+00E9.
char16_t fromCp1252(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : char16_t(byte);
}

// Gives -1 for a character that is no hex digit; callers test for it before combining two digits.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::optional<double> finiteNumber(const QByteArray& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> integer(const QByteArray& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The target of a HYPERLINK field instruction: its first argument, with
// field-code quoting undone and a \l anchor appended as a fragment.
std::optional<QString> hyperlinkTarget(const QString& instruction)
{
    const QString text = instruction.trimmed();
    const QLatin1String keyword("HYPERLINK");
    if (!text.startsWith(keyword, Qt::CaseInsensitive)) return std::nullopt;
    qsizetype at = keyword.size();
    // The keyword has to be a whole word, so "HYPERLINKS x" is refused.
    if (at < text.size() && !text[at].isSpace()) return std::nullopt;
    // Reads one argument and moves past it. Inside quotes a backslash makes the next character
    // literal. A missing closing quote takes the rest of the text and can leave the position one
    // past the end, which the "at < size" tests allow for.
    const auto argument = [&]() {
        QString value;
        if (at < text.size() && text[at] == u'"') {
            for (++at; at < text.size() && text[at] != u'"'; ++at) {
                if (text[at] == u'\\' && at + 1 < text.size()) ++at;
                value += text[at];
            }
            ++at;
        } else {
            while (at < text.size() && !text[at].isSpace())
                value += text[at++];
        }
        return value;
    };
    std::optional<QString> target;
    std::optional<QString> anchor;
    while (at < text.size()) {
        if (text[at].isSpace()) {
            ++at;
            continue;
        }
        if (text[at] == u'\\' && at + 1 < text.size()) {
            // Switches o, t and m carry an argument of their own. It is read and dropped;
            // otherwise it would be taken for the target. Other switches are treated as having
            // none.
            const QChar option = text[at + 1].toLower();
            at += 2;
            while (at < text.size() && text[at].isSpace())
                ++at;
            if (option == u'l')
                anchor = argument();
            else if (option == u'o' || option == u't' || option == u'm')
                argument();
            continue;
        }
        const QString value = argument();
        // The first argument wins; later ones are ignored.
        if (!target) target = value;
    }
    QString result = target.value_or(QString());
    // An anchor alone is enough: HYPERLINK \l "top" gives "#top".
    if (anchor) result += u'#' + *anchor;
    if (result.isEmpty()) return std::nullopt;
    return result;
}

// Where the characters of a group go. Nested groups start with their parent's destination, apart
// from those that openGroup turns into Skip.
enum class Destination {
    Body,
    Skip,
    FontTable,
    ColorTable,
    ExpandedColorTable,
    FieldInstruction,
    Picture,
    Mark,
};
enum class Mark { None, FontDesign, ColorTable, Run, Paragraph, Break, ImageSize };
enum class PictureType { Unknown, Png, Jpeg };

// The defaults are what \plain returns to: the document's default font at 24 half-points, which is
// 12 pt. The exact values live here too, so \plain and the end of the group drop them along with
// the rest.
struct CharacterState {
    int font = -1; // the document's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    int foreground = 0;
    int background = 0;
    bool strike = false;
    bool underline = false;
    long long expandTwips = 0;
    // Exact values from our own run mark.
    bool noFont = false;
    std::optional<double> exactSize;
    std::optional<int> exactStrike;
    std::optional<int> exactUnderline;
    std::optional<double> exactKern;
};

// Measures are in twips, twenty to a point. When exact is set, attributes uses it in place of the
// three numbers.
struct ParagraphState {
    long long left = 0;
    long long first = 0;
    long long after = 0;
    std::optional<ParagraphStyle> exact;
};

struct Picture {
    PictureType type = PictureType::Unknown;
    long long goalWidth = 0;
    long long goalHeight = 0;
    long long scaleX = 100;
    long long scaleY = 100;
    QByteArray data;
    // First digit of a hex pair still waiting for its second, or -1 when there is none; a pair may
    // be split by line breaks in the input.
    int highNibble = -1;
};

// A new group begins as a copy of its parent, so formatting is inherited inward, and popping the
// group restores the outer formatting without further work.
struct Group {
    Destination destination = Destination::Body;
    Mark mark = Mark::None;
    CharacterState character;
    ParagraphState paragraph;
    int unicodeSkip = 1;
    std::optional<QString> link;
    bool ignorable = false;
    bool isField = false;
    QString fieldInstruction;
    // Stack index of the field group that collects the instruction. Nested groups inherit it, so
    // an instruction split over several groups still gathers in one place.
    int fieldOwner = -1;
    QByteArray markText;
    QString pendingBreak;
    // Set on the parent when an image size mark closes and handed to the next group opened there,
    // which is expected to hold the picture.
    std::optional<QSizeF> pendingImageSize;
    Picture picture;
};

struct FontEntry {
    QString name;
    std::optional<FontDescriptor::Design> design;
    bool monospaced = false;
};

// Covers the text from start to the next segment's start, or to the end of the text for the last
// one.
struct Segment {
    qsizetype start;
    TextAttributes attributes;
};

enum class Word {
    Unknown,
    U,
    Uc,
    Deff,
    Bin,
    // destinations
    FontTable,
    ColorTable,
    ExpandedColorTable,
    Skipped, // a destination whose content is not text of the page
    Field,
    FieldInstruction,
    FieldResult,
    Picture,
    ShapePicture,
    OwnMark,
    // body
    Break,
    Symbol,
    Plain,
    Pard,
    Font,
    FontSize,
    Bold,
    Italic,
    Foreground,
    Background,
    Strike,
    Underline,
    UnderlineNone,
    Expand,
    ExpandTwips,
    LeftIndent,
    FirstIndent,
    SpaceAfter,
    // font table
    Modern,
    Pitch,
    // colour table
    Red,
    Green,
    Blue,
    // expanded colour table
    GrayColorSpace,
    RgbColorSpace,
    ColorComponent,
    // pictures
    Png,
    Jpeg,
    GoalWidth,
    GoalHeight,
    ScaleX,
    ScaleY,
};

struct WordInfo {
    Word word = Word::Unknown;
    char16_t symbol = 0;
    Mark mark = Mark::None;
};

// One lookup per control word; documents hold thousands of them.
WordInfo lookUp(std::string_view word)
{
    // The keys are views of string literals and of the constants in RtfMarks, which last as long
    // as the program; a key made from a temporary string would dangle.
    static const std::unordered_map<std::string_view, WordInfo> words = [] {
        std::unordered_map<std::string_view, WordInfo> table {
            { "u", { Word::U } },
            { "uc", { Word::Uc } },
            { "deff", { Word::Deff } },
            { "bin", { Word::Bin } },
            { "fonttbl", { Word::FontTable } },
            { "colortbl", { Word::ColorTable } },
            { "expandedcolortbl", { Word::ExpandedColorTable } },
            { "field", { Word::Field } },
            { "fldinst", { Word::FieldInstruction } },
            { "fldrslt", { Word::FieldResult } },
            { "pict", { Word::Picture } },
            { "shppict", { Word::ShapePicture } },
            { "par", { Word::Break } },
            { "sect", { Word::Break } },
            { "page", { Word::Break } },
            { "row", { Word::Break } },
            { "plain", { Word::Plain } },
            { "pard", { Word::Pard } },
            { "f", { Word::Font } },
            { "fs", { Word::FontSize } },
            { "b", { Word::Bold } },
            { "i", { Word::Italic } },
            { "cf", { Word::Foreground } },
            { "cb", { Word::Background } },
            { "highlight", { Word::Background } },
            { "chcbpat", { Word::Background } },
            { "strike", { Word::Strike } },
            { "striked", { Word::Strike } },
            { "ulnone", { Word::UnderlineNone } },
            { "expnd", { Word::Expand } },
            { "expndtw", { Word::ExpandTwips } },
            { "li", { Word::LeftIndent } },
            { "fi", { Word::FirstIndent } },
            { "sa", { Word::SpaceAfter } },
            { "fmodern", { Word::Modern } },
            { "fprq", { Word::Pitch } },
            { "red", { Word::Red } },
            { "green", { Word::Green } },
            { "blue", { Word::Blue } },
            { "csgray", { Word::GrayColorSpace } },
            { "csgenericgray", { Word::GrayColorSpace } },
            { "cssrgb", { Word::RgbColorSpace } },
            { "csgenericrgb", { Word::RgbColorSpace } },
            { "csdisplayp3", { Word::RgbColorSpace } },
            { "c", { Word::ColorComponent } },
            { "pngblip", { Word::Png } },
            { "jpegblip", { Word::Jpeg } },
            { "picwgoal", { Word::GoalWidth } },
            { "pichgoal", { Word::GoalHeight } },
            { "picscalex", { Word::ScaleX } },
            { "picscaley", { Word::ScaleY } },
        };
        for (const char* underline : { "ul", "uld", "uldash", "uldashd", "uldashdd", "uldb",
                 "ulhwave", "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
                 "ulthldash", "ululdbwave", "ulw", "ulwave" })
            table[underline] = { Word::Underline };
        const std::pair<const char*, char16_t> symbols[] {
            { "tab", u'\t' },
            { "cell", u'\t' },
            { "line", RtfMarks::kLineSeparator },
            { "emdash", 0x2014 },
            { "endash", 0x2013 },
            { "emspace", 0x2003 },
            { "enspace", 0x2002 },
            { "qmspace", 0x2005 },
            { "bullet", 0x2022 },
            { "lquote", 0x2018 },
            { "rquote", 0x2019 },
            { "ldblquote", 0x201C },
            { "rdblquote", 0x201D },
            { "zwj", 0x200D },
            { "zwnj", 0x200C },
            { "ltrmark", 0x200E },
            { "rtlmark", 0x200F },
        };
        for (const auto& [name, symbol] : symbols)
            table[name] = { Word::Symbol, symbol };
        for (const char* skipped :
            { "info", "stylesheet", "header", "headerl", "headerr", "headerf", "footer", "footerl",
                "footerr", "footerf", "footnote", "annotation", "object", "shp", "nonshppict", "pn",
                "pnseclvl", "xe", "tc", "txe", "rxe", "listtable", "listoverridetable", "revtbl",
                "rsidtbl", "filetbl", "themedata", "colorschememapping", "datastore",
                "latentstyles", "docvar", "template", "userprops", "comment", "atnid", "atnauthor",
                "atndate", "private", "pgdsctbl", "fldtype", "background", "upr" })
            table[skipped] = { Word::Skipped };
        const std::pair<const char*, Mark> marks[] {
            { RtfMarks::kFontDesign, Mark::FontDesign },
            { RtfMarks::kColorTable, Mark::ColorTable },
            { RtfMarks::kRun, Mark::Run },
            { RtfMarks::kParagraph, Mark::Paragraph },
            { RtfMarks::kBreak, Mark::Break },
            { RtfMarks::kImageSize, Mark::ImageSize },
        };
        for (const auto& [name, mark] : marks)
            table[name] = { Word::OwnMark, 0, mark };
        return table;
    }();
    const auto found = words.find(word);
    // A word not in the table comes back as Unknown. It changes nothing by itself, but after \* it
    // makes the group be skipped.
    return found == words.end() ? WordInfo() : found->second;
}

// Destinations after \* that we read instead of skipping.
bool isReadIgnorable(Word word)
{
    return word == Word::FieldInstruction || word == Word::ShapePicture || word == Word::OwnMark
        || word == Word::ExpandedColorTable;
}

class Parser {
public:
    Parser(const QByteArray& input, const RtfReadLimits& limits) : m_in(input), m_limits(limits) { }

    std::optional<RichText> run();

private:
    Group& top() { return m_stack.back(); }
    // Only records the failure. The caller has to return by itself, and run stops before its next
    // step.
    void fail() { m_failed = true; }

    void openGroup();
    void closeGroup();
    void controlSequence();
    void controlWord(const WordInfo& info, bool hasParameter, long long parameter);
    bool destinationWord(const WordInfo& info);
    void bodyWord(const WordInfo& info, bool hasParameter, long long parameter);
    void fontTableWord(Word word, long long parameter);
    void pictureWord(Word word, bool hasParameter, long long parameter);
    void skipBinary(long long count);
    // A character of the document: `terminator` is true for a literal ';'
    // from the input, which ends font and colour table entries.
    void character(char16_t c, bool terminator);
    void pictureByte(char c);
    // The plain bytes of body text from the one before m_at on, in one go.
    void bodyText();
    void breakCharacter();

    void commitFont();
    void applyMark(const Group& mark, Group& parent);
    void finishPicture(const Group& picture);

    void flushText();
    void appendText(const QString& text, const TextAttributes& attributes);
    TextAttributes attributes(const Group& group) const;
    FontDescriptor font(const CharacterState& state) const;
    std::optional<TextColor> color(int index) const;
    RichText build() const;

    // Both are references, so the input and the limits must outlive the parser.
    const QByteArray& m_in;
    const RtfReadLimits& m_limits;
    qsizetype m_at = 0;
    bool m_failed = false;
    std::vector<Group> m_stack;
    int m_skip = 0; // fallback characters still to skip after \uN

    int m_defaultFont = 0;
    std::map<int, FontEntry> m_fonts;
    int m_fontNumber = -1; // the font-table entry being read
    FontEntry m_fontEntry;
    // An entry without a value stands for the automatic colour. It still takes a place, since \cf
    // and \cb refer to entries by position.
    std::vector<std::optional<std::array<int, 3>>> m_colors;
    // -1 means the component was not given, which tells an empty entry from an explicit black.
    std::array<int, 3> m_colorComponents { -1, -1, -1 };
    std::vector<std::optional<TextColor>> m_exactColors;
    // Opacity of each colour-table entry, where the expanded table gives one.
    std::vector<std::optional<double>> m_colorAlphas;
    bool m_expandedGray = false;
    std::vector<long long> m_expandedComponents;
    qsizetype m_pictureBytes = 0;

    // Body text whose attributes are not fixed yet. It takes on those of the top group when
    // flushed, so flushText has to run before the formatting or the stack changes.
    QString m_pending;
    QString m_text;
    std::vector<Segment> m_segments;
};

std::optional<RichText> Parser::run()
{
    while (m_at < m_in.size()
        && (m_in[m_at] == ' ' || m_in[m_at] == '\t' || m_in[m_at] == '\r' || m_in[m_at] == '\n'))
        ++m_at;
    if (!m_in.mid(m_at, 5).startsWith("{\\rtf")) return std::nullopt;
    // openGroup keeps the depth within the limit, so the stack is not reallocated while parsing.
    m_stack.reserve(std::size_t(m_limits.maxGroupDepth) + 1);
    bool closed = false;
    while (m_at < m_in.size() && !m_failed && !closed) {
        const char c = m_in[m_at];
        switch (c) {
        case '{':
            ++m_at;
            // The waiting text belongs to the outer group and must be flushed before the new one
            // becomes the top.
            flushText();
            openGroup();
            break;
        case '}':
            ++m_at;
            flushText();
            closeGroup();
            // The brace that matches the first one ends the document; whatever follows is not
            // read.
            closed = m_stack.empty();
            break;
        case '\\': controlSequence(); break;
        // Raw line breaks only wrap the source. They are not text and do not count as fallback
        // characters.
        case '\r':
        case '\n':
        case '\0': ++m_at; break;
        default:
            ++m_at;
            if (m_skip > 0) {
                --m_skip;
                break;
            }
            if (top().destination == Destination::Picture)
                pictureByte(c);
            else if (top().destination == Destination::Body)
                bodyText();
            else
                character(fromCp1252(static_cast<unsigned char>(c)), c == ';');
            break;
        }
    }
    // Input that ends before the outer group is closed counts as unreadable, even if some text was
    // found.
    if (m_failed || !closed) return std::nullopt;
    return build();
}

void Parser::openGroup()
{
    m_skip = 0;
    if (int(m_stack.size()) >= m_limits.maxGroupDepth) {
        fail();
        return;
    }
    if (m_stack.empty()) {
        m_stack.emplace_back();
        return;
    }
    Group child = top();
    // The child has already copied the size; clearing it here keeps a later sibling picture from
    // using it as well.
    top().pendingImageSize.reset();
    child.ignorable = false;
    child.isField = false;
    child.fieldInstruction.clear();
    child.markText.clear();
    child.pendingBreak.clear();
    child.picture = Picture();
    // Only text and our own marks are read inside these.
    if (child.destination == Destination::Picture || child.destination == Destination::Mark
        || child.destination == Destination::ColorTable
        || child.destination == Destination::ExpandedColorTable)
        child.destination = Destination::Skip;
    child.mark = Mark::None;
    m_stack.push_back(std::move(child));
}

void Parser::closeGroup()
{
    m_skip = 0;
    if (m_stack.empty()) return;
    const Group& closing = top();
    // The last entry of a font table may lack its ';' and is stored now. After a ';' the number is
    // -1 and nothing is stored twice.
    if (closing.destination == Destination::FontTable && m_fontNumber >= 0) commitFont();
    // Runs before the pop, because the picture takes the character and paragraph formatting of its
    // own group.
    if (closing.destination == Destination::Picture) finishPicture(closing);
    // A mark describes what surrounds it, so its values go to the group around it; an outermost
    // group has none.
    if (closing.destination == Destination::Mark && m_stack.size() >= 2)
        applyMark(closing, m_stack[m_stack.size() - 2]);
    m_stack.pop_back();
}

void Parser::controlSequence()
{
    ++m_at; // the backslash
    if (m_at >= m_in.size()) return;
    const char first = m_in[m_at];
    if (!isLetter(first)) {
        ++m_at;
        // An escaped symbol uses up one fallback character. \* is exempt, since it announces a
        // destination and stands for no text.
        if (m_skip > 0 && first != '*') {
            // \'hh counts as one fallback character, with its two digits.
            if (first == '\'') m_at = std::min(m_at + 2, m_in.size());
            --m_skip;
            return;
        }
        switch (first) {
        case '\'': {
            if (m_at + 1 >= m_in.size()) return;
            const int high = hexValue(m_in[m_at]);
            const int low = hexValue(m_in[m_at + 1]);
            m_at += 2;
            // If either digit is not hex, both are consumed and nothing is added.
            if (high >= 0 && low >= 0) {
                const auto byte = static_cast<unsigned char>(high * 16 + low);
                if (top().destination == Destination::Picture) return;
                // Passed as no terminator, so an escaped semicolon (\'3b) can be part of a font
                // name instead of ending the entry.
                character(fromCp1252(byte), false);
            }
            return;
        }
        case '\\':
        case '{':
        case '}': character(char16_t(first), false); return;
        case '~': character(0x00A0, false); return;
        case '-': character(0x00AD, false); return;
        case '_': character(0x2011, false); return;
        case '*': top().ignorable = true; return;
        // A backslash right before a raw line break is another way to write \par.
        case '\r':
        case '\n':
            flushText();
            controlWord(lookUp("par"), false, 0);
            return;
        default: return;
        }
    }

    const qsizetype start = m_at;
    while (m_at < m_in.size() && isLetter(m_in[m_at]))
        ++m_at;
    const std::string_view word(m_in.constData() + start, std::size_t(m_at - start));
    bool negative = false;
    // A "-" belongs to the word only when a digit follows; in "\b-x" it stays in the text as a
    // hyphen.
    if (m_at + 1 < m_in.size() && m_in[m_at] == '-' && isDigit(m_in[m_at + 1])) {
        negative = true;
        ++m_at;
    }
    bool hasParameter = false;
    long long parameter = 0;
    while (m_at < m_in.size() && isDigit(m_in[m_at])) {
        hasParameter = true;
        parameter = std::min(parameter * 10 + (m_in[m_at] - '0'), kMaxParameter);
        ++m_at;
    }
    if (negative) parameter = -parameter;
    // One space ends the control word and is part of it; a second space would be text.
    if (m_at < m_in.size() && m_in[m_at] == ' ') ++m_at;

    // A whole control word counts as one fallback character. The data of \bin has to be jumped
    // over even then, as its raw bytes may look like braces or backslashes.
    if (m_skip > 0) {
        --m_skip;
        if (lookUp(word).word == Word::Bin) skipBinary(parameter);
        return;
    }
    controlWord(lookUp(word), hasParameter, parameter);
}

void Parser::controlWord(const WordInfo& info, bool hasParameter, long long parameter)
{
    Group& group = top();
    // This is the first word after \*. If it names nothing we read, the entire group is skipped,
    // which is what \* asks for.
    if (group.ignorable) {
        group.ignorable = false;
        if (!isReadIgnorable(info.word)) {
            flushText();
            group.destination = Destination::Skip;
            return;
        }
    }
    // Even in skipped groups \bin must be honoured, or its raw bytes would upset the brace
    // matching.
    if (group.destination == Destination::Skip) {
        if (info.word == Word::Bin) skipBinary(parameter);
        return;
    }
    if (info.word == Word::U) {
        // RTF writes code units above 32767 as negative numbers: -3844 becomes 61692, which is
        // U+F0FC. A character outside the basic plane arrives as two such words, one per
        // surrogate.
        const auto unit = char16_t(parameter < 0 ? parameter + 65536 : parameter);
        character(unit, false);
        m_skip = group.unicodeSkip;
        return;
    }
    if (info.word == Word::Uc) {
        // Kept per group, so the count is inherited by nested groups and restored when this one
        // closes.
        group.unicodeSkip = int(std::clamp(parameter, 0LL, 16LL));
        return;
    }
    flushText();
    if (destinationWord(info)) return;
    if (info.word == Word::Deff) {
        m_defaultFont = int(parameter);
        return;
    }
    switch (group.destination) {
    case Destination::Body: bodyWord(info, hasParameter, parameter); break;
    case Destination::FontTable: fontTableWord(info.word, parameter); break;
    case Destination::ColorTable: {
        const int value = int(std::clamp(parameter, 0LL, 255LL));
        if (info.word == Word::Red)
            m_colorComponents[0] = value;
        else if (info.word == Word::Green)
            m_colorComponents[1] = value;
        else if (info.word == Word::Blue)
            m_colorComponents[2] = value;
        break;
    }
    case Destination::ExpandedColorTable:
        // A colour space word starts the entry afresh, dropping components read so far, and
        // decides which component is the opacity.
        if (info.word == Word::GrayColorSpace || info.word == Word::RgbColorSpace) {
            m_expandedGray = info.word == Word::GrayColorSpace;
            m_expandedComponents.clear();
        } else if (info.word == Word::ColorComponent && m_expandedComponents.size() < 8) {
            m_expandedComponents.push_back(parameter);
        }
        break;
    case Destination::Picture: pictureWord(info.word, hasParameter, parameter); break;
    case Destination::FieldInstruction:
    case Destination::Mark:
    case Destination::Skip:
        if (info.word == Word::Bin) skipBinary(parameter);
        break;
    }
}

// Handles the words that change what a group is for and returns whether the word was used up. On
// false, controlWord goes on to interpret it for the current destination.
bool Parser::destinationWord(const WordInfo& info)
{
    Group& group = top();
    switch (info.word) {
    case Word::OwnMark:
        group.destination = Destination::Mark;
        group.mark = info.mark;
        return true;
    case Word::FontTable: group.destination = Destination::FontTable; return true;
    case Word::ColorTable: group.destination = Destination::ColorTable; return true;
    case Word::ExpandedColorTable:
        group.destination = Destination::ExpandedColorTable;
        m_colorAlphas.clear();
        m_expandedComponents.clear();
        return true;
    case Word::Skipped: group.destination = Destination::Skip; return true;
    case Word::Field:
        if (group.destination == Destination::Body) group.isField = true;
        return true;
    case Word::FieldInstruction:
        // Skip unless an enclosing field is found, so a stray instruction does not turn into
        // visible text.
        group.destination = Destination::Skip;
        // Starts at the parent, one below the top, and takes the innermost field, so nested fields
        // keep their instructions apart.
        for (int i = int(m_stack.size()) - 2; i >= 0; --i) {
            if (m_stack[std::size_t(i)].isField) {
                group.destination = Destination::FieldInstruction;
                group.fieldOwner = i;
                break;
            }
        }
        return true;
    case Word::FieldResult:
        // The link is worked out here, so the instruction has to come before the result. It is set
        // on this group, inherited by the groups inside, and ends when the group closes.
        if (group.destination != Destination::Body) return true;
        for (int i = int(m_stack.size()) - 2; i >= 0; --i) {
            if (m_stack[std::size_t(i)].isField) {
                if (std::optional<QString> target
                    = hyperlinkTarget(m_stack[std::size_t(i)].fieldInstruction))
                    group.link = std::move(target);
                break;
            }
        }
        return true;
    case Word::Picture:
        // Pictures are read only where body text is; one inside another destination is skipped.
        group.destination
            = group.destination == Destination::Body ? Destination::Picture : Destination::Skip;
        group.picture = Picture();
        return true;
    case Word::ShapePicture:
        // Holds the picture Word means; its \nonshppict twin is skipped.
        return true;
    default: return false;
    }
}

void Parser::bodyWord(const WordInfo& info, bool hasParameter, long long parameter)
{
    Group& group = top();
    CharacterState& c = group.character;
    // Toggles are on without a parameter or with a non-zero one: \b and \b1 switch bold on, \b0
    // switches it off.
    const bool on = !hasParameter || parameter != 0;
    // Negative numbers become 0, which as a colour index means no colour.
    const int index = int(std::clamp(parameter, 0LL, kMaxParameter));
    switch (info.word) {
    case Word::Break: breakCharacter(); break;
    case Word::Symbol: character(info.symbol, false); break;
    case Word::Plain: c = CharacterState(); break;
    case Word::Pard: group.paragraph = ParagraphState(); break;
    case Word::Font: c.font = index; break;
    // A missing, zero or negative size falls back to 24 half-points, or 12 pt.
    case Word::FontSize: c.halfPoints = parameter > 0 ? int(parameter) : 24; break;
    case Word::Bold: c.bold = on; break;
    case Word::Italic: c.italic = on; break;
    case Word::Foreground: c.foreground = index; break;
    case Word::Background: c.background = index; break;
    case Word::Strike: c.strike = on; break;
    case Word::Underline: c.underline = on; break;
    case Word::UnderlineNone: c.underline = false; break;
    // \expnd counts quarter points and a quarter point is 5 twips, so \expnd4 is stored as 20
    // twips, one point.
    case Word::Expand: c.expandTwips = parameter * 5; break;
    case Word::ExpandTwips: c.expandTwips = parameter; break;
    case Word::LeftIndent: group.paragraph.left = parameter; break;
    case Word::FirstIndent: group.paragraph.first = parameter; break;
    case Word::SpaceAfter: group.paragraph.after = parameter; break;
    case Word::Bin: skipBinary(parameter); break;
    default: break;
    }
}

void Parser::fontTableWord(Word word, long long parameter)
{
    if (word == Word::Font) {
        // A new \f also ends the entry before it, for tables that leave out the ';'.
        if (m_fontNumber >= 0) commitFont();
        m_fontNumber = int(std::clamp(parameter, 0LL, kMaxParameter));
        m_fontEntry = FontEntry();
    } else if (word == Word::Modern) {
        m_fontEntry.monospaced = true;
    } else if (word == Word::Pitch) {
        // Pitch 1 means fixed width; the other values say nothing about the design.
        if (parameter == 1) m_fontEntry.monospaced = true;
    } else if (word == Word::Bin) {
        skipBinary(parameter);
    }
}

void Parser::pictureWord(Word word, bool hasParameter, long long parameter)
{
    Picture& picture = top().picture;
    switch (word) {
    case Word::Png: picture.type = PictureType::Png; break;
    case Word::Jpeg: picture.type = PictureType::Jpeg; break;
    case Word::GoalWidth: picture.goalWidth = parameter; break;
    case Word::GoalHeight: picture.goalHeight = parameter; break;
    case Word::ScaleX:
        // Without a number the word would set the scale to 0; the default of 100 percent is kept
        // instead.
        if (hasParameter) picture.scaleX = parameter;
        break;
    case Word::ScaleY:
        if (hasParameter) picture.scaleY = parameter;
        break;
    case Word::Bin: {
        // Limited to the bytes that are left, so a count too large for the input reads up to its
        // end.
        const qsizetype count = qsizetype(std::clamp<long long>(parameter, 0, m_in.size() - m_at));
        if (picture.data.size() + count > m_limits.maxPictureBytes) {
            fail();
            return;
        }
        // \bin data is raw and is appended as it is, bypassing the hex decoding in pictureByte.
        picture.data += m_in.mid(m_at, count);
        m_at += count;
        break;
    }
    default: break;
    }
}

void Parser::skipBinary(long long count)
{
    // A negative count moves nothing, and a count too large stops at the end of the input.
    m_at += qsizetype(std::clamp<long long>(count, 0, m_in.size() - m_at));
}

// Sends one decoded character to wherever the top group collects its content. Only body text waits
// in m_pending; the other destinations store what they need at once or ignore it.
void Parser::character(char16_t c, bool terminator)
{
    Group& group = top();
    switch (group.destination) {
    case Destination::Body: m_pending += QChar(c); break;
    // Characters outside an open entry, such as spaces between entries, are dropped because the
    // font number is -1 there.
    case Destination::FontTable:
        if (terminator)
            commitFont();
        else if (m_fontNumber >= 0 && m_fontEntry.name.size() < kMaxFontNameLength)
            m_fontEntry.name += QChar(c);
        break;
    case Destination::ColorTable:
        if (terminator) {
            if (qsizetype(m_colors.size()) >= m_limits.maxTableEntries) {
                fail();
                return;
            }
            const auto [red, green, blue] = m_colorComponents;
            // A bare ';' adds an entry without a colour, usually the first one. If at least one
            // component was given, the missing ones count as 0, so "\red255;" is pure red.
            if (red < 0 && green < 0 && blue < 0)
                m_colors.emplace_back();
            else
                m_colors.emplace_back(
                    std::array<int, 3> { std::max(red, 0), std::max(green, 0), std::max(blue, 0) });
            m_colorComponents = { -1, -1, -1 };
        }
        break;
    case Destination::ExpandedColorTable:
        if (terminator) {
            if (qsizetype(m_colorAlphas.size()) >= m_limits.maxTableEntries) {
                fail();
                return;
            }
            // Components are in hundred-thousandths; the one after the
            // colour's own (one for gray, three otherwise) is its opacity.
            const std::size_t alphaAt = m_expandedGray ? 1 : 3;
            // Stays empty when the entry lists no opacity, and color then takes it as opaque. For
            // an RGB entry, a fourth component of 50000 gives 0.5.
            std::optional<double> alpha;
            if (m_expandedComponents.size() > alphaAt)
                alpha = std::clamp(double(m_expandedComponents[alphaAt]) / 100000.0, 0.0, 1.0);
            // One entry is added per ';', even without an opacity, to stay aligned with the
            // ordinary colour table.
            m_colorAlphas.push_back(alpha);
            m_expandedGray = false;
            m_expandedComponents.clear();
        }
        break;
    case Destination::FieldInstruction: {
        // Stored in the field's group and not in this one, which is gone by the time the field
        // result looks for it.
        QString& instruction = m_stack[std::size_t(group.fieldOwner)].fieldInstruction;
        if (instruction.size() < kMaxInstructionLength) instruction += QChar(c);
        break;
    }
    case Destination::Mark:
        // Our marks are plain ASCII; other characters are dropped.
        if (group.markText.size() < kMaxMarkBytes && c < 0x80) group.markText += char(c);
        break;
    case Destination::Picture:
    case Destination::Skip: break;
    }
}

void Parser::bodyText()
{
    const qsizetype start = m_at - 1;
    qsizetype end = m_at;
    const char* in = m_in.constData();
    const qsizetype size = m_in.size();
    // Stops at the bytes that run treats specially; a new case there has to be added here too, or
    // it would be read as text.
    while (end < size && in[end] != '{' && in[end] != '}' && in[end] != '\\' && in[end] != '\r'
        && in[end] != '\n' && in[end] != '\0')
        ++end;
    const qsizetype old = m_pending.size();
    m_pending.resize(old + (end - start));
    QChar* out = m_pending.data() + old;
    for (qsizetype i = start; i < end; ++i)
        *out++ = QChar(fromCp1252(static_cast<unsigned char>(in[i])));
    m_at = end;
}

void Parser::pictureByte(char c)
{
    const int value = hexValue(c);
    // Spaces and other characters between the hex digits are ignored.
    if (value < 0) return;
    Picture& picture = top().picture;
    // Two digits make a byte: "8" is kept as the high half, then "9" completes 8 * 16 + 9 = 137,
    // or 0x89.
    if (picture.highNibble < 0) {
        picture.highNibble = value;
        return;
    }
    if (picture.data.size() >= m_limits.maxPictureBytes) {
        fail();
        return;
    }
    picture.data += char(picture.highNibble * 16 + value);
    picture.highNibble = -1;
}

void Parser::breakCharacter()
{
    Group& group = top();
    // Without a break mark, \par is a line feed. A mark holding "13 10" makes this one break CR
    // LF; it is then cleared, so the next \par is a line feed again.
    if (group.pendingBreak.isEmpty()) {
        character(u'\n', false);
        return;
    }
    for (const QChar c : std::as_const(group.pendingBreak))
        character(c.unicode(), false);
    group.pendingBreak.clear();
}

void Parser::commitFont()
{
    if (m_fontNumber < 0) return;
    // Redefining a known number adds no entry, so it is allowed at the limit and replaces the
    // earlier font.
    if (!m_fonts.contains(m_fontNumber) && qsizetype(m_fonts.size()) >= m_limits.maxTableEntries) {
        fail();
        return;
    }
    m_fontEntry.name = m_fontEntry.name.trimmed();
    // The moved-from entry is replaced by a fresh one, and -1 marks that no entry is open.
    m_fonts[m_fontNumber] = std::move(m_fontEntry);
    m_fontEntry = FontEntry();
    m_fontNumber = -1;
}

void Parser::applyMark(const Group& mark, Group& parent)
{
    const QByteArray text = mark.markText.trimmed();
    const QList<QByteArray> words = text.split(' ');
    switch (mark.mark) {
    case Mark::None: break;
    case Mark::FontDesign:
        // Applies only while an entry is open, so the mark has to come after its \f and before its
        // ';'.
        if (m_fontNumber >= 0) m_fontEntry.design = RtfMarks::designFromName(text);
        break;
    case Mark::ColorTable: {
        m_exactColors.clear();
        for (const QByteArray& entry : text.split(';')) {
            // Text ending in ';' splits into one extra empty item, so the list may grow one past
            // the limit before the read fails.
            if (qsizetype(m_exactColors.size()) > m_limits.maxTableEntries) {
                fail();
                return;
            }
            const QByteArray item = entry.trimmed();
            TextColor::Name name;
            if (TextColor::nameFromRegistered(QString::fromLatin1(item), &name)) {
                m_exactColors.emplace_back(TextColor::named(name));
                continue;
            }
            const QList<QByteArray> parts = item.split(' ');
            std::array<double, 4> components {};
            // Four numbers or nothing: a malformed item still adds an empty entry, which keeps the
            // positions aligned, and color then uses the ordinary table for it.
            bool valid = parts.size() == 4;
            for (qsizetype i = 0; valid && i < 4; ++i) {
                const std::optional<double> value = finiteNumber(parts[i]);
                valid = value.has_value();
                components[std::size_t(i)] = value.value_or(0.0);
            }
            if (valid)
                m_exactColors.emplace_back(
                    TextColor::rgba(components[0], components[1], components[2], components[3]));
            else
                m_exactColors.emplace_back();
        }
        break;
    }
    case Mark::Run:
        for (const QByteArray& item : words) {
            const qsizetype equals = item.indexOf('=');
            // An item without "=" is all key, as with "nofont". Unknown keys are passed over.
            const QByteArray key = equals < 0 ? item : item.left(equals);
            const QByteArray value = equals < 0 ? QByteArray() : item.mid(equals + 1);
            CharacterState& c = parent.character;
            if (key == "nofont")
                c.noFont = true;
            else if (key == "size")
                c.exactSize = finiteNumber(value);
            else if (key == "strike")
                c.exactStrike = integer(value);
            else if (key == "ul")
                c.exactUnderline = integer(value);
            else if (key == "kern")
                c.exactKern = finiteNumber(value);
        }
        break;
    case Mark::Paragraph:
        // All three numbers must be valid; otherwise the ordinary indent words stay in effect.
        if (words.size() == 3) {
            const std::optional<double> head = finiteNumber(words[0]);
            const std::optional<double> first = finiteNumber(words[1]);
            const std::optional<double> after = finiteNumber(words[2]);
            if (head && first && after)
                parent.paragraph.exact = ParagraphStyle { *head, *first, *after };
        }
        break;
    case Mark::Break: {
        QString units;
        for (const QByteArray& item : words) {
            const std::optional<int> unit = integer(item);
            // One bad item, or more than four units, drops the whole mark, and the break is read
            // as a line feed.
            if (!unit || *unit < 0 || *unit > 0xFFFF || units.size() >= 4) return;
            units += QChar(char16_t(*unit));
        }
        parent.pendingBreak = units;
        break;
    }
    case Mark::ImageSize:
        if (words.size() == 2) {
            const std::optional<double> width = finiteNumber(words[0]);
            const std::optional<double> height = finiteNumber(words[1]);
            if (width && height) parent.pendingImageSize = QSizeF(*width, *height);
        }
        break;
    }
}

void Parser::finishPicture(const Group& group)
{
    const Picture& picture = group.picture;
    // Counted before the other checks, so pictures that are dropped below use up the total as
    // well.
    m_pictureBytes += picture.data.size();
    if (m_pictureBytes > m_limits.maxTotalPictureBytes) {
        fail();
        return;
    }
    // From here on an unusable picture is left out and the rest of the document is still read;
    // only exceeding a limit fails the read.
    if (picture.type == PictureType::Unknown || picture.data.isEmpty()) return;
    const bool isPng = picture.type == PictureType::Png;
    // The data must begin with the signature of the type the document declared for it.
    if (!picture.data.startsWith(
            isPng ? QByteArrayView("\x89PNG\r\n\x1a\n") : QByteArrayView("\xff\xd8")))
        return;
    QByteArray data = picture.data;
    QBuffer buffer(&data);
    QImageReader reader(&buffer, isPng ? "png" : "jpeg");
    // The dimensions are checked before decoding, so an oversized picture is turned away without
    // allocating its pixels.
    const QSize pixels = reader.size();
    if (!reader.canRead() || !pixels.isValid() || pixels.width() > kMaxImageSide
        || pixels.height() > kMaxImageSide)
        return;
    QByteArray png;
    // Attachments hold PNG data: a PNG is kept byte for byte, while a JPEG is decoded and saved
    // again as PNG.
    if (isPng) {
        png = picture.data;
    } else {
        const QImage image = reader.read();
        if (image.isNull()) return;
        QBuffer out(&png);
        if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "png")) return;
    }
    // Pixel dimensions are the last resort. Our own size mark comes first, then the goal size in
    // twips with its scale: a goal width of 2880 at 50 percent is 144 * 0.5 = 72 points.
    QSizeF size(pixels);
    if (group.pendingImageSize) {
        size = *group.pendingImageSize;
    } else if (picture.goalWidth > 0 && picture.goalHeight > 0) {
        const double scaleX = picture.scaleX > 0 ? double(picture.scaleX) / 100.0 : 1.0;
        const double scaleY = picture.scaleY > 0 ? double(picture.scaleY) / 100.0 : 1.0;
        size = QSizeF(
            double(picture.goalWidth) / 20.0 * scaleX, double(picture.goalHeight) / 20.0 * scaleY);
    }
    TextAttributes image = attributes(group);
    image.attachment = ImageAttachment { png, size };
    // Goes past m_pending straight into the text. The order is right because run flushes before it
    // closes a group.
    appendText(QString(QChar(RtfMarks::kObjectReplacement)), image);
}

void Parser::flushText()
{
    if (m_pending.isEmpty() || m_stack.empty()) return;
    appendText(m_pending, attributes(top()));
    m_pending.clear();
}

void Parser::appendText(const QString& text, const TextAttributes& attributes)
{
    if (m_text.size() + text.size() > m_limits.maxTextLength) {
        fail();
        return;
    }
    // Text with the same attributes extends the last segment, so neighbouring segments always
    // differ and only a real change counts towards the run limit.
    if (m_segments.empty() || !(m_segments.back().attributes == attributes)) {
        if (qsizetype(m_segments.size()) >= m_limits.maxRuns) {
            fail();
            return;
        }
        // The start is taken before the text is added, so it points at the first new character.
        m_segments.push_back({ m_text.size(), attributes });
    }
    m_text += text;
}

// Translates a group's state into text attributes. Exact values from our marks take precedence
// over the rounded ones from ordinary RTF words, and what was not set is left empty.
TextAttributes Parser::attributes(const Group& group) const
{
    const CharacterState& c = group.character;
    TextAttributes result;
    if (!c.noFont) result.font = font(c);
    result.foreground = color(c.foreground);
    result.background = color(c.background);
    if (c.exactStrike)
        result.strikethrough = c.exactStrike;
    else if (c.strike)
        result.strikethrough = 1;
    if (c.exactUnderline)
        result.underline = c.exactUnderline;
    else if (c.underline)
        result.underline = 1;
    if (c.exactKern)
        result.kern = c.exactKern;
    else if (c.expandTwips != 0)
        result.kern = double(c.expandTwips) / 20.0;
    // RTF gives the first line relative to the left indent, while the style wants both from the
    // margin: left 720 with first -360 gives a head indent of 36 and a first line at 18 points.
    const ParagraphState& p = group.paragraph;
    if (p.exact)
        result.paragraph = p.exact;
    else if (p.left != 0 || p.first != 0 || p.after != 0)
        result.paragraph = ParagraphStyle { double(p.left) / 20.0, double(p.left + p.first) / 20.0,
            double(p.after) / 20.0 };
    result.link = group.link;
    return result;
}

FontDescriptor Parser::font(const CharacterState& state) const
{
    FontDescriptor result;
    // A font of -1 means none was chosen, so the document's default is looked up. It is resolved
    // here, so \deff may come before the font table.
    const auto entry = m_fonts.find(state.font >= 0 ? state.font : m_defaultFont);
    if (entry != m_fonts.end()) {
        const FontEntry& font = entry->second;
        // Our design mark decides first, then a fixed pitch, then the name. The family is filled
        // in only for a named font.
        if (font.design) {
            result.design = *font.design;
        } else if (font.monospaced) {
            result.design = FontDescriptor::Design::Monospaced;
        } else if (!font.name.isEmpty()) {
            result.design = FontDescriptor::Design::Named;
        }
        if (result.design == FontDescriptor::Design::Named) result.family = font.name;
    }
    // The exact size wins; otherwise half-points are halved, so 25 gives 12.5.
    result.pointSize = state.exactSize.value_or(double(state.halfPoints) / 2.0);
    result.bold = state.bold;
    result.italic = state.italic;
    return result;
}

std::optional<TextColor> Parser::color(int index) const
{
    // Entry 0 is the automatic colour. It and an index beyond the table both give no colour.
    if (index <= 0 || index >= int(m_colors.size())) return std::nullopt;
    const auto at = std::size_t(index);
    // The exact colour is used when our mark has a valid one at this position; otherwise the 0 to
    // 255 values are scaled to 0 to 1 and combined with the expanded table's opacity.
    if (at < m_exactColors.size() && m_exactColors[at]) return m_exactColors[at];
    if (const std::optional<std::array<int, 3>>& rgb = m_colors[at]) {
        const double alpha = at < m_colorAlphas.size() ? m_colorAlphas[at].value_or(1.0) : 1.0;
        return TextColor::rgba((*rgb)[0] / 255.0, (*rgb)[1] / 255.0, (*rgb)[2] / 255.0, alpha);
    }
    return std::nullopt;
}

RichText Parser::build() const
{
    // Neighbouring segments differ, so appending them is linear.
    RichText result;
    const QStringView text = m_text;
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const qsizetype end = i + 1 < m_segments.size() ? m_segments[i + 1].start : m_text.size();
        result.append(
            text.mid(m_segments[i].start, end - m_segments[i].start), m_segments[i].attributes);
    }
    return result;
}

} // namespace

namespace RtfReader {

std::optional<RichText> read(const QByteArray& rtf, const RtfReadLimits& limits)
{
    // One parser serves one document, since its state is not reset between runs.
    Parser parser(rtf, limits);
    return parser.run();
}

} // namespace RtfReader
