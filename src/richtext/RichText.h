#pragma once

#include "common/TextRange.h"
#include "richtext/TextAttributes.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

// One run of rich text: a range whose characters share attributes.
struct AttributeRun {
    TextRange range;
    TextAttributes attributes;

    friend bool operator==(const AttributeRun&, const AttributeRun&) = default;
};

// Note text: a UTF-16 string plus attribute runs. Indices are UTF-16 code
// unit offsets. Adjacent runs with equal attributes are always merged, so two
// values are equal exactly when text and attributes agree character by
// character. Every range argument is clamped to the text.
class RichText {
public:
    using Key = TextAttributes::Key;

    RichText() = default;
    explicit RichText(const QString& text, const TextAttributes& attributes = {});

    const QString& text() const { return m_text; }
    int length() const { return int(m_text.size()); }
    bool isEmpty() const { return m_text.isEmpty(); }
    int runCount() const { return int(m_runs.size()); }
    // Room for `count` runs, so building long text does not regrow them.
    void reserveRuns(int count) { m_runs.reserve(std::size_t(std::max(count, 0))); }

    // Attributes of the character at `index` (empty outside the text);
    // `effective` receives the whole run holding it.
    TextAttributes attributesAt(int index, TextRange* effective = nullptr) const;
    // The runs that meet `range`, clipped to it.
    QList<AttributeRun> runs(TextRange range) const;
    QList<AttributeRun> runs() const { return runs({ 0, length() }); }
    // Calls `visit(TextRange, const TextAttributes&)` for each run meeting
    // `range`, clipped to it; runs() without the copies.
    template <typename Visit> void forEachRun(TextRange range, Visit visit) const
    {
        range = clamped(range);
        if (range.isEmpty()) return;
        for (auto i = std::size_t(runIndexAt(range.location)); i < m_runs.size(); ++i) {
            const int start = std::max(m_runs[i].start, range.location);
            if (start >= range.end()) break;
            const int end = std::min(runEnd(i), range.end());
            visit(TextRange { start, end - start }, m_runs[i].attributes.get());
        }
    }
    // Maximal ranges within `range` over which attribute `key` is constant;
    // each run carries the attributes of its first character.
    QList<AttributeRun> runsOf(Key key, TextRange range) const;

    void setAttributes(const TextAttributes& attributes, TextRange range);
    void addAttributes(const TextAttributes& attributes, TextRange range);
    void removeAttribute(Key key, TextRange range);

    void replace(TextRange range, const RichText& replacement);
    void replace(TextRange range, const QString& text, const TextAttributes& attributes);
    // Replaces characters only: the new text takes the attributes of the first
    // replaced character, or of the one before an empty range.
    void replaceCharacters(TextRange range, const QString& text);
    void insert(int index, const RichText& insertion) { replace({ index, 0 }, insertion); }
    void append(const RichText& tail) { replace({ length(), 0 }, tail); }
    void append(const QString& text, const TextAttributes& attributes)
    {
        append(QStringView(text), attributes);
    }
    void append(QStringView text, const TextAttributes& attributes);
    void remove(TextRange range) { replace(range, RichText()); }

    RichText mid(TextRange range) const;
    // Whether mid(range) == other, without the copy.
    [[nodiscard]] bool midEquals(TextRange range, const RichText& other) const;

    friend bool operator==(const RichText&, const RichText&) = default;

private:
    // Runs hold their attributes by a shared, immutable pointer (none for
    // no attributes): a run costs a few bytes, and runs split from one
    // another or copied between texts share one set.
    class SharedAttributes {
    public:
        SharedAttributes() = default;
        explicit SharedAttributes(const TextAttributes& attributes)
        {
            if (!attributes.isEmpty()) m_value = std::make_shared<const TextAttributes>(attributes);
        }
        const TextAttributes& get() const { return m_value ? *m_value : empty(); }
        friend bool operator==(const SharedAttributes& a, const SharedAttributes& b)
        {
            if (a.m_value == b.m_value) return true;
            if (!a.m_value || !b.m_value) return false;
            return *a.m_value == *b.m_value;
        }

    private:
        static const TextAttributes& empty();
        std::shared_ptr<const TextAttributes> m_value;
    };

    struct Run {
        int start;
        SharedAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    TextRange clamped(TextRange range) const;
    int runIndexAt(int index) const;
    int runEnd(std::size_t runIndex) const;
    // Makes a run start at `position` and returns its index (size() at the end).
    std::size_t splitAt(int position);
    // Merges equal neighbours among runs [from, to) and their outer neighbours.
    void coalesceAround(std::size_t from, std::size_t to);
    // Removes run `runIndex` when it equals the run before it.
    void mergeWithPrevious(std::size_t runIndex);
    // Appends `tail`, merging only at the seam.
    void appendRuns(const RichText& tail);
    template <typename Edit> void editRuns(TextRange range, Edit edit);

    QString m_text;
    std::vector<Run> m_runs;
};
