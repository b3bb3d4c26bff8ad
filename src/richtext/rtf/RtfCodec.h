#pragma once

#include "richtext/RichText.h"

#include <QByteArray>

#include <optional>

// Standard RTF for note text, and its "rtfd" form with images embedded as
// PNG pictures. Reading is tolerant of what other writers produce and
// bounded against hostile input: anything it cannot read gives nothing.
namespace RtfCodec {

QByteArray write(const RichText& text);
// The same RTF with each image attachment embedded as a PNG picture.
QByteArray writeWithImages(const RichText& text);
std::optional<RichText> read(const QByteArray& rtf);

bool hasAttachments(const RichText& text);

} // namespace RtfCodec
