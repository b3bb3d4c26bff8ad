#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

#include <variant>

// Writes a document whose big strings skip QJsonDocument: a record puts an
// index where each goes, Qt writes the small rest, and the strings are
// copied into that text once. A huge note then costs a few passes over its
// bytes, not a round trip through Qt's JSON values. The bytes are the ones
// QJsonDocument would write.
class SplicedJson {
public:
    // What to store under `key` in place of `text`, or of `data` in Base64.
    // A key placed once must hold only placed values in the whole document.
    [[nodiscard]] QJsonValue placeText(const QString& key, const QString& text);
    [[nodiscard]] QJsonValue placeBase64(const QString& key, const QByteArray& data);

    // QJsonDocument's indented text of `root`, the placed strings written in.
    [[nodiscard]] QByteArray indented(const QJsonObject& root) const;

private:
    QJsonValue place(const QString& key, std::variant<QString, QByteArray> value);

    QList<std::variant<QString, QByteArray>> m_values;
    QSet<QByteArray> m_keys;
};
