#pragma once

#include "note_window/fan/ColorFanArc.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTimer>

#include <optional>

class ColorFanState;
class ColorFanView;
class NoteModel;
class QShortcut;
class QWidget;

// A note's colour fan: a small window of swatches on an arc around the
// note's colour bead. While open it polls the pointer every 1/60 s: the
// swatch under it grows and the note previews that colour; a click picks
// it; moving beyond radius + 25 from the centre, or Escape in the note,
// closes the fan unchanged.
class ColorFanController final : public QObject {
    Q_OBJECT
public:
    // Where the fan reads the pointer when not from the X server (a bench
    // holds it still).
    class PointerSource {
    public:
        virtual ~PointerSource() = default;
        // The pointer in global points, y up; absent when it cannot be read.
        virtual std::optional<QPointF> pointer() = 0;
    };

    // `note` is the note's window: it owns the note and this fan.
    ColorFanController(NoteModel& model, QWidget* note);
    ~ColorFanController() override;

    // Opens around the bead of a note whose window has `noteFrame` (y up).
    void show(const QRectF& noteFrame);
    void trackMouse();
    void pick(int swatch);
    // Safe when closed.
    void dismiss();

    bool isOpen() const { return m_window != nullptr; }
    QWidget* window() const { return m_window; }
    ColorFanState* state() const { return m_state; }
    ColorFanView* view() const { return m_view; }
    QPointF center() const { return m_center; }
    const ColorFanArc& arc() const { return m_arc; }
    bool isTracking() const { return m_timer.isActive(); }

    // `source` outlives the fan; none: the X server's pointer.
    void setPointerSource(PointerSource* source) { m_pointer = source; }
    // The X server's pointer, in global points, y up.
    static std::optional<QPointF> systemPointer();

private:
    void applyMask();

    NoteModel& m_model;
    QWidget* m_note;
    QPointer<QWidget> m_window;
    QPointer<QShortcut> m_escape;
    ColorFanState* m_state = nullptr;
    ColorFanView* m_view = nullptr;
    QTimer m_timer;
    QPointF m_center;
    ColorFanArc m_arc = ColorFanArc::aboveRight();
    PointerSource* m_pointer = nullptr;
};
