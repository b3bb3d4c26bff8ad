/*
 * Offers a text or a PNG file for sharing through a small menu: copy it, save it, or open it in
 * the default application. An item with a pngPath is treated as an image throughout, and one
 * without as text. show() places the menu that menu() builds; the work happens later, when an
 * entry is chosen, so the handlers carry their own copy of the item.
 */
#include "note_window/widgets/menu/SharePicker.h"

#include "common/FileAccess.h"
#include "note_window/menu/NoteMenuContent.h"
#include "note_window/widgets/menu/ActionMenuItem.h"
#include "note_window/widgets/menu/NoteCard.h"
#include "notes/NotesLog.h"
#include "notes/export/NoteExport.h"
#include "platform/DesktopEntries.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QUrl>

namespace SharePicker {

namespace {

// Free functions have no tr() of their own; this one looks strings up under a fixed context, which
// translations must use too.
QString tr(const char* text)
{
    return QCoreApplication::translate("SharePicker", text);
}

QByteArray bytesOf(const Item& item)
{
    if (item.pngPath.isEmpty()) return item.text.toUtf8();
    // The PNG is read when an entry is chosen, not when the menu opens, so the file has to last
    // until then. A failed read gives empty bytes.
    return FileAccess::read(item.pngPath).value_or(QByteArray());
}

void saveAs(const Item& item, QWidget* parent)
{
    const bool image = !item.pngPath.isEmpty();
    const QString suggested = image ? QFileInfo(item.pngPath).fileName() : item.textFileName;
    const QString path = QFileDialog::getSaveFileName(parent, tr("Save As…"),
        QDir::home().filePath(suggested), image ? tr("PNG image (*.png)") : tr("Text (*.txt)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty()) return;
    const QByteArray bytes = bytesOf(item);
    if (QString error; !FileAccess::writePrivately(path, bytes, &error))
        qCWarning(lcStore) << "Could not save" << path << ":" << error;
}

void openWith(const Item& item)
{
    QString path = item.pngPath;
    // Another program needs a file to open: an image already has one, while text is written to a
    // shared file first.
    if (path.isEmpty()) path = NoteExport::writeSharedFile(item.text.toUtf8(), item.textFileName);
    if (path.isEmpty()) return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        qCWarning(lcStore) << "No application opened" << path;
}

} // namespace

QMenu* menu(const Item& item, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Each item is the menu's child, and the menu the parent's: a chosen
    // item finds both.
    auto* copy = new ActionMenuItem(tr("Copy"), menu);
    // The item is captured by value because popup() returns at once, and the caller's item may be
    // gone before the click.
    QObject::connect(copy, &QAction::triggered, menu, [item] {
        if (item.pngPath.isEmpty())
            NoteCard::copyTextToClipboard(item.text);
        else
            NoteCard::copyPngToClipboard(bytesOf(item));
    });
    menu->addAction(copy);
    auto* save = new ActionMenuItem(tr("Save As…"), menu);
    QObject::connect(save, &QAction::triggered, menu, [item, parent] { saveAs(item, parent); });
    menu->addAction(save);
    const QString mime
        = item.pngPath.isEmpty() ? QStringLiteral("text/plain") : QStringLiteral("image/png");
    const QList<DesktopEntries::Entry> installed = DesktopEntries::installed();
    if (const auto id = DesktopEntries::defaultApplication(mime, installed)) {
        for (const DesktopEntries::Entry& entry : installed) {
            // The lookup gives only an id, so its entry is searched for the name to show. Without
            // a default application, or with an id that is not in the list, the menu has just the
            // first two entries.
            if (entry.id != *id) continue;
            auto* open = new ActionMenuItem(
                tr("Open With %1").arg(NoteMenuContent::escapedTitle(entry.name)), menu);
            QObject::connect(open, &QAction::triggered, menu, [item] { openWith(item); });
            menu->addAction(open);
            break;
        }
    }
    return menu;
}

void show(const Item& item, QWidget* view, const QRect& anchor)
{
    if (!view) return;
    QMenu* picker = menu(item, view);
    // bottomLeft() is the last row inside the rectangle, so one more pixel puts the menu just
    // below it: an anchor at 27, 7 of size 20 by 16 gives 27, 22 and the menu opens at 27, 23.
    picker->popup(view->mapToGlobal(anchor.bottomLeft() + QPoint(0, 1)));
}

} // namespace SharePicker
