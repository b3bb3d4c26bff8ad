/*
 * Turns a note into a JSON object and back. Writing puts in the six plain keys whatever they hold
 * and an optional key only when it has a value, and may hand long texts and RTF to a separate
 * holder. Reading checks four required keys first, then gathers the outcome of the optional ones
 * in one flag, so the caller gets a full record or nothing, never a partly read note.
 */
#include "notes/NoteRecord.h"

#include "notes/SplicedJson.h"

#include <QJsonArray>

#include <cmath>

using namespace JsonCoding;

PageRecord NoteRecord::firstPage() const
{
    return PageRecord { text, rtf, rtfd, std::nullopt };
}

QJsonObject NoteRecord::toJson(DateForm dates, SplicedJson* large) const
{
    // With `large`, the object gets whatever placeText() returns in place of the text, so the
    // object is complete only together with `large`.
    const auto textValue = [large](const QString& key, const QString& value) {
        return large ? large->placeText(key, value) : QJsonValue(value);
    };
    const auto dataValue = [large](const QString& key, const QByteArray& data) {
        return large ? large->placeBase64(key, data) : QJsonValue(base64Text(data));
    };
    QJsonObject object {
        { QStringLiteral("id"), uuidText(id) },
        { QStringLiteral("text"), textValue(QStringLiteral("text"), text) },
        { QStringLiteral("colorIndex"), colorIndex },
        { QStringLiteral("frame"), rectValue(frame) },
        { QStringLiteral("isCollapsed"), isCollapsed },
        { QStringLiteral("isPinned"), isPinned },
    };
    // The heading stays in the object even with `large`; only text, rtf and rtfd take the other
    // route.
    if (rtf) object.insert(QStringLiteral("rtf"), dataValue(QStringLiteral("rtf"), *rtf));
    if (rtfd) object.insert(QStringLiteral("rtfd"), dataValue(QStringLiteral("rtfd"), *rtfd));
    if (heading) object.insert(QStringLiteral("heading"), *heading);
    // A height that is not a number could not be read back; it is dropped.
    if (expandedHeight && std::isfinite(*expandedHeight))
        object.insert(QStringLiteral("expandedHeight"), *expandedHeight);
    if (fontStyle) object.insert(QStringLiteral("fontStyle"), rawValue(*fontStyle));
    if (isPrivate) object.insert(QStringLiteral("isPrivate"), *isPrivate);
    if (linkedApp) object.insert(QStringLiteral("linkedApp"), linkedApp->toJson());
    if (isLocked) object.insert(QStringLiteral("isLocked"), *isLocked);
    // An empty list is still written, as an empty array, so it stays distinct from an absent one
    // when read back.
    if (extraPages) {
        QJsonArray pages;
        for (const PageRecord& page : *extraPages)
            pages.append(page.toJson(large));
        object.insert(QStringLiteral("extraPages"), pages);
    }
    if (pageIndex) object.insert(QStringLiteral("pageIndex"), *pageIndex);
    if (expiresAt) object.insert(QStringLiteral("expiresAt"), dateValue(*expiresAt, dates));
    return object;
}

std::optional<NoteRecord> NoteRecord::fromJson(const QJsonValue& value, DateForm dates)
{
    if (!value.isObject()) return std::nullopt;
    const QJsonObject object = value.toObject();
    NoteRecord record;

    // A note lacking one of these four values is refused here, before an optional key is looked
    // at.
    const auto id = stringFromValue(object.value(QStringLiteral("id")));
    const auto uuid = id ? uuidFromText(*id) : std::nullopt;
    const auto text = stringFromValue(object.value(QStringLiteral("text")));
    const auto colorIndex = integerFromValue(object.value(QStringLiteral("colorIndex")));
    const auto frame = rectFromValue(object.value(QStringLiteral("frame")));
    if (!uuid || !text || !colorIndex || !frame) return std::nullopt;
    record.id = *uuid;
    record.text = *text;
    record.colorIndex = *colorIndex;
    record.frame = *frame;

    // Shared by all the optional keys below and looked at once, at the end. A default from
    // value_or() therefore can't hide a bad value: without "isPinned" the note is pinned, but with
    // "isPinned": "yes" there is no note.
    bool ok = true;
    record.rtf = optionalKey<QByteArray>(object, QStringLiteral("rtf"), dataFromValue, ok);
    record.rtfd = optionalKey<QByteArray>(object, QStringLiteral("rtfd"), dataFromValue, ok);
    record.heading = optionalKey<QString>(object, QStringLiteral("heading"), stringFromValue, ok);
    record.isCollapsed = optionalKey<bool>(object, QStringLiteral("isCollapsed"), boolFromValue, ok)
                             .value_or(false);
    record.expandedHeight
        = optionalKey<double>(object, QStringLiteral("expandedHeight"), numberFromValue, ok);
    record.isPinned
        = optionalKey<bool>(object, QStringLiteral("isPinned"), boolFromValue, ok).value_or(true);
    record.fontStyle = optionalKey<NoteFontStyle>(
        object, QStringLiteral("fontStyle"),
        [](const QJsonValue& v) -> std::optional<NoteFontStyle> {
            // An unknown style name ends as nothing for a key that is present, which refuses the
            // note instead of falling back to a default style.
            return v.isString() ? noteFontStyleFromRawValue(v.toString()) : std::nullopt;
        },
        ok);
    record.isPrivate = optionalKey<bool>(object, QStringLiteral("isPrivate"), boolFromValue, ok);
    record.linkedApp
        = optionalKey<LinkedApp>(object, QStringLiteral("linkedApp"), LinkedApp::fromJson, ok);
    record.isLocked = optionalKey<bool>(object, QStringLiteral("isLocked"), boolFromValue, ok);
    record.extraPages = optionalKey<QList<PageRecord>>(
        object, QStringLiteral("extraPages"),
        [](const QJsonValue& v) -> std::optional<QList<PageRecord>> {
            if (!v.isArray()) return std::nullopt;
            QList<PageRecord> pages;
            // One bad page refuses the whole list, and with it the note. Skipping it would move
            // the later pages down, so a stored pageIndex could point at a different page.
            for (const QJsonValue& element : v.toArray()) {
                auto page = PageRecord::fromJson(element);
                if (!page) return std::nullopt;
                pages.append(std::move(*page));
            }
            return pages;
        },
        ok);
    // Taken as stored, without a check against the number of pages.
    record.pageIndex
        = optionalKey<qint64>(object, QStringLiteral("pageIndex"), integerFromValue, ok);
    // `dates` has to be the form that toJson() was given when the note was written.
    record.expiresAt = optionalKey<StoredDate>(
        object, QStringLiteral("expiresAt"),
        [dates](const QJsonValue& v) { return storedDateFromValue(v, dates); }, ok);
    if (!ok) return std::nullopt;
    return record;
}
