#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class NoteModel;

// The peel-away timer's rules: the presets, the urgency of a timed note and
// the texts that announce a peel.
namespace PeelAway {

struct Preset {
    QString title;
    // Called when the item is chosen, with the time then.
    QDateTime (*date)(const QDateTime& now);
};

QList<Preset> presets();

// 09:00 local wall-clock time on the next calendar day, also across a clock
// change; where 09:00 does not exist that day, the first valid time after it.
QDateTime tomorrowAtNine(const QDateTime& now);

// 0 without a time; rises linearly to 1 over the last ten minutes at most.
double urgency(const NoteModel& note, const QDateTime& now);

// Sets or clears the note's time and restarts its urgency window.
void setTime(NoteModel& note, const std::optional<QDateTime>& date, const QDateTime& now);

// "in 9 minutes", "in 2 hours", "tomorrow", "2 minutes ago".
QString relativeText(const QDateTime& when, const QDateTime& now);
// The first, disabled item of the Peel Away menu.
QString peelsAwayTitle(const QDateTime& when, const QDateTime& now);

QString peeledSummary();
// Plain text; the notification layer escapes it for the server.
QString peeledBody(const QString& title);

// What the shell's tick does with one note.
enum class TickStep { Nothing, ResetUrgency, WriteUrgency, Peel };
struct TickDecision {
    TickStep step = TickStep::Nothing;
    double urgency = 0.0;
};
// Writes the urgency only when it moves by more than 0.02, so a second's
// tick rarely announces a change of the note.
TickDecision tick(const NoteModel& note, const QDateTime& now);
// The first time from `now` on at which tick() has something to do for the
// note: now for a stale urgency or a time that has come, the moment its
// urgency next moves by more than the step, or its time, whichever is
// first; none for a note without a time and at rest.
std::optional<QDateTime> nextTick(const NoteModel& note, const QDateTime& now);

} // namespace PeelAway
