/*
 * Passes the login item through to one desktop entry file and hands its error text to callers that
 * want it.
 */
#include "platform/XdgAutostart.h"

#include <QCoreApplication>

XdgAutostart::XdgAutostart(QString directory, QString executable)
    : m_entry(directory.isEmpty() ? QString() : directory + QStringLiteral("/skylatch.desktop")),
      m_executable(std::move(executable))
{ }

bool XdgAutostart::isEnabled() const
{
    return m_entry.isEnabled();
}

bool XdgAutostart::setEnabled(bool enabled, QString* error)
{
    // Looked up at each call, so construction does not need a QCoreApplication yet.
    const QString executable
        = m_executable.isEmpty() ? QCoreApplication::applicationFilePath() : m_executable;
    if (m_entry.setEnabled(enabled, executable)) return true;
    if (error) *error = m_entry.errorString();
    return false;
}
