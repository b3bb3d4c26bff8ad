#pragma once

#include <QIcon>
#include <QString>

// A desktop file's Icon: a theme name or a file path; empty when neither.
QIcon appIcon(const QString& icon);
