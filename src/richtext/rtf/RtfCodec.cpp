/*
 * Single entry point for storing note text as RTF and reading it back; the work is done by
 * RtfWriter and RtfReader.
 */
#include "richtext/rtf/RtfCodec.h"

#include "richtext/rtf/RtfReader.h"
#include "richtext/rtf/RtfWriter.h"

namespace RtfCodec {

QByteArray write(const RichText& text)
{
    return RtfWriter::write(text, RtfWriter::Images::Omit);
}

QByteArray writeWithImages(const RichText& text)
{
    return RtfWriter::write(text, RtfWriter::Images::Embed);
}

std::optional<RichText> read(const QByteArray& rtf)
{
    return RtfReader::read(rtf);
}

bool hasAttachments(const RichText& text)
{
    bool found = false;
    const QStringView chars = text.text();
    // An attachment attribute counts only on a run that contains U+FFFC. The callback cannot stop
    // the walk, so found just spares later runs the search.
    text.forEachRun({ 0, text.length() }, [&](TextRange run, const TextAttributes& attributes) {
        if (!found && attributes.attachment
            && chars.mid(run.location, run.length).contains(QChar(0xFFFC)))
            found = true;
    });
    return found;
}

} // namespace RtfCodec
