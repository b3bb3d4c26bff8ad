/*
 * Converts a page on the first call and returns that record afterwards.
 */
#include "notes/DeferredPageRecord.h"

const PageRecord& DeferredPageRecord::record() const
{
    std::call_once(m_made, [this] {
        m_record = PageRecord::fromPage(m_page, std::nullopt);
        m_page = RichText();
    });
    return m_record;
}
