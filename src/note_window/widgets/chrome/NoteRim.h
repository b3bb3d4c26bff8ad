#pragma once

#include <QWidget>

class QPainter;

// The hairline rim drawn over the whole note, lighter towards the top left.
class NoteRim : public QWidget {
    Q_OBJECT
public:
    explicit NoteRim(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(QPainter& painter) const;
};
