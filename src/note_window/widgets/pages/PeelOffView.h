#pragma once

#include "common/Appearance.h"
#include "common/Clock.h"
#include "note_window/pages/CurlAnimations.h"

#include <QTimer>
#include <QWidget>

// The whole note curling off its corner when its peel-away time is due,
// drawn over the note from a snapshot. Takes no clicks; the note window
// closes the note itself 0.95 s after it starts.
class PeelOffView final : public QWidget {
    Q_OBJECT

public:
    PeelOffView(const PeelOff& peel, Appearance appearance, QWidget* parent,
        Clock& clock = Clock::system());

    const PeelOffAnimation& animation() const { return m_animation; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PeelOffAnimation m_animation;
    Appearance m_appearance;
    QTimer m_frameTimer;
    bool m_started = false;
};
