#pragma once

#include "platform/Utf8Pieces.h"
#include "platform/X11SelectionReader.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

class QMimeData;

// What a paste reads from the clipboard. While another program owns it on
// X11, the format wanted is read from the event loop, so a large text or a
// slow owner leaves the window answering; our own clipboard, other
// platforms, what only Qt can convert (images, files) and a read that
// fails come from Qt's clipboard at once.
class ClipboardReader final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClipboardReader)

public:
    explicit ClipboardReader(QObject* parent = nullptr);

    // Reads the first of `formats` the owner offers ("text/plain", or a MIME
    // type offered under its own name), else whatever Qt reads. Ends in
    // ready(), within this call when Qt answers, or in abandoned(); a read
    // under way is dropped.
    void read(const QStringList& formats);
    void cancel();
    bool isReading() const { return m_phase != Phase::Idle; }

    X11SelectionReader& selectionReader() { return m_selection; }

Q_SIGNALS:
    void ready(const QMimeData& data);
    // The owner did not answer in time, or offered more than we hold.
    void abandoned();

private:
    enum class Phase { Idle, Targets, Data };

    void onTargets(const QByteArray& bytes, const QByteArray& type);
    void onData(const QByteArray& bytes, const QByteArray& type);
    void readFromQt();

    X11SelectionReader m_selection;
    Phase m_phase = Phase::Idle;
    QStringList m_formats;
    QString m_format;
    // A text is decoded as it comes, so its last turn has little left to do.
    Utf8Pieces m_text;
};
