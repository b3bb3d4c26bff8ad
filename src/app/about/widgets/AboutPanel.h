#pragma once

#include <QWidget>

class QLabel;

// The About window: the program icon, the name, the version and one centred
// credits line with a link.
class AboutPanel final : public QWidget {
    Q_OBJECT
public:
    explicit AboutPanel(QWidget* parent = nullptr);

    // Opens the one About window, or brings it to the front.
    static void showAboutPanel();

    QString creditsHtml() const;
    // The narrowest the window gets: its whole title fits a title bar.
    int minimumWidthForTitle() const;
    // What a title bar needs besides the title: icon, buttons, padding.
    static constexpr int kTitleBarRoom = 140;

private:
    void drawIcon();

    QLabel* m_icon;
    QLabel* m_credits;
};
