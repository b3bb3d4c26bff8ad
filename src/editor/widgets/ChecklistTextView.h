#pragma once

#include "common/Appearance.h"
#include "editor/EditorEdit.h"
#include "editor/EditorKeyCommands.h"
#include "editor/FormattingCommands.h"
#include "richtext/NoteFontStyle.h"

#include <QImage>
#include <QPointer>
#include <QTextEdit>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

class ChecklistLayoutManager;
class ClipboardReader;
class QTimer;
class NoteModel;
class RichTextDocument;
class SlicedEdit;
class SlicedMarkdown;

// The note editor's text view: a QTextEdit on a document bridged to our rich
// text, with checkboxes drawn for the circles at line starts, the formatting
// commands, and the editor's keys, typing rules, checkbox clicks and paste.
// Each command is one undo step, and undo puts the caret back where the
// step was made.
class ChecklistTextView final : public QTextEdit {
    Q_OBJECT

public:
    explicit ChecklistTextView(QWidget* parent = nullptr);
    ~ChecklistTextView() override;

    RichTextDocument& richText() const { return *m_richText; }
    // Replaces the whole text outside the undo history. A long text goes in
    // a slice per event-loop turn after its first, as a large edit does.
    // With `tidyFor`, it is tidied for that style as it goes in, a slice at
    // a time, as the tidy pass would leave it whole.
    void load(const RichText& text, std::optional<NoteFontStyle> tidyFor = std::nullopt);
    const RichText& content() const;
    Appearance appearance() const;
    // Redraws text and boxes for the paper; reloads the text (clears undo).
    void setAppearance(Appearance appearance);

    TextRange selection() const;
    void setSelection(TextRange range);
    TextAttributes typingAttributes() const;
    // Takes effect only while the selection is empty, as typing would.
    void setTypingAttributes(const TextAttributes& attributes);

    // The note's font style: large replacements are tidied for it before
    // they go in, so the editor lays them out once.
    NoteFontStyle fontStyle() const { return m_fontStyle; }
    void setFontStyle(NoteFontStyle style) { m_fontStyle = style; }
    // While the document announces an edit that went in tidied: its range.
    std::optional<TextRange> tidiedEdit() const { return m_tidiedEdit; }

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

    // A key of the editor's own, as if it had been pressed.
    void runCommand(EditorCommand command);
    // Undo and redo that give back the selection the step was made from,
    // or left, and scroll to it.
    void undoEdit();
    void redoEdit();
    // While the document reports a change that undo or redo made, from here
    // or from the context menu.
    bool isReplayingHistory() const { return m_replayingHistory; }
    // Paste from the clipboard, as plain text or as Markdown (nothing
    // without text on it). Another program's clipboard is read over
    // event-loop turns; the paste goes in once it has come.
    void pasteFromClipboard();
    void pasteMarkdown();
    // The clipboard reader the two above use.
    ClipboardReader& clipboardReader() const { return *m_clipboardReader; }

    // While a paste is read from the clipboard, a large edit goes in a
    // slice per event-loop turn, or a long Paste Markdown is converted for
    // one. Keys, clicks and every editing command wait until it is in and
    // then follow it in the order they came; drops are refused meanwhile.
    bool isInsertingSlices() const;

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
    // Asks for an image file with the file dialog and inserts it.
    void chooseImage();
    // Inserts the image in `file` at the selection; nothing when it reads
    // as no image.
    void insertImageFile(const QString& file);
    void insertImage(const QImage& image);
    FormattingState formattingState() const;

    // Room kept free below the text, where something lies over the view:
    // the text scrolls above it and a caret that showed stays in sight.
    void setBottomInset(int inset);
    int bottomInset() const { return viewportMargins().bottom(); }

    // The width images are fitted to; absent before the first layout.
    std::optional<double> textContainerWidth() const;

