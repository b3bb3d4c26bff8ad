#include "note_window/widgets/chrome/NoteDialog.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>

namespace {

constexpr int kBelowHeader = 30;

void place(QWidget& dialog, const QWidget& note)
{
    const QRect frame = note.frameGeometry();
    dialog.move(frame.x() + (frame.width() - dialog.width()) / 2, frame.y() + kBelowHeader);
}

// Places the dialog again whenever it is shown or changes size.
class DialogPlacer final : public QObject {
public:
    DialogPlacer(QDialog& dialog, QWidget& note) : QObject(&dialog), m_note(&note) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Resize) && m_note)
            place(*static_cast<QWidget*>(watched), *m_note);
        return false;
    }

private:
    QPointer<QWidget> m_note;
};

} // namespace

void presentOnNote(QDialog& dialog, QWidget& note)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::FramelessWindowHint;
    flags.setFlag(Qt::WindowStaysOnTopHint, note.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    dialog.setWindowFlags(flags);
    dialog.setWindowModality(Qt::WindowModal);
    // Without the window manager's frame the dialog draws its own edge.
    dialog.setObjectName(QStringLiteral("noteSheet"));
    dialog.setStyleSheet(QStringLiteral("QDialog#noteSheet { border: 1px solid palette(dark); }"));
    dialog.installEventFilter(new DialogPlacer(dialog, note));
    // A position before the first show goes to the window manager with the
    // window, so it does not place the dialog itself.
    dialog.adjustSize();
    place(dialog, note);
}
