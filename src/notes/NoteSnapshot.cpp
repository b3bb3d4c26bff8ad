/*
 * Builds the full record by laying the converted pages over the stored fields; without pages the
 * fields are already the whole record.
 */
#include "notes/NoteSnapshot.h"

NoteRecord NoteSnapshot::record() const
{
    NoteRecord record = m_fields;
    if (m_pages.isEmpty()) return record;
    const PageRecord& first = m_pages.first().content->record();
    record.text = first.text;
    record.rtf = first.rtf;
    record.rtfd = first.rtfd;
    if (m_pages.size() > 1) {
        QList<PageRecord> extra;
        extra.reserve(m_pages.size() - 1);
        for (qsizetype i = 1; i < m_pages.size(); ++i) {
            // A copy, since the colour is set per page; page 0 keeps the fields' colorIndex.
            PageRecord page = m_pages.at(i).content->record();
            page.colorIndex = m_pages.at(i).colorIndex;
            extra.append(std::move(page));
        }
        record.extraPages = std::move(extra);
    }
    return record;
}
