#pragma once

#include <QString>
#include <QUuid>

// One open note as the menu and the automation interface list it.
struct NoteSummary {
    QUuid id;
    QString title;
    friend bool operator==(const NoteSummary&, const NoteSummary&) = default;
};

// The title shown for a note: its custom title without surrounding spaces
// and tabs, else "Locked Note" while it is locked, else its automatic title.
QString summaryTitle(const QString& customTitle, bool lockedShut, const QString& automaticTitle);
