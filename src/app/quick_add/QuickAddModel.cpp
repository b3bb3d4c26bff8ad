/*
 * Holds the typed text and saved count; setting an equal value emits nothing, so editor and model
 * don't echo each other.
 */
#include "app/quick_add/QuickAddModel.h"

void QuickAddModel::setText(const QString& text)
{
    if (text == m_text) return;
    m_text = text;
    Q_EMIT textChanged(m_text);
}

void QuickAddModel::setSavedCount(int count)
{
    if (count == m_savedCount) return;
    m_savedCount = count;
    Q_EMIT savedCountChanged(m_savedCount);
}
