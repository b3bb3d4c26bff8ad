#pragma once

#include <QCoreApplication>

#include <QString>

#include <functional>
#include <memory>

class NoteModel;

// Locking a note behind the account password and opening it again. A locked
// note is closed (its text covered) until the user authenticates; the shell
// closes it again after a minute without use, on screen lock and on sleep.
class NoteLock {
public:
    struct Host {
        // Whether the password can be checked at all; without it no note is
        // locked, since it could never be opened again.
        std::function<bool()> isAvailable;
        std::function<void()> dismissColorFan;
        // When the panel is the key window, no view keeps the keyboard.
        std::function<void()> resignKeyboard;
        // Makes the panel key, brings it to the front and focuses the editor.
        std::function<void()> bringToFront;
        // Asks for the password with `reason` and checks it; `reply` runs
        // later on the main thread (false for a wrong password or cancel).
        std::function<void(const QString& reason, std::function<void(bool)> reply)> authenticate;
    };

    NoteLock(NoteModel& model, Host host);
    ~NoteLock();
    NoteLock(const NoteLock&) = delete;
    NoteLock& operator=(const NoteLock&) = delete;

    static QString lockTitle()
    {
        return QCoreApplication::translate("NoteLock", "Lock with Password");
    }
    static QString unlockTitle()
    {
        return QCoreApplication::translate("NoteLock", "Unlock with Password…");
    }
    static QString removeLockTitle()
    {
        return QCoreApplication::translate("NoteLock", "Remove Password Lock");
    }
    static QString lockNowTitle() { return QCoreApplication::translate("NoteLock", "Lock Now"); }
    static QString unlockReason(const QString& displayTitle);

    bool canLock() const;
    // Whether the text may be read now: copy and share items ask this when
    // they run, since the note may have locked again since the menu opened.
    bool isTextReadable() const;

    void lockWithPassword();
    void removePasswordLock();
    void lockNow();
    void unlockWithPassword();
    void finishUnlock(bool success);

private:
    void close();

    NoteModel& m_model;
    Host m_host;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
