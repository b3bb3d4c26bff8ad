#include "note_window/peel/PeelAway.h"

#include "notes/NoteModel.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace PeelAway {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("PeelAway", text);
}

enum class Unit { Second, Minute, Hour, Day, Week, Month, Year };

// English needs no plural rules beyond one and many.
QString phrase(bool future, qint64 n, Unit unit)
{
    static const char* const one[] = { QT_TRANSLATE_NOOP("PeelAway", "second"),
        QT_TRANSLATE_NOOP("PeelAway", "minute"), QT_TRANSLATE_NOOP("PeelAway", "hour"),
        QT_TRANSLATE_NOOP("PeelAway", "day"), QT_TRANSLATE_NOOP("PeelAway", "week"),
        QT_TRANSLATE_NOOP("PeelAway", "month"), QT_TRANSLATE_NOOP("PeelAway", "year") };
    static const char* const many[] = { QT_TRANSLATE_NOOP("PeelAway", "seconds"),
        QT_TRANSLATE_NOOP("PeelAway", "minutes"), QT_TRANSLATE_NOOP("PeelAway", "hours"),
        QT_TRANSLATE_NOOP("PeelAway", "days"), QT_TRANSLATE_NOOP("PeelAway", "weeks"),
        QT_TRANSLATE_NOOP("PeelAway", "months"), QT_TRANSLATE_NOOP("PeelAway", "years") };
    const auto index = static_cast<std::size_t>(unit);
    const QString word = tr(n == 1 ? one[index] : many[index]);
    return future ? tr("in %1 %2").arg(n).arg(word) : tr("%1 %2 ago").arg(n).arg(word);
}

constexpr double kUrgencyWindow = 600.0;
constexpr double kUrgencyStep = 0.02;

QDateTime inTenMinutes(const QDateTime& now)
{
    return now.addSecs(600);
}

QDateTime inOneHour(const QDateTime& now)
{
    return now.addSecs(3600);
}

// The seconds over which the urgency rises to 1.
double urgencyWindow(const NoteModel& note, const QDateTime& expires, const QDateTime& now)
{
    const QDateTime start = note.expiryStart().value_or(now);
    const double total = double(start.msecsTo(expires)) / 1000.0;
    return total <= 1.0 ? 1.0 : std::min(total, kUrgencyWindow);
}

} // namespace

QList<Preset> presets()
{
    return {
        { tr("In 10 Minutes"), &inTenMinutes },
        { tr("In 1 Hour"), &inOneHour },
        { tr("Tomorrow at 9:00"), &tomorrowAtNine },
    };
}

QDateTime tomorrowAtNine(const QDateTime& now)
{
    const QDateTime local = now.toLocalTime();
    const QDate tomorrow = local.date().addDays(1);
    // Wall-clock 09:00, not nine elapsed hours after midnight: those differ
    // by an hour on the day the clocks change.
    QDateTime nine(tomorrow, QTime(9, 0), Qt::LocalTime);
    if (nine.isValid()) return nine;
    // 09:00 falls into a gap: the first minute of that morning that exists.
    for (int minutes = 1; minutes <= 24 * 60; ++minutes) {
        const QDateTime later(tomorrow, QTime(9, 0).addSecs(minutes * 60), Qt::LocalTime);
        if (later.isValid() && later.time() >= QTime(9, 0)) return later;
    }
    return local.addDays(1);
}

double urgency(const NoteModel& note, const QDateTime& now)
{
    const std::optional<QDateTime> expires = note.expiresAt();
    if (!expires) return 0.0;
    const double window = urgencyWindow(note, *expires, now);
    const double remaining = double(now.msecsTo(*expires)) / 1000.0;
    return std::clamp(1.0 - remaining / window, 0.0, 1.0);
}

void setTime(NoteModel& note, const std::optional<QDateTime>& date, const QDateTime& now)
{
    note.setExpiresAt(date);
    note.setExpiryStart(date ? std::optional<QDateTime>(now) : std::nullopt);
    note.setPeelUrgency(urgency(note, now));
}

QString relativeText(const QDateTime& when, const QDateTime& now)
{
    const qint64 seconds = now.secsTo(when);
    const bool future = seconds >= 0;
    const qint64 span = std::llabs(seconds);
    if (span == 0) return tr("now");
    // The largest unit that fits the elapsed span; from a day on, calendar
    // days count, so a time tomorrow morning reads "tomorrow".
    if (span < 60) return phrase(future, span, Unit::Second);
    if (span < 3600) return phrase(future, span / 60, Unit::Minute);
    if (span < 86400) return phrase(future, span / 3600, Unit::Hour);
    const qint64 days = std::llabs(now.toLocalTime().date().daysTo(when.toLocalTime().date()));
    if (days <= 1) return future ? tr("tomorrow") : tr("yesterday");
    if (days < 7) return phrase(future, days, Unit::Day);
    if (days < 31) return phrase(future, days / 7, Unit::Week);
    if (days < 365) return phrase(future, days / 30, Unit::Month);
    return phrase(future, days / 365, Unit::Year);
}

QString peelsAwayTitle(const QDateTime& when, const QDateTime& now)
{
    return tr("Peels away %1").arg(relativeText(when, now));
}

QString peeledSummary()
{
    return tr("Note peeled away");
}

QString peeledBody(const QString& title)
{
    return tr("\u201c%1\u201d is in Recently Deleted in the Skylatch menu, if you still need it.")
        .arg(title);
}

TickDecision tick(const NoteModel& note, const QDateTime& now)
{
    const std::optional<QDateTime> expires = note.expiresAt();
    if (!expires) {
        if (note.peelUrgency() != 0.0) return { TickStep::ResetUrgency, 0.0 };
        return {};
    }
    if (*expires <= now) return { TickStep::Peel, 0.0 };
    const double value = urgency(note, now);
    if (std::abs(value - note.peelUrgency()) > kUrgencyStep)
        return { TickStep::WriteUrgency, value };
    return {};
}

std::optional<QDateTime> nextTick(const NoteModel& note, const QDateTime& now)
{
    if (tick(note, now).step != TickStep::Nothing) return now;
    const std::optional<QDateTime> expires = note.expiresAt();
    if (!expires) return std::nullopt;
    // Without a start the window is what remains: nothing moves before the
    // last second.
    if (!note.expiryStart()) return std::max(now, expires->addSecs(-1));
    // The urgency only rises with time: the next write is due once it is
    // more than a step above the value written last.
    const double above = note.peelUrgency() + kUrgencyStep;
    if (above >= 1.0) return *expires;
    const double window = urgencyWindow(note, *expires, now);
    const auto before = qint64(std::floor(window * (1.0 - above) * 1000.0));
    // The millisecond of the crossing, or the next where rounding puts the
    // step only just short.
    QDateTime crossing = std::clamp(expires->addMSecs(-before), now, *expires);
    if (tick(note, crossing).step == TickStep::Nothing) crossing = crossing.addMSecs(1);
    return std::min(crossing, *expires);
}

} // namespace PeelAway
