#pragma once

#include "common/TextRange.h"

#include <QRectF>

#include <functional>
#include <optional>

class ChecklistTextView;
class QKeyEvent;
class QMimeData;
class QMouseEvent;

// The typing rules, the editor's keys, checkbox clicks and paste, applied to
// the editor through its key and mouse hooks and its mime-data insertion.
namespace EditorInput {

// The note window's operations that some keys reach; a key whose operation
// is unset is swallowed.
struct PanelActions {
    std::function<void()> duplicate;
    std::function<void(bool forward)> turnPage;
};

// The editor's key hook: true when the key was handled here.
bool handleKey(ChecklistTextView& view, QKeyEvent& event, const PanelActions& panel = {});
// The editor's mouse hook: true when the press ticked or unticked a box.
bool handleMousePress(ChecklistTextView& view, QMouseEvent& event);
// Paste, drop and middle-click paste: true when something was inserted.
bool paste(ChecklistTextView& view, const QMimeData& data);
bool pasteMarkdown(ChecklistTextView& view, const QMimeData& data);

// Installs handleKey and handleMousePress as the view's hooks.
void install(ChecklistTextView& view, PanelActions panel = {});

// Where clicks tick the box of `line` (note indices), in viewport
// coordinates; nothing when the line is empty or not laid out.
std::optional<QRectF> checkboxHitRect(const ChecklistTextView& view, TextRange line);

} // namespace EditorInput
