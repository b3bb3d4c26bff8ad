/*
 * Keeps the tour's navigation, the current page and the page sliding out, together with the footer
 * that drives them. To change the page, go through navigation(): its signal makes the view build
 * the page and slide to it. While a slide runs, currentPage() is already the incoming page.
 */
#pragma once

#include "app/welcome/WelcomeNavigation.h"
#include "common/widgets/BackgroundMove.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class PageDots;
class TourButton;
class WelcomeSettings;

// The whole tour in its window: the page area, where pages slide in and
// out, over the footer with Back, the page dots and the forward button.
class WelcomeView final : public QWidget {
    Q_OBJECT
public:
    WelcomeView(WelcomeSettings& settings, bool captureAllowed, QWidget* parent = nullptr);

    WelcomeNavigation& navigation() { return m_navigation; }
    QWidget* currentPage() const { return m_page; }
    TourButton& backButton() const { return *m_back; }
    TourButton& forwardButton() const { return *m_forward; }
    PageDots& dots() const { return *m_dots; }
    bool isSliding() const { return m_slide.state() == QAbstractAnimation::Running; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showPage(int page, bool forward);
    void updateFooter();
    void finishSlide();
    void placeSlide(double progress);

    // Handed to every page made, so it has to outlive the view.
    WelcomeSettings& m_settings;
    bool m_captureAllowed;
    WelcomeNavigation m_navigation;
    QWidget* m_pageArea;
    QWidget* m_page = nullptr;
    // Null except during a slide, and it clears itself if the page is deleted.
    QPointer<QWidget> m_leaving;
    // Read on every tick, so it holds the direction for the whole slide.
    bool m_slideForward = true;
    QVariantAnimation m_slide;
    TourButton* m_back;
    PageDots* m_dots;
    TourButton* m_forward;
    BackgroundMove m_move;
};
