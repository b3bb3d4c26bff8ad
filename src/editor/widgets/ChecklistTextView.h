#pragma once

#include "common/Appearance.h"
#include "editor/EditorEdit.h"
#include "editor/FormattingCommands.h"

#include <QTextEdit>

#include <functional>
#include <optional>

class ChecklistLayoutManager;
class NoteModel;
class RichTextDocument;

// The note editor's text view: a QTextEdit on a document bridged to our rich
// text, with checkboxes drawn for the circles at line starts, and the
// formatting commands. Each command is one undo step.
class ChecklistTextView final : public QTextEdit {
    Q_OBJECT

public:
    explicit ChecklistTextView(QWidget* parent = nullptr);
    ~ChecklistTextView() override;

    RichTextDocument& richText() const { return *m_richText; }
    const RichText& content() const;
    Appearance appearance() const;
    // Redraws text and boxes for the paper; reloads the text (clears undo).
    void setAppearance(Appearance appearance);

    TextRange selection() const;
    void setSelection(TextRange range);
    TextAttributes typingAttributes() const;
    // Takes effect only while the selection is empty, as typing would.
    void setTypingAttributes(const TextAttributes& attributes);

    // Line and range operations.
    TextRange lineRange(int location) const;
    void replaceText(TextRange range, const RichText& replacement);
    void replaceLineStart(int lineStart, int length, const QString& marker);
    ChecklistState checkboxState(int lineStart, int length) const;
    // One undoable step; attribute-only edits leave the caret where it is.
    // Refused (nothing happens) while the view is read-only.
    bool applyEdit(const TextEdit& edit);
    // What a typing rule decided: its steps (one undo step each), then its
    // selection and typing attributes.
    void applyEditorEdit(const EditorEdit& edit);

    // Formatting commands.
    void toggleTrait(FormattingCommands::Trait trait);
    void toggleStrikethrough();
    void toggleUnderline();
    void toggleChecklist();
    void toggleBullet();
    void increaseFontSize();
    void decreaseFontSize();
    void setFontSize(double size);
    void applyFontStyle(NoteFontStyle style, NoteModel& model);
    void clearFormatting();
    void chooseImage();
    void insertImage(const QImage& image);
    FormattingState formattingState() const;

    // Where the typing rules are called: a handler that returns true has
    // dealt with the key and the platform's handling is skipped.
    using KeyHandler = std::function<bool(ChecklistTextView&, QKeyEvent&)>;
    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }
    // Where checkbox clicks are handled: a handler that returns true has
    // dealt with the press and the platform's handling is skipped.
    using MouseHandler = std::function<bool(ChecklistTextView&, QMouseEvent&)>;
    void setMouseHandler(MouseHandler handler) { m_mouseHandler = std::move(handler); }
    // Where pasting, dropping and middle-click pasting go: a handler that
    // returns true has inserted the data.
    using PasteHandler = std::function<bool(ChecklistTextView&, const QMimeData&)>;
    void setPasteHandler(PasteHandler handler) { m_pasteHandler = std::move(handler); }
    // Keys the editor claims before window shortcuts see them.
    using ShortcutClaim = std::function<bool(const QKeyEvent&)>;
    void setShortcutClaim(ShortcutClaim claim) { m_shortcutClaim = std::move(claim); }
    // Picks the image file for chooseImage(); the file dialog when unset.
    using FileChooser = std::function<QString(QWidget*)>;
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }

    // The width images are fitted to; absent before the first layout.
    std::optional<double> textContainerWidth() const;

protected:
    bool event(QEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void apply(const CommandResult& result);
    void applyPalette();
    // Printable text typed without Ctrl: what coalesces into one undo step.
    static bool isTypedText(const QKeyEvent& event);

    RichTextDocument* m_richText;
    ChecklistLayoutManager* m_layoutManager;
    KeyHandler m_keyHandler;
    MouseHandler m_mouseHandler;
    PasteHandler m_pasteHandler;
    ShortcutClaim m_shortcutClaim;
    FileChooser m_fileChooser;
    bool m_inKeyPress = false;
    bool m_coalescingTyping = false;
};
