#pragma once

#include <QWidget>

class NoteModel;
class QLineEdit;

// The note's own title above its text: the title as up to three lines that
// start editing when clicked, or the field while it is edited, or nothing.
class BodyTitle : public QWidget {
    Q_OBJECT
public:
    explicit BodyTitle(NoteModel& model, QWidget* parent = nullptr);

    // Follows the model; run after each of its changes.
    void refresh();
    bool isEditing() const;
    // Made the first time the title is edited and kept: null until then.
    QLineEdit* field() const { return m_field; }
    // Height the title takes in `width`, its top padding included.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    void commit(bool submitted);
    // The title as drawn: at most three lines, the last ending in "…" when
    // the title goes on.
    QStringList shownLines() const;

Q_SIGNALS:
    // Editing ended with the title written.
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hasTitleLine() const;
    QRectF textRect() const;
    QLineEdit& ensureField();
    void placeField();

    NoteModel& m_model;
    QLineEdit* m_field = nullptr;
};