    // Rich text copied or dragged from a note: what a drop or paste inside a
    // note reads instead of the plain text, so attributes and images stay.
    static QString richTextMimeType();

Q_SIGNALS:
    // Before the view handles a key, a click, a drop or an undo or redo:
    // whatever should follow the last edit in its own step is due now.
    void aboutToHandleInput();
    // Keys that act on the note window rather than on the text.
    void duplicateRequested();
    void nextPageRequested();
    void previousPageRequested();
    // A large edit begins to go in slice by slice: `result` is the whole
    // text as it will be once it is in.
    void slicedEditStarted(const RichText& result);
    // It is all in, at `inserted`, as one undo step.
    void slicedEditFinished(TextRange inserted);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void apply(const CommandResult& result);
    void applyPalette();
    // Printable text typed without Ctrl: what coalesces into one undo step.
    static bool isTypedText(const QKeyEvent& event);
    // Keys that only move the caret or extend the selection, by what they
    // move: Qt's cursor keeps the column it aims for across moves by lines.
    enum class CaretMove { ByLine, ByPage, Other };
    static std::optional<CaretMove> caretMoveOf(const QKeyEvent& event);
    void moveCaret(QKeyEvent* event, CaretMove move);
    // A move by lines never leaves the caret on a checkbox or inside a
    // list marker: it goes on to the item's text.
    void keepCaretOffListMarkers();
    // Whether `line` (without its terminator) starts with a list marker.
    bool isListItem(TextRange line) const;
    // Backspace or Delete next to a CR LF pair removes both, as one break.
    bool deleteLineBreakPair(const QKeyEvent& event);
    bool isInsideLineBreakPair(int position) const;
    // Moves the caret and anchor out of a CR LF pair, onward in the
    // direction they came from `previousPosition`.
    void keepCaretOffLineBreakPairs(int previousPosition);
    // One undo step; the selection after it is `selectionAfter`, or where
    // the edit leaves it.
    bool applyStep(const TextEdit& edit, std::optional<TextRange> selectionAfter);
    // After an edit block that changed the document: leaves the selections
    // before and after it in that block's undo step.
    void rememberSelections(TextRange before, TextRange after);
    void restoreRememberedSelection();

    void pasteRead(const QMimeData& offered);
    void pasteMarkdownFrom(const QMimeData& offered);
    void startSlicedEdit(TextRange range, RichText replacement, TextRange selectionBefore,
        std::optional<TextRange> selectionAfter);
    void dropSlicedEdit();
    // Input and commands that come while a large edit goes in, kept as
    // values to follow it in the order they came.
    struct HeldEvent {
        QPointer<QObject> receiver;
        std::shared_ptr<QEvent> event;
    };
    struct HeldLineStart {
        int lineStart;
        int length;
        QString marker;
    };
    struct HeldFontSize {
        double size;
    };
    struct HeldFontStyle {
        NoteFontStyle style;
        NoteModel* model;
    };
    // A command without arguments.
    using HeldCall = void (ChecklistTextView::*)();
    using Held = std::variant<HeldEvent, HeldCall, Appearance, HeldLineStart, TextEdit, EditorEdit,
        EditorCommand, FormattingCommands::Trait, HeldFontSize, HeldFontStyle, QImage>;
    // While a large edit goes in: keeps `held` for after it and says so.
    [[nodiscard]] bool deferWhileInserting(Held held);
    // While a large edit goes in: keeps input for after it, or refuses it.
    [[nodiscard]] bool holdInput(QEvent* event, QObject* receiver);
    void runHeldInput();
    void replay(const Held& held);

    // Wraps anywhere while the note holds a word too long to wrap at word
    // boundaries in good time (see LongWords).
    void onContentsChange(int position, int added);
    void recheckLongWords();
    void setWrapAnywhere(bool anywhere);
    void keepCaretParagraphShaped();
    void typePlainOnEmptyLineAfterList();
    void setParagraphsShaped(int blockNumber, bool shaped);

    class SelectionStep;

    RichTextDocument* m_richText;
    ChecklistLayoutManager* m_layoutManager;
    NoteFontStyle m_fontStyle = NoteFontStyle::Standard;
    std::optional<TextRange> m_tidiedEdit;
    bool m_inKeyPress = false;
    // The start of the caret's line when a key took it out of a list, until
    // the caret moves or text is typed.
    int m_lineLeftList = -1;
    bool m_coalescingTyping = false;
    // Counts document changes, to tell an edit block that changed nothing.
    int m_documentChanges = 0;
    std::optional<TextRange> m_selectionToRestore;
    bool m_replayingHistory = false;
    // The paragraph whose glyphs its layout keeps, with those either side:
    // the caret's.
    int m_shapedBlockNumber = -1;
    // Rescans the whole note, once typing pauses, for the last long word gone.
    QTimer* m_longWordCheck;
    SlicedEdit* m_slicedEdit = nullptr;
    // Converts a long Paste Markdown before it goes in.
    SlicedMarkdown* m_slicedMarkdown = nullptr;
    ClipboardReader* m_clipboardReader = nullptr;
    // What the clipboard read under way is for.
    bool m_pastingMarkdown = false;
    // Input and commands that came while a large edit went in, in order.
    std::vector<Held> m_held;
};
