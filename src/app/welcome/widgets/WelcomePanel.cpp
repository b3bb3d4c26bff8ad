#include "app/welcome/widgets/WelcomePanel.h"

#include "app/welcome/WelcomeFrame.h"
#include "app/welcome/widgets/WelcomeView.h"
#include "platform/X11WindowHints.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

WelcomePanel::WelcomePanel(WelcomeSettings& settings, bool captureAllowed)
    : QWidget(nullptr,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowStaysOnTopHint),
      m_view(new WelcomeView(settings, captureAllowed, this))
{
    // The title is hidden: the window manager's bar carries only the close button.
    setWindowTitle(QString());
    setFixedSize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(&m_view->navigation(), &WelcomeNavigation::closeRequested, this,
        [this] { QWidget::close(); });
}

bool WelcomePanel::isShown() const
{
    return isVisible();
}

void WelcomePanel::present()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) {
        // A screen smaller than the tour (a scaled one) gets a smaller tour
        // whose buttons are all on it.
        const QRect frame
            = welcomeFrame(QSize(kWidth, kHeight), screen->availableGeometry(), kTitleBarAllowance);
        setFixedSize(frame.size());
        setGeometry(frame);
    }
    show();
    raise();
    activateWindow();
}

void WelcomePanel::close()
{
    QWidget::close();
}

void WelcomePanel::keyPressEvent(QKeyEvent* event)
{
    // Return is the forward button's, wherever the focus is.
    if (m_view->navigation().handleKey(event->key(), event->modifiers())) return;
    QWidget::keyPressEvent(event);
}

void WelcomePanel::showEvent(QShowEvent* event)
{
    // Written before the map, where the window manager reads them. The
    // tour is moved and closed, never resized, minimised or maximised.
    if (QWindow* handle = windowHandle()) {
        X11WindowHints::setOnAllWorkspaces(*handle);
        using Motif = X11WindowHints::MotifHints;
        X11WindowHints::setMotifHints(*handle,
            { Motif::kMove | Motif::kClose, Motif::kBorder | Motif::kTitle | Motif::kMenu });
    }
    QWidget::showEvent(event);
}
