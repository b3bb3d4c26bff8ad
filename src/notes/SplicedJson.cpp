/*
 * Writes indented JSON in which large strings are swapped in at the end. The place methods store a
 * string, remember its key and return its position in the list, which the caller puts in the
 * object as a number. indented() lets Qt write that small object, then goes through it line by
 * line and replaces the numbers under remembered keys with quoted text or Base64. Strings must be
 * placed before indented() runs and in the same instance, since the numbers mean nothing
 * elsewhere.
 */
#include "notes/SplicedJson.h"

#include "notes/JsonCoding.h"

#include <QJsonDocument>

#include <optional>

namespace {

char hexDigit(unsigned value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

bool isHigh(char16_t u)
{
    return u >= 0xd800 && u < 0xdc00;
}

bool isLow(char16_t u)
{
    return u >= 0xdc00 && u < 0xe000;
}

// As Qt writes a JSON string: the few escapes JSON needs, \u00XX for other
// controls, UTF-8 for the rest and \uXXXX for a lone surrogate. The length
// is counted first so the text is written into place without growing.
void appendEscaped(QByteArray& out, const QString& text)
{
    const char16_t* const begin = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = begin + text.size();
    // Must count exactly what the second loop writes, since that loop stores through a bare
    // pointer with no bounds check; a change to one needs the same change in the other.
    qsizetype length = 0;
    for (const char16_t* p = begin; p != end; ++p) {
        const char16_t u = *p;
        if (u < 0x80) {
            if (u == '"' || u == '\\' || u == '\b' || u == '\f' || u == '\n' || u == '\r'
                || u == '\t')
                length += 2;
            else
                length += u < 0x20 ? 6 : 1;
        } else if (u < 0x800) {
            length += 2;
        } else if (isHigh(u) && p + 1 != end && isLow(p[1])) {
            // A surrogate pair is two units but one character of four bytes, so the low half is
            // skipped.
            length += 4;
            ++p;
        } else {
            length += isHigh(u) || isLow(u) ? 6 : 3;
        }
    }
    const qsizetype at = out.size();
    out.resize(at + length);
    auto* o = reinterpret_cast<unsigned char*>(out.data() + at);
    for (const char16_t* p = begin; p != end; ++p) {
        const char16_t u = *p;
        if (u < 0x80) {
            if (u >= 0x20 && u != '"' && u != '\\') {
                *o++ = static_cast<unsigned char>(u);
                continue;
            }
            *o++ = '\\';
            switch (u) {
            case '"': *o++ = '"'; break;
            case '\\': *o++ = '\\'; break;
            case '\b': *o++ = 'b'; break;
            case '\f': *o++ = 'f'; break;
            case '\n': *o++ = 'n'; break;
            case '\r': *o++ = 'r'; break;
            case '\t': *o++ = 't'; break;
            default:
                *o++ = 'u';
                *o++ = '0';
                *o++ = '0';
                *o++ = hexDigit(u >> 4);
                *o++ = hexDigit(u & 0xf);
            }
        } else if (u < 0x800) {
            *o++ = static_cast<unsigned char>(0xc0 | (u >> 6));
            *o++ = static_cast<unsigned char>(0x80 | (u & 0x3f));
        } else if (isHigh(u) && p + 1 != end && isLow(p[1])) {
            // For 0xd83d and 0xde00 this is 0x10000 + 0xf400 + 0x200 = 0x1f600, written as f0 9f
            // 98 80.
            const char32_t c = 0x10000 + ((char32_t(u) - 0xd800) << 10) + (char32_t(p[1]) - 0xdc00);
            ++p;
            *o++ = static_cast<unsigned char>(0xf0 | (c >> 18));
            *o++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3f));
            *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3f));
            *o++ = static_cast<unsigned char>(0x80 | (c & 0x3f));
        } else if (isHigh(u) || isLow(u)) {
            *o++ = '\\';
            *o++ = 'u';
            for (int shift = 12; shift >= 0; shift -= 4)
                *o++ = hexDigit((u >> shift) & 0xf);
        } else {
            *o++ = static_cast<unsigned char>(0xe0 | (u >> 12));
            *o++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3f));
            *o++ = static_cast<unsigned char>(0x80 | (u & 0x3f));
        }
    }
}

