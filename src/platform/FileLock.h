#pragma once

#include <QString>

// An exclusive flock() on a file, held while the object lives. The kernel
// drops it when the process ends however it ends, so a crash never leaves
// a stale lock behind.
class FileLock final {
public:
    enum class State { Held, HeldByAnother, Failed };

    // Creates the file (0600) when it is missing; never waits for the lock.
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return m_state; }
    // Why the lock could not be taken, when it failed.
    QString error() const { return m_error; }

private:
    int m_fd = -1;
    State m_state = State::Failed;
    QString m_error;
};
