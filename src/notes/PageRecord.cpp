/*
 * Converts a page of rich text to its stored form and back, and that form to and from JSON. Saving
 * runs fromPage and then toJson; loading runs fromJson and then attributedPage, which picks the
 * richest form that can still be read. The plain text is the last resort when neither RTF form can
 * be used.
 */
#include "notes/PageRecord.h"

#include "common/Style.h"
#include "notes/JsonCoding.h"
#include "notes/SplicedJson.h"
#include "richtext/NoteText.h"
#include "richtext/rtf/RtfCodec.h"

PageRecord PageRecord::fromPage(const RichText& page, std::optional<int> colorIndex)
{
    PageRecord record;
    record.text = page.text();
    QByteArray rtf = RtfCodec::write(page);
    if (!rtf.isEmpty()) record.rtf = std::move(rtf);
    if (RtfCodec::hasAttachments(page)) {
        QByteArray rtfd = RtfCodec::writeWithImages(page);
        if (!rtfd.isEmpty()) record.rtfd = std::move(rtfd);
    }
    record.colorIndex = colorIndex;
    return record;
}

RichText PageRecord::attributedPage(NoteFontStyle style) const
{
    std::optional<RichText> stored;
    if (rtfd) stored = RtfCodec::read(*rtfd);
    // Also reached when the image form is present but cannot be read, so it falls back to the RTF.
    if (!stored && rtf) stored = RtfCodec::read(*rtf);
    if (stored) return normalizeNoteText(*stored, style);
    TextAttributes plain;
    plain.font = defaultNoteFont();
    plain.foreground = inkColor();
    return RichText(text, plain);
}

QJsonObject PageRecord::toJson(SplicedJson* large) const
{
    // Without a splicer the Base64 text goes into the object itself; with one, the object gets
    // only an index and must be written by that same splicer.
    const auto dataValue = [large](const QString& key, const QByteArray& data) {
        return large ? large->placeBase64(key, data) : QJsonValue(JsonCoding::base64Text(data));
    };
    const QString textKey = QStringLiteral("text");
    QJsonObject object { { textKey, large ? large->placeText(textKey, text) : QJsonValue(text) } };
    if (rtf) object.insert(QStringLiteral("rtf"), dataValue(QStringLiteral("rtf"), *rtf));
    if (rtfd) object.insert(QStringLiteral("rtfd"), dataValue(QStringLiteral("rtfd"), *rtfd));
    if (colorIndex) object.insert(QStringLiteral("colorIndex"), *colorIndex);
    return object;
}

std::optional<PageRecord> PageRecord::fromJson(const QJsonValue& value)
{
    using namespace JsonCoding;
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    PageRecord record;
    // Shared by the optional reads below; the record is returned only if it is still true after
    // them.
    bool ok = true;
    const auto text = stringFromValue(object.value(QStringLiteral("text")));
    if (!text) return std::nullopt;
    record.text = *text;
    record.rtf = optionalKey<QByteArray>(object, QStringLiteral("rtf"), dataFromValue, ok);
    record.rtfd = optionalKey<QByteArray>(object, QStringLiteral("rtfd"), dataFromValue, ok);
    record.colorIndex
        = optionalKey<qint64>(object, QStringLiteral("colorIndex"), integerFromValue, ok);
    if (!ok) return std::nullopt;
    return record;
}
