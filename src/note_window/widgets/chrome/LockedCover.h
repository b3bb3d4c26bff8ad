#pragma once

#include <QWidget>

// Covers a locked note that is not opened: the lock, the note's title and
// the Unlock button; a double click anywhere asks to unlock as well.
class LockedCover : public QWidget {
    Q_OBJECT
public:
    explicit LockedCover(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return m_title; }
    QRectF unlockButtonRect() const;

Q_SIGNALS:
    void unlockRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Rows {
        QRectF lock;
        QRectF title;
        QRectF button;
    };
    Rows rows() const;

    QString m_title;
    bool m_pressedButton = false;
};
