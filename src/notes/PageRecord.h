#pragma once

#include "richtext/NoteFontStyle.h"
#include "richtext/RichText.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

class SplicedJson;

// The stored form of one page: its plain text, its RTF, and (only when it
// holds images) its RTF with the images embedded.
struct PageRecord {
    QString text;
    std::optional<QByteArray> rtf;
    std::optional<QByteArray> rtfd;
    std::optional<qint64> colorIndex;

    // `colorIndex` is absent for page 0, whose colour the note record keeps.
    static PageRecord fromPage(const RichText& page, std::optional<int> colorIndex);
    // The page read back: the image form, else the RTF, each prepared for
    // `style`; else the plain text in the default font and ink, unprepared.
    RichText attributedPage(NoteFontStyle style) const;

    QJsonObject toJson(SplicedJson* large = nullptr) const;
    static std::optional<PageRecord> fromJson(const QJsonValue& value);

    friend bool operator==(const PageRecord&, const PageRecord&) = default;
};
