#pragma once

#include <QDateTime>

#include <optional>

// A date as "notes.json" keeps it: seconds since 1 January 2001 00:00 UTC,
// with whatever fraction the file gave, so a date read and saved again is
// the same number. Clocks and views see it to the millisecond.
class StoredDate {
public:
    StoredDate() = default;
    // Implicit on purpose: every date the program makes is a QDateTime.
    StoredDate(const QDateTime& date);

    // Nothing for a number that is not finite or lies millions of years away.
    static std::optional<StoredDate> fromReferenceSeconds(double seconds);

    double referenceSeconds() const { return m_seconds; }
    QDateTime toDateTime() const;

    friend bool operator==(const StoredDate&, const StoredDate&) = default;

private:
    explicit StoredDate(double seconds) : m_seconds(seconds) { }

    double m_seconds = 0;
};
