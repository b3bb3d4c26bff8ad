#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QMenu;
class QWidget;

// The Linux form of a share picker: a menu with "Copy", "Save As…" and
// "Open With <the default application>" for a text or an image file.
namespace SharePicker {

struct Item {
    // Exactly one of the two: text, or the path of a PNG file.
    QString text;
    QString pngPath;
    // File name suggested for a saved or opened text.
    QString textFileName;
};

// The menu for `item`; the caller pops it up.
QMenu* menu(const Item& item, QWidget* parent);
// Pops the menu up below `anchor`, a rectangle of `view` (top-left
// coordinates).
void show(const Item& item, QWidget* view, const QRect& anchor);

} // namespace SharePicker
