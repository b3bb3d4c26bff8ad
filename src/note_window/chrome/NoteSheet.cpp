#include "note_window/chrome/NoteSheet.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>

namespace {

constexpr int kBelowHeader = 30;

// Places the sheet each time it is shown, once its size is known.
class SheetPlacer final : public QObject {
public:
    SheetPlacer(QDialog& sheet, QWidget& note) : QObject(&sheet), m_note(&note) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && m_note) {
            auto* sheet = static_cast<QWidget*>(watched);
            const QRect note = m_note->frameGeometry();
            sheet->move(note.x() + (note.width() - sheet->width()) / 2, note.y() + kBelowHeader);
        }
        return false;
    }

private:
    QPointer<QWidget> m_note;
};

} // namespace

void presentAsSheet(QDialog& dialog, QWidget& note)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::FramelessWindowHint;
    flags.setFlag(Qt::WindowStaysOnTopHint, note.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    dialog.setWindowFlags(flags);
    dialog.setWindowModality(Qt::WindowModal);
    // Without the window manager's frame the sheet draws its own edge.
    dialog.setObjectName(QStringLiteral("noteSheet"));
    dialog.setStyleSheet(QStringLiteral("QDialog#noteSheet { border: 1px solid palette(dark); }"));
    dialog.installEventFilter(new SheetPlacer(dialog, note));
}
