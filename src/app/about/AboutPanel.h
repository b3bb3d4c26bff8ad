#pragma once

#include <QWidget>

class QLabel;

// The About window: the note glyph, the name, the version and one centred
// credits line with a link.
class AboutPanel final : public QWidget {
    Q_OBJECT
public:
    explicit AboutPanel(QWidget* parent = nullptr);

    // Opens the one About window, or brings it to the front.
    static void showAboutPanel();

    QString creditsHtml() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void drawIcon();

    QLabel* m_icon;
    QLabel* m_credits;
};
