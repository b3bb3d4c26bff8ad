#pragma once

#include "common/Appearance.h"
#include "common/TextRange.h"
#include "richtext/NoteFontStyle.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class ChecklistTextView;
class NoteModel;
class NoteScrollView;

// The body of a note: builds the editor for the page being edited, loads it
// when the model's content revision changes, copies every user edit back
// into the model and tidies fonts and list indents one event-loop turn after
// each edit (or before the next input, when that comes first), as part of
// the edit's undo step.
class NoteTextView final : public QWidget {
    Q_OBJECT

public:
    // The delegate of the editor's document and text view.
    class Coordinator;

    explicit NoteTextView(NoteModel& model, QWidget* parent = nullptr);
    ~NoteTextView() override;

    NoteModel& model() const { return m_model; }
    Coordinator& coordinator() const { return *m_coordinator; }
    NoteScrollView* scrollView() const { return m_scrollView; }
    ChecklistTextView* textView() const;

    // Reloads the editor when the model's content revision differs from the
    // one loaded; otherwise does nothing. Runs after every model change.
    void updateFromModel();

    void setAppearance(Appearance appearance);

private:
    NoteModel& m_model;
    Coordinator* m_coordinator;
    NoteScrollView* m_scrollView;
};

class NoteTextView::Coordinator final : public QObject {
    Q_OBJECT

public:
    Coordinator(NoteModel& model, QObject* parent = nullptr);

    NoteModel& model() const { return m_model; }
    int loadedRevision() const { return m_loadedRevision; }
    bool isTidying() const { return m_isTidying; }
    // Tidy passes scheduled and not yet run.
    int pendingTidyPasses() const { return int(m_pending.size()); }

    // Puts the model's page into `view`, outside the undo history.
    void load(ChecklistTextView& view);
    // Connects to the view's document.
    void attach(ChecklistTextView& view);

    // The tidy pass: re-fonts the edited runs for `style` and, when
    // characters changed, restyles the list paragraphs around them; joins
    // the undo step of the edit it tidies, copies what it changed into the
    // model after an edit, and writes nothing when nothing needs to change.
    void tidy(ChecklistTextView& view, TextRange range, bool charactersEdited, NoteFontStyle style,
        bool afterLoad);

private:
    struct PendingTidy {
        quint64 id;
        TextRange range;
        bool charactersEdited;
        NoteFontStyle style;
        bool afterLoad;
    };

    void onEdited(TextRange range, bool charactersEdited);
    void scheduleTidy(TextRange range, bool charactersEdited, NoteFontStyle style, bool afterLoad);
    // The passes of an edit that went in tidied: the paragraphs at its ends
    // joined the text around it.
    void scheduleEndTidies(TextRange tidied);
    void runTidy(const PendingTidy& pass);
    // Runs the passes of edits now, before the view takes more input, so
    // each joins the undo step of its own edit rather than a later one.
    void runPendingEditTidies();

    NoteModel& m_model;
    QPointer<ChecklistTextView> m_view;
    int m_loadedRevision = 0;
    bool m_isTidying = false;
    bool m_isLoading = false;
    QList<PendingTidy> m_pending;
    quint64 m_nextTidyId = 0;
};
