#pragma once

#include "notes/DeferredPageRecord.h"
#include "notes/NoteRecord.h"

#include <QList>

#include <memory>

// A note as it stood at one moment, taken cheaply on the main thread; the
// record, whose pages cost the most to convert, is made from it later, on
// any thread.
class NoteSnapshot final {
public:
    struct Page {
        std::shared_ptr<const DeferredPageRecord> content;
        qint64 colorIndex = 0;
    };

    // A record that is already complete.
    explicit NoteSnapshot(NoteRecord record) : m_fields(std::move(record)) { }
    // `fields` without the pages' text; page 0 first, each with its colour.
    NoteSnapshot(NoteRecord fields, QList<Page> pages)
        : m_fields(std::move(fields)), m_pages(std::move(pages))
    { }

    [[nodiscard]] NoteRecord record() const;

private:
    NoteRecord m_fields;
    QList<Page> m_pages;
};
