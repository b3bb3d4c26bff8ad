#pragma once

#include <QObject>
#include <Qt>

// Where the welcome tour stands: its page and the direction of the last
// change. Back, the dots, the forward button and Return all go through here.
class WelcomeNavigation final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WelcomeNavigation)
public:
    static constexpr int kPageCount = 6;
    static constexpr int kLastPage = kPageCount - 1;

    explicit WelcomeNavigation(QObject* parent = nullptr);

    int page() const { return m_page; }
    // True when the last change went to a later page.
    bool forward() const { return m_forward; }
    bool canGoBack() const { return m_page > 0; }
    // The forward button reads "Start Writing" here and closes the tour.
    bool isLastPage() const { return m_page == kLastPage; }

    // Moves to `target`; false (and nothing happens) for a page outside the
    // tour or the page already shown.
    bool go(int target);
    void back();
    // The forward button: the next page, or the end of the tour.
    void advance();
    // Return (or Enter) runs the forward button; true when the key was used.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

Q_SIGNALS:
    void pageChanged(int page, bool forward);
    void closeRequested();

private:
    int m_page = 0;
    bool m_forward = true;
};