// The index on a line `<indent>"key": <index>[,]` whose key was placed.
std::optional<qsizetype> placedIndex(
    QByteArrayView line, const QSet<QByteArray>& keys, qsizetype& valueStart)
{
    // The line `  "text": 12,` gives keyEnd 7, valueStart 10 and index 12.
    qsizetype i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (i == line.size() || line[i] != '"') return std::nullopt;
    const qsizetype keyEnd = line.indexOf("\": ", i + 1);
    // Compares the name as it appears in the JSON, so a placed key must be one that needs no
    // escaping.
    if (keyEnd < 0 || !keys.contains(line.sliced(i + 1, keyEnd - i - 1).toByteArray()))
        return std::nullopt;
    valueStart = keyEnd + 3;
    QByteArrayView digits = line.sliced(valueStart);
    if (digits.endsWith(',')) digits.chop(1);
    bool ok = false;
    const qsizetype index = digits.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return index;
}

} // namespace

// The index is the list position: 0 for the first string placed, 1 for the second. The same key
// may be placed many times, as each value has its own index.
QJsonValue SplicedJson::place(const QString& key, std::variant<QString, QByteArray> value)
{
    m_keys.insert(key.toUtf8());
    m_values.append(std::move(value));
    return QJsonValue(qint64(m_values.size() - 1));
}

QJsonValue SplicedJson::placeText(const QString& key, const QString& text)
{
    return place(key, text);
}

QJsonValue SplicedJson::placeBase64(const QString& key, const QByteArray& data)
{
    return place(key, data);
}

QByteArray SplicedJson::indented(const QJsonObject& root) const
{
    const QByteArray skeleton = QJsonDocument(root).toJson(QJsonDocument::Indented);
    if (m_values.isEmpty()) return skeleton;
    qsizetype estimate = skeleton.size();
    // Only a size to reserve: escapes and multi-byte characters can make text longer, and the
    // buffer then grows. Base64 takes four characters per started group of three bytes, so 5 bytes
    // count 8, plus 2 quotes.
    for (const auto& value : m_values) {
        if (const auto* text = std::get_if<QString>(&value))
            estimate += text->size() + 2;
        else
            estimate += (std::get<QByteArray>(value).size() + 2) / 3 * 4 + 2;
    }
    QByteArray out;
    out.reserve(estimate);
    qsizetype from = 0;
    while (from < skeleton.size()) {
        // Qt puts each object member on its own line and escapes line breaks inside strings, so a
        // line feed cannot fall within a string.
        qsizetype to = skeleton.indexOf('\n', from);
        to = to < 0 ? skeleton.size() : to + 1;
        const QByteArrayView line(skeleton.constData() + from, to - from);
        const QByteArrayView content = line.endsWith('\n') ? line.chopped(1) : line;
        qsizetype valueStart = 0;
        const std::optional<qsizetype> index = placedIndex(content, m_keys, valueStart);
        // An index outside the list was not handed out here, so its line is copied as it stands.
        if (!index || *index < 0 || *index >= m_values.size()) {
            out.append(line);
        } else {
            out.append(line.first(valueStart));
            out.append('"');
            if (const auto* text = std::get_if<QString>(&m_values.at(*index)))
                appendEscaped(out, *text);
            else
                JsonCoding::appendBase64(out, std::get<QByteArray>(m_values.at(*index)));
            out.append('"');
            // Puts back the comma, if there was one, and the line feed.
            out.append(line.sliced(content.endsWith(',') ? content.size() - 1 : content.size()));
        }
        from = to;
    }
    return out;
}
