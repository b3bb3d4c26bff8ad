#pragma once

#include "common/widgets/BackgroundMove.h"

#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPlainTextEdit;
class QuickAddController;
class QuickAddModel;

// The Quick Add panel's content: header with the "N saved" count, the text
// field growing from 1 to 10 lines, and the key hints. Always light.
class QuickAddView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 520;
    static constexpr int kCornerRadius = 14;
    static constexpr int kMaxLines = 10;

    QuickAddView(QuickAddModel& model, QuickAddController& controller, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }
    QLabel* savedLabel() const { return m_saved; }
    // Lines the text field shows now (1 to 10).
    int shownLines() const { return m_shownLines; }

Q_SIGNALS:
    // The content's height changed; the panel follows.
    void heightChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showText(const QString& text);
    void showSavedCount(int count);
    void fitEditor();

    QuickAddModel& m_model;
    QuickAddController& m_controller;
    QPlainTextEdit* m_editor = nullptr;
    QLabel* m_saved = nullptr;
    QLabel* m_savedIcon = nullptr;
    QWidget* m_savedBox = nullptr;
    QGraphicsOpacityEffect* m_savedOpacity = nullptr;
    int m_shownLines = 1;
    BackgroundMove m_move;
};
