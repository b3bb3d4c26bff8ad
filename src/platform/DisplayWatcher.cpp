/*
 * Merges Qt's screen signals into the single displaysChanged(). The constructor connects the
 * application-wide signals, and watchScreen() adds those of each screen.
 */
#include "platform/DisplayWatcher.h"

#include <QGuiApplication>
#include <QScreen>

QtDisplayWatcher::QtDisplayWatcher(QObject* parent) : DisplayWatcher(parent)
{
    auto* app = qGuiApp;
    if (!app) return;
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        Q_EMIT displaysChanged();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &DisplayWatcher::displaysChanged);
    connect(app, &QGuiApplication::primaryScreenChanged, this, &DisplayWatcher::displaysChanged);
    // Screens already present cause no screenAdded, so their geometry changes would go unnoticed
    // without this loop.
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
}

void QtDisplayWatcher::watchScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &DisplayWatcher::displaysChanged);
    connect(screen, &QScreen::availableGeometryChanged, this, &DisplayWatcher::displaysChanged);
}
