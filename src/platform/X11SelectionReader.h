#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

// Reads one conversion of an X selection as the ICCCM describes it, from the
// event loop: ConvertSelection to a window of our own, the reply's property
// read in pieces over several turns, and an incremental (INCR) transfer
// chunk by chunk. Qt's own clipboard read waits for the owner inside one
// turn, so a large clipboard or a slow owner stops the window meanwhile.
// Runs on Qt's connection; isAvailable() is false off X11.
class X11SelectionReader final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(X11SelectionReader)

public:
    // An owner that sends nothing for this long is given up on.
    static constexpr std::chrono::milliseconds kDefaultTimeout { 3000 };
    // More than this is refused rather than held in memory.
    static constexpr qsizetype kDefaultLargest = 256LL * 1024 * 1024;

    explicit X11SelectionReader(QObject* parent = nullptr);
    ~X11SelectionReader() override;

    [[nodiscard]] bool isAvailable() const { return m_window != 0; }
    bool isReading() const { return m_phase != Phase::Idle; }

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout.setInterval(timeout); }
    void setLargest(qsizetype bytes) { m_largest = bytes; }

    // Asks the owner of `selection` (such as "CLIPBOARD") for `target`
    // (such as "UTF8_STRING" or "TARGETS"); a read under way is dropped.
    // Ends in finished() or failed(), never within this call.
    void read(const QByteArray& selection, const QByteArray& target);
    void cancel();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    enum class Failure { NoOwner, Refused, TimedOut, TooLarge, XError };

Q_SIGNALS:
    // Each piece of the answer as it comes, before finished() hands over
    // all of them: a large text can be decoded meanwhile.
    void received(QByteArrayView piece);
    // `type` is the name of the property's type (such as "UTF8_STRING" or
    // "ATOM"); atoms come as 32-bit values in the machine's byte order.
    void finished(const QByteArray& bytes, const QByteArray& type);
    void failed(X11SelectionReader::Failure failure);

private:
    enum class Phase {
        Idle,
        AwaitingTime,
        AwaitingNotify,
        ReadingReply,
        AwaitingChunk,
        ReadingChunk,
        Failing,
    };

    // The next piece of the property, or a failure found inside Qt's dispatch.
    void step();
    void failLater(Failure failure);
    void fail(Failure failure);
    void succeed();

    quint32 m_window = 0;
    quint32 m_property = 0;
    quint32 m_incrAtom = 0;
    quint32 m_selection = 0;
    quint32 m_target = 0;
    Phase m_phase = Phase::Idle;
    quint32 m_type = 0;
    QByteArray m_bytes;
    // Where the next piece starts within the property, in 32-bit units.
    quint32 m_offset = 0;
    qsizetype m_chunkBytes = 0;
    std::optional<Failure> m_pendingFailure;
    qsizetype m_largest = kDefaultLargest;
    QTimer m_timeout;
    QTimer m_step;
};
