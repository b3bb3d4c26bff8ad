#pragma once

#include "common/TextRange.h"
#include "richtext/NoteFontStyle.h"
#include "richtext/RichText.h"

#include <QElapsedTimer>
#include <QObject>

#include <optional>

class QTimer;
class RichTextDocument;

// A large replacement put into the editor's document a slice per
// event-loop turn, so the window goes on answering (input, paints, a quit)
// while it goes in. The slices make one edit block, so one undo step, or
// stay outside the history (the rest of a loaded page); each is laid out as
// it goes in. Slices are sized to take a few milliseconds each, by how long
// the ones before took.
class SlicedEdit final : public QObject {
    Q_OBJECT

public:
    enum class History { OneStep, Outside };

    // With `tidyFor`, each slice is tidied for that style as it goes in.
    SlicedEdit(RichTextDocument& document, TextRange range, RichText replacement, History history,
        std::optional<NoteFontStyle> tidyFor, QObject* parent = nullptr);

    // Puts the first slice in at once, which also removes the range.
    void start();

    // Where the replacement goes, as a range of the document once it is in.
    TextRange target() const { return { m_position, int(m_replacement.length()) }; }
    bool isDone() const { return m_inserted == m_replacement.length(); }

    // Edits no longer than this go in at once.
    static constexpr int kSliceLength = 32 * 1024;

Q_SIGNALS:
    // After the last slice, in the event-loop turn that put it in.
    void finished();

private:
    void insertNextSlice();
    // `slice` as the tidy pass would leave it in `range` of the document.
    RichText tidied(const RichText& slice, TextRange range) const;

    RichTextDocument& m_document;
    History m_history;
    std::optional<NoteFontStyle> m_tidyFor;
    TextRange m_removed;
    RichText m_replacement;
    int m_position;
    int m_inserted = 0;
    int m_sliceLength = kSliceLength / 2;
    QTimer* m_next;
    QElapsedTimer m_took;
};
