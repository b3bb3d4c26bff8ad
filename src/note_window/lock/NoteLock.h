#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QString>

class Authenticator;
class NoteModel;

// Locking a note behind the account password and opening it again. A locked
// note is closed (its text covered) until the user authenticates; the shell
// closes it again after a minute without use, on screen lock and on sleep.
class NoteLock final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteLock)
public:
    // Without an available `authenticator` no note is locked, since it could
    // never be opened again.
    NoteLock(NoteModel& model, Authenticator* authenticator, QObject* parent = nullptr);
    ~NoteLock() override;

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
    // Emits passwordRequested(); the window answers with finishUnlock().
    void unlockWithPassword();
    void finishUnlock(bool success);

Q_SIGNALS:
    // The text was covered: no colour fan stays open and no view keeps the
    // keyboard.
    void closed();
    // Ask for the password with `reason`, then call finishUnlock().
    void passwordRequested(const QString& reason);
    // The password opened the note: it comes to the front, editor focused.
    void opened();

private:
    void close();

    NoteModel& m_model;
    QPointer<Authenticator> m_authenticator;
};
