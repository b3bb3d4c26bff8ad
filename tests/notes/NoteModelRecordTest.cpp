// Records must follow every page change, even though record() reuses the
// stored form of pages that did not change.
#include "notes/NoteModel.h"

#include "common/Style.h"
#include "richtext/rtf/RtfCodec.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every page gets the same font and ink colour, so the pages differ in their text alone.
RichText recordPage(const QString& text)
{
    TextAttributes plain;
    plain.font = defaultNoteFont();
    plain.foreground = inkColor();
    return RichText(text, plain);
}

// The page texts a record holds, from its RTF, in order.
QStringList recordedTexts(const NoteRecord& record)
{
    // Page 0 sits in the record's own rtf field and the later pages in extraPages, so both are
    // read to get the full order. The decoded page is dereferenced directly, so the record has to
    // hold readable RTF.
    QStringList texts { RtfCodec::read(record.rtf.value_or(QByteArray()))->text() };
    for (const PageRecord& extra : record.extraPages.value_or(QList<PageRecord>()))
        texts.append(RtfCodec::read(extra.rtf.value_or(QByteArray()))->text());
    return texts;
}

struct PageChange {
    const char* name;
    std::function<void(NoteModel&)> apply;
    // Page texts after apply has run on A, B, C with B (index 1) showing.
    QStringList expected;
};

TEST(NoteModelRecord, FollowsEveryPageChangeAfterAnEarlierRecord)
{
    const PageChange changes[] {
        { "content", [](NoteModel& m) { m.setContent(recordPage(u"B!"_s)); }, { "A", "B!", "C" } },
        { "go to page", [](NoteModel& m) { m.goToPage(2); }, { "A", "B", "C" } },
        { "move page", [](NoteModel& m) { m.movePage(1); }, { "A", "C", "B" } },
        { "insert page", [](NoteModel& m) { m.insertPageAfterCurrent(); }, { "A", "B", "", "C" } },
        { "remove page", [](NoteModel& m) { m.removeCurrentPage(); }, { "A", "C" } },
        { "set pages",
            [](NoteModel& m) {
                m.setPages({ recordPage(u"X"_s), recordPage(u"Y"_s) }, std::nullopt, 0);
            },
            { "X", "Y" } },
        { "add page", [](NoteModel& m) { m.addPage(u"**D**"_s); }, { "A", "B", "C", "D" } },
        { "edit then move",
            [](NoteModel& m) {
                // The typed B2 must reach its page before the swap: A, B2, C then becomes B2, A,
                // C.
                m.setContent(recordPage(u"B2"_s));
                m.movePage(-1);
            },
            { "B2", "A", "C" } },
    };
    for (const PageChange& change : changes) {
        NoteModel model(QUuid::createUuid(), recordPage(u"A"_s), 0, QString(),
            QRectF(0, 0, 200, 200), false, std::nullopt, true);
        model.setPages(
            { recordPage(u"A"_s), recordPage(u"B"_s), recordPage(u"C"_s) }, std::nullopt, 1);
        // This first record() gives the model stored forms to reuse. Without it the second call
        // would have nothing old to return, and a stale page could not show up.
        ASSERT_EQ(recordedTexts(model.record()), QStringList({ "A", "B", "C" })) << change.name;
        change.apply(model);
        EXPECT_EQ(recordedTexts(model.record()), change.expected) << change.name;
    }
}

TEST(NoteModelRecord, RecordTakenWhileObserversAreToldIsNotKept)
{
    NoteModel model(QUuid::createUuid(), recordPage(u"old"_s), 0, QString(), QRectF(0, 0, 200, 200),
        false, std::nullopt, true);
    QStringList seen;
    // The observer calls record() while the old content is still in place, so a form stored here
    // is out of date as soon as the write lands. If it were kept, the last check would read "old".
    QObject::connect(&model, &NoteModel::aboutToChange,
        [&] { seen.append(recordedTexts(model.record()).first()); });
    model.setContent(recordPage(u"new"_s));
    EXPECT_EQ(seen, QStringList({ "old" }));
    EXPECT_EQ(recordedTexts(model.record()), QStringList({ "new" }));
}

} // namespace
