/*
 * Turns the outcome of each save into at most one desktop notification per run of failures.
 * saveFinished() starts a timer at the first failure and drops it at the next success; tell() runs
 * when the timer fires and reports the latest error.
 */
#include "app/SaveFailureNotice.h"

#include "app/AppLog.h"

#include "platform/DesktopNotifications.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>

SaveFailureNotice::SaveFailureNotice(
    Clock& clock, DesktopNotifications* notifications, const QString& filePath)
    : m_clock(clock), m_notifications(notifications), m_filePath(filePath)
{ }

SaveFailureNotice::~SaveFailureNotice() = default;

QString SaveFailureNotice::summary()
{
    return QCoreApplication::translate("SaveFailureNotice", "Skylatch can't save your notes");
}

QString SaveFailureNotice::body(const QString& filePath, const QString& error)
{
    // Both values go into one arg() call, so a "%2" inside the path is not taken for a
    // placeholder.
    return QCoreApplication::translate("SaveFailureNotice",
        "Writing %1 failed: %2. Make sure it is a file you can write (not a folder) and the disk "
        "has room; Skylatch keeps your notes open and saves again at your next change. Until "
        "then, don't quit Skylatch.")
        .arg(QDir::toNativeSeparators(filePath), error);
}

void SaveFailureNotice::saveFinished(bool saved, const QString& error)
{
    if (saved) {
        m_failing = false;
        m_told = false;
        m_timer.reset();
        return;
    }
    qCWarning(lcSave) << "saving the notes failed:" << error;
    // Stored before the early return: failures at 0 s and 20 s give a notice at 30 s with the
    // second one's reason.
    m_lastError = error;
    if (m_failing) return;
    m_failing = true;
    // Counted from the first failure, whether or not more saves are tried.
    m_timer = m_clock.schedule(kGraceSeconds, [this] { tell(); });
}

void SaveFailureNotice::tell()
{
    if (!m_failing || m_told) return;
    m_told = true;
    if (m_notifications) m_notifications->notify(summary(), body(m_filePath, m_lastError));
}
