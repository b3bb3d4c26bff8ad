/*
 * Turns back, forward and Return into page changes through go(), which alone sets the page and
 * reports it.
 */
#include "app/welcome/WelcomeNavigation.h"

WelcomeNavigation::WelcomeNavigation(QObject* parent) : QObject(parent) { }

bool WelcomeNavigation::go(int target)
{
    if (target < 0 || target > kLastPage || target == m_page) return false;
    // The direction needs the old page, so it is worked out before m_page changes: from 3 to 1
    // gives false.
    m_forward = m_page < target;
    m_page = target;
    Q_EMIT pageChanged(m_page, m_forward);
    return true;
}

void WelcomeNavigation::back()
{
    go(m_page - 1);
}

void WelcomeNavigation::advance()
{
    if (isLastPage())
        Q_EMIT closeRequested();
    else
        go(m_page + 1);
}

bool WelcomeNavigation::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // The keypad's Enter carries the keypad flag; any other modifier makes
    // another command.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    advance();
    return true;
}
