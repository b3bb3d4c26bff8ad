#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

class QPainter;

// The paper of a note over its glass: the colour at 0.86, the sheen, the
// shade towards the bottom and the lip along the top edge. Colour changes
// cross-fade in 0.15 s.
class NotePaper : public QWidget {
    Q_OBJECT
public:
    explicit NotePaper(QWidget* parent = nullptr);

    QColor color() const { return m_shown; }
    void setColor(const QColor& color, bool animated);
    bool isFading() const { return m_fade.state() == QAbstractAnimation::Running; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(QPainter& painter) const;

    QColor m_target;
    QColor m_shown;
    QVariantAnimation m_fade;
};
