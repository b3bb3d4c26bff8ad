#pragma once

#include "notes/PageRecord.h"
#include "richtext/RichText.h"

#include <mutex>
#include <utility>

// A page as it stood when its note was snapshot. Its stored form is made
// once, by whichever thread asks first, and shared by every later snapshot
// of the unchanged page.
class DeferredPageRecord final {
public:
    explicit DeferredPageRecord(RichText page) : m_page(std::move(page)) { }
    DeferredPageRecord(const DeferredPageRecord&) = delete;
    DeferredPageRecord& operator=(const DeferredPageRecord&) = delete;

    // The stored form without a colour; safe from any thread.
    const PageRecord& record() const;

private:
    mutable std::once_flag m_made;
    // Dropped once converted; only the record is needed after that.
    mutable RichText m_page;
    mutable PageRecord m_record;
};
