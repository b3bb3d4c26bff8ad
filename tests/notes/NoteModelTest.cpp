/*
 * Drives a NoteModel through its setters and page operations and checks the resulting state, the
 * aboutToChange signals and the records it turns into. The helpers build pages with one shared set
 * of attributes, so that whole RichText values can be compared. Many tests turn on one rule:
 * content() holds the page being shown, and pages() may lag behind it while text is typed, until a
 * page operation carries the typed text over. The later tests build models from records and back,
 * with a fake clock supplying the time.
 */
#include "notes/NoteModel.h"

#include "common/Style.h"
#include "notes/NoteTitles.h"
#include "richtext/rtf/RtfCodec.h"
#include "support/FakeClock.h"
#include "support/GuardedText.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// These attributes have to match those of NoteModel::emptyPage(), which the first test asserts;
// comparisons of whole pages depend on it.
TextAttributes plain()
{
    TextAttributes a;
    a.font = defaultNoteFont();
    a.foreground = inkColor();
    return a;
}

RichText page(const QString& text)
{
    return RichText(text, plain());
}

// An image takes up one character of text, U+FFFC, and the attachment hangs on that character's
// attributes. The text alone therefore never shows which image is meant.
RichText imagePage()
{
    TextAttributes a = plain();
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    a.attachment = ImageAttachment { png, QSizeF(20, 10) };
    return RichText(QStringLiteral("\uFFFC"), a);
}

// The frame is fixed because RecordOfOneAndOfSeveralPages reads the same numbers back. Color and
// title are the values a test is likely to vary.
std::unique_ptr<NoteModel> newNote(const RichText& content = NoteModel::emptyPage(), int color = 0,
    const QString& title = QString())
{
    return std::make_unique<NoteModel>(QUuid::createUuid(), content, color, title,
        QRectF(10, 20, 260, 220), false, std::nullopt, true);
}

// A note with pages "A", "B", "C" coloured 1, 2, 3, showing page `index`.
std::unique_ptr<NoteModel> threePages(int index = 0)
{
    auto note = newNote();
    // Colours run one ahead of the page indexes, so page 2 has colour 3 and a mix-up of index and
    // colour shows in the result.
    note->setPages({ page(u"A"_s), page(u"B"_s), page(u"C"_s) }, QList<int> { 1, 2, 3 }, index);
    return note;
}

QStringList texts(const QList<RichText>& pages)
{
    QStringList result;
    for (const RichText& p : pages)
        result.append(p.text());
    return result;
}

} // namespace

TEST(NoteModel, NewNoteHasOnePageAndInitialValues)
{
    const auto note = newNote(page(u"hi"_s), 4, u"T"_s);
    EXPECT_EQ(texts(note->pages()), QStringList { u"hi"_s });
    EXPECT_EQ(note->pageColors(), QList<int> { 4 });
    EXPECT_EQ(note->pageIndex(), 0);
    // The revision starts at 0 and later tests compare against a value read beforehand, so they
    // count steps rather than absolute numbers.
    EXPECT_EQ(note->contentRevision(), 0);
    EXPECT_EQ(note->fontStyle(), NoteFontStyle::Standard);
    EXPECT_FALSE(note->expiresAt());
    EXPECT_FALSE(note->expiryStart());
    EXPECT_FALSE(note->isLocked());
    EXPECT_FALSE(note->isPrivate());
    EXPECT_FALSE(note->linkedApp());
    EXPECT_TRUE(note->isPinned());
    // An empty page has no runs, yet it still compares equal to an empty text built with the plain
    // attributes.
    EXPECT_EQ(NoteModel::emptyPage().runs().size(), 0);
    EXPECT_EQ(NoteModel::emptyPage(), RichText(QString(), plain()));
}

// Most cases write the value the note already has. A setter that returned early on an equal value
// would fail here, because observers are promised a signal for each write.
TEST(NoteModel, AnnouncingFieldsSignalBeforeEveryWriteEvenWhenUnchanged)
{
    struct Case {
        const char* field;
        std::function<void(NoteModel&)> write;
        // True means exactly one signal for the write, false means none at all.
        bool announces;
    };
    const std::vector<Case> cases {
        { "content", [](NoteModel& m) { m.setContent(m.content()); }, true },
        { "expiresAt", [](NoteModel& m) { m.setExpiresAt(std::nullopt); }, true },
        { "peelUrgency", [](NoteModel& m) { m.setPeelUrgency(0); }, true },
        { "pageTurn", [](NoteModel& m) { m.setPageTurn(std::nullopt); }, true },
        { "peelOff", [](NoteModel& m) { m.setPeelOff(PeelOff {}); }, true },
        { "customTitle", [](NoteModel& m) { m.setCustomTitle(m.customTitle()); }, true },
        { "colorIndex", [](NoteModel& m) { m.setColorIndex(m.colorIndex()); }, true },
        { "previewColorIndex", [](NoteModel& m) { m.setPreviewColorIndex(std::nullopt); }, true },
        { "isCollapsed", [](NoteModel& m) { m.setCollapsed(false); }, true },
        { "isPinned", [](NoteModel& m) { m.setPinned(true); }, true },
        { "fontStyle", [](NoteModel& m) { m.setFontStyle(NoteFontStyle::Standard); }, true },
        { "isPrivate", [](NoteModel& m) { m.setPrivate(false); }, true },
        { "isLocked", [](NoteModel& m) { m.setLocked(false); }, true },
        { "isUnlocked", [](NoteModel& m) { m.setUnlocked(false); }, true },
        { "linkedApp",
            [](NoteModel& m) {
                // Unlike its neighbours this is a real change, since a new note has no linked app.
                m.setLinkedApp(LinkedApp { u"a"_s, u"A"_s });
            },
            true },
        { "isHiddenFromCapture", [](NoteModel& m) { m.setHiddenFromCapture(false); }, true },
        { "isEditingTitle", [](NoteModel& m) { m.setEditingTitle(false); }, true },
        { "expiryStart", [](NoteModel& m) { m.setExpiryStart(QDateTime::currentDateTimeUtc()); },
            false },
        { "expandedHeight", [](NoteModel& m) { m.setExpandedHeight(300.0); }, false },
        { "frame", [](NoteModel& m) { m.setFrame(QRectF(1, 2, 3, 4)); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const auto note = newNote();
        // The spy is attached after the note is built, so it counts the signals of this one write.
        QSignalSpy spy(note.get(), &NoteModel::aboutToChange);
        c.write(*note);
        EXPECT_EQ(spy.count(), c.announces ? 1 : 0);
    }
}

TEST(NoteModel, ObserversSeeTheOldValueDuringTheSignal)
{
    const auto note = newNote();
    note->setCustomTitle(u"old"_s);
    QString seen;
    // The lambda reads the model from inside the signal. It gets "old" only if the signal goes out
    // before the new value is stored; a signal sent afterwards would yield "new".
    QObject::connect(note.get(), &NoteModel::aboutToChange, [&] { seen = note->customTitle(); });
    note->setCustomTitle(u"new"_s);
    EXPECT_EQ(seen, u"old"_s);
    EXPECT_EQ(note->customTitle(), u"new"_s);
}

// One insertion is four separate writes, each with its own signal. An observer that reads several
// fields during a signal sees a mixture of old and new, and this test pins down which mixture it
// is at each step.
TEST(NoteModel, PageChangesAnnounceInTheOrderPagesIndexContentColour)
{
    auto note = threePages(2);
    struct Seen {
        int pageCount;
        int pageIndex;
        QString content;
        int colorIndex;
    };
    std::vector<Seen> seen;
    QObject::connect(note.get(), &NoteModel::aboutToChange, [&] {
        // The page count is a qsizetype, and the braces do not allow a narrowing conversion, hence
        // the explicit int.
        seen.push_back({ int(note->pages().size()), note->pageIndex(), note->content().text(),
            note->colorIndex() });
    });
    // Page 2 is the last one, so the new page lands at index 3 and becomes the page shown.
    note->insertPageAfterCurrent();
    ASSERT_EQ(seen.size(), 4u);
    // Before pages; before index (pages new); before content (index new);
    // before colour (content new).
    EXPECT_EQ(seen[0].pageCount, 3);
    EXPECT_EQ(seen[1].pageCount, 4);
    EXPECT_EQ(seen[1].pageIndex, 2);
    EXPECT_EQ(seen[2].pageIndex, 3);
    EXPECT_EQ(seen[2].content, u"C"_s);
    EXPECT_EQ(seen[3].content, QString());
    // The inserted page takes over colour 3 from the page before it. The colour is announced all
    // the same, although its value does not change.
    EXPECT_EQ(seen[3].colorIndex, 3);
}

TEST(NoteModel, TypingThenTurningThePageKeepsTheTypedText)
{
    auto note = threePages(2);
    // Typing and turning the page together raise the revision by one, so the two calls must not
    // both count.
    const int revision = note->contentRevision();
    note->setContent(page(u"C typed"_s));
    EXPECT_EQ(note->pages().at(2).text(), u"C"_s); // stale while typing
    // The turn first stores the typed text in page 2 and then loads page 0. In the other order "C
    // typed" would be lost, because content() would already hold "A".
    note->goToPage(0);
    EXPECT_EQ(texts(note->pages()), (QStringList { u"A"_s, u"B"_s, u"C typed"_s }));
    EXPECT_EQ(note->content().text(), u"A"_s);
    EXPECT_EQ(note->colorIndex(), 1);
    EXPECT_EQ(note->contentRevision(), revision + 1);
}

// With three pages and page 1 showing, -1 and 3 lie just outside, 42 lies far outside and 1 is the
// current page. Such targets are ignored, not clamped as setPages() does, and no signal goes out.
TEST(NoteModel, GoToPageIgnoresTargetsOutsideAndTheCurrentPage)
{
    for (const int target : { -1, 1, 3, 42 }) {
        SCOPED_TRACE(target);
        auto note = threePages(1);
        QSignalSpy spy(note.get(), &NoteModel::aboutToChange);
        note->goToPage(target);
        EXPECT_EQ(spy.count(), 0);
        EXPECT_EQ(note->pageIndex(), 1);
    }
}

TEST(NoteModel, RecolouredPageGivesItsColourToAnInsertedPage)
{
    auto note = threePages(0);
    // The new colour belongs to page 0 alone: 1, 2, 3 becomes 6, 2, 3. The insertion then copies
    // the 6 to the new page, which gives 6, 6, 2, 3.
    note->setColorIndex(6);
    note->insertPageAfterCurrent();
    EXPECT_EQ(note->pageIndex(), 1);
    EXPECT_EQ(note->pageColors(), (QList<int> { 6, 6, 2, 3 }));
    EXPECT_EQ(texts(note->pages()), (QStringList { u"A"_s, QString(), u"B"_s, u"C"_s }));
    EXPECT_EQ(note->content(), NoteModel::emptyPage());
}

TEST(NoteModel, RemoveCurrentPage)
{
    {
        SCOPED_TRACE("only page");
        auto note = newNote(page(u"only"_s), 5);
        note->setColorIndex(7);
        // A note never drops to zero pages: removing the sole page returns its text and leaves an
        // empty page behind. That page keeps the colour last set, 7, and not the 5 the note began
        // with.
        const RichText removed = note->removeCurrentPage();
        EXPECT_EQ(removed.text(), u"only"_s);
        EXPECT_EQ(note->pages(), QList<RichText> { NoteModel::emptyPage() });
        EXPECT_EQ(note->pageColors(), QList<int> { 7 });
        EXPECT_EQ(note->colorIndex(), 7);
        EXPECT_EQ(note->contentRevision(), 1);
    }
    {
        SCOPED_TRACE("last of three");
        auto note = threePages(2);
        note->setContent(page(u"C2"_s));
        // The returned page carries the typed "C2", not the older "C" held in the page list. Index
        // 2 no longer exists afterwards, so the page before it is shown.
        EXPECT_EQ(note->removeCurrentPage().text(), u"C2"_s);
        EXPECT_EQ(note->pageIndex(), 1);
        EXPECT_EQ(note->content().text(), u"B"_s);
        EXPECT_EQ(note->pageColors(), (QList<int> { 1, 2 }));
    }
    {
        SCOPED_TRACE("middle shows the following page");
        auto note = threePages(1);
        note->removeCurrentPage();
        // The index stays at 1, but the page behind it is now C, so content and colour have to be
        // loaded again.
        EXPECT_EQ(note->pageIndex(), 1);
        EXPECT_EQ(note->content().text(), u"C"_s);
        EXPECT_EQ(note->colorIndex(), 3);
    }
}

TEST(NoteModel, MovePageSwapsWithoutReloadingTheEditor)
{
    {
        SCOPED_TRACE("+1 on the last page");
        auto note = threePages(2);
        QSignalSpy spy(note.get(), &NoteModel::aboutToChange);
        note->movePage(1);
        // A move past the end does nothing at all: there is no wrap-around and no signal.
        EXPECT_EQ(spy.count(), 0);
        EXPECT_EQ(note->pageIndex(), 2);
    }
    {
        SCOPED_TRACE("-1 on page 1 of two");
        auto note = newNote();
        note->setPages({ page(u"A"_s), page(u"B"_s) }, QList<int> { 1, 2 }, 1);
        note->setContent(page(u"B typed"_s));
        const int revision = note->contentRevision();
        note->movePage(-1);
        EXPECT_EQ(note->pageIndex(), 0);
        EXPECT_EQ(texts(note->pages()), (QStringList { u"B typed"_s, u"A"_s }));
        EXPECT_EQ(note->pageColors(), (QList<int> { 2, 1 }));
        EXPECT_EQ(note->content().text(), u"B typed"_s);
        // The page shown moves along with its text, so the content stays as it was. An unchanged
        // revision tells that the move did not load a different page.
        EXPECT_EQ(note->contentRevision(), revision);
    }
    {
        SCOPED_TRACE("a larger offset swaps");
        auto note = threePages(0);
        // The two end pages trade places and B stays put, giving C, B, A. Shifting A along step by
        // step would give B, C, A.
        note->movePage(2);
        EXPECT_EQ(texts(note->pages()), (QStringList { u"C"_s, u"B"_s, u"A"_s }));
        EXPECT_EQ(note->pageIndex(), 2);
    }
}

// The arguments are repaired, not rejected: an empty page list becomes one empty page, colours are
// padded or cut to the number of pages, and the index is clamped to the pages there are.
TEST(NoteModel, SetPagesRepairsItsArguments)
{
    struct Case {
        const char* name;
        QList<RichText> pages;
        std::optional<QList<int>> colors;
        int index;
        QStringList expectedTexts;
        QList<int> expectedColors;
        int expectedIndex;
    };
    const std::vector<Case> cases {
        { "no pages", {}, std::nullopt, 3, { QString() }, { 9 }, 0 },
        { "no colours", { page(u"a"_s), page(u"b"_s) }, std::nullopt, 1, { u"a"_s, u"b"_s },
            { 9, 9 }, 1 },
        { "short colours", { page(u"a"_s), page(u"b"_s) }, QList<int> { 4 }, 0, { u"a"_s, u"b"_s },
            { 4, 9 }, 0 },
        { "long colours", { page(u"a"_s) }, QList<int> { 4, 5, 6 }, 0, { u"a"_s }, { 4 }, 0 },
        { "index below", { page(u"a"_s), page(u"b"_s) }, QList<int> { 1, 2 }, -5,
            { u"a"_s, u"b"_s }, { 1, 2 }, 0 },
        { "index above", { page(u"a"_s), page(u"b"_s) }, QList<int> { 1, 2 }, 99,
            { u"a"_s, u"b"_s }, { 1, 2 }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Colour 9 is the note's own before the call, so a 9 among the expected colours marks a
        // page that was given none. For two pages and the colours { 4 } the result is 4, 9.
        auto note = newNote(page(u"x"_s), 9);
        note->setPages(c.pages, c.colors, c.index);
        EXPECT_EQ(texts(note->pages()), c.expectedTexts);
        EXPECT_EQ(note->pageColors(), c.expectedColors);
        EXPECT_EQ(note->pageIndex(), c.expectedIndex);
        // The page shown has to match the clamped index: index 99 of two pages gives 1, so content
        // is "b" and the colour is 2.
        EXPECT_EQ(note->content().text(), c.expectedTexts.at(c.expectedIndex));
        EXPECT_EQ(note->colorIndex(), c.expectedColors.at(c.expectedIndex));
    }
}

TEST(NoteModel, ColorIndexForPageFallsBackToTheCurrentColour)
{
    auto note = threePages(1);
    // Page 1 is showing, so its colour must come from the current value 7 and not from the 2 it
    // was created with. Indexes 3 and -1 have no page and get 7 as well.
    note->setColorIndex(7);
    EXPECT_EQ(note->colorIndexForPage(0), 1);
    EXPECT_EQ(note->colorIndexForPage(1), 7);
    EXPECT_EQ(note->colorIndexForPage(3), 7);
    EXPECT_EQ(note->colorIndexForPage(-1), 7);
}

TEST(NoteModel, AddPageFromMarkdownKeepsThePageShown)
{
    auto note = newNote();
    note->setPages({ page(u"A"_s), page(u"B"_s) }, QList<int> { 2, 5 }, 0);
    note->setContent(page(u"A typed"_s));
    const int revision = note->contentRevision();
    // Without a colour argument the new page takes the colour of the last page, 5, and not that of
    // the page shown, 2. The typed text is carried into page 0, while index and revision stay as
    // they are because the same page remains on show.
    note->addPage(u"new page"_s);
    EXPECT_EQ(note->pageColors(), (QList<int> { 2, 5, 5 }));
    ASSERT_EQ(note->pages().size(), 3);
    EXPECT_EQ(note->pages().at(0).text(), u"A typed"_s);
    EXPECT_EQ(note->pages().at(2).text(), u"new page"_s);
    EXPECT_EQ(note->pageIndex(), 0);
    EXPECT_EQ(note->contentRevision(), revision);

    // An explicit colour overrides the inherited one, and the Markdown markers do not end up in
    // the page's text.
    note->addPage(u"**bold**"_s, 3);
    EXPECT_EQ(note->pageColors().last(), 3);
    EXPECT_EQ(note->pages().last().text(), u"bold"_s);
}

// A title skips leading white space and list markers, ends at the first line break of whatever
// kind, and is cut to 40 characters plus an ellipsis. Characters are counted as a reader sees
// them, not as code units. A line with nothing but blanks and markers is passed over, and "Empty
// note" is used when no line is left.
TEST(NoteModel, AutomaticTitleIsTheFirstNonEmptyLineOfThePageShown)
{
    struct Case {
        QString text;
        QString title;
    };
    // One character over the limit of 40, so it is cut and gets an ellipsis; the line of exactly
    // 40 does not.
    const QString fortyOne = QString(41, u'x');
    // An "e" with `marks` acute accents: one character.
    const auto accented = [](int marks) { return QString(u"e"_s + QString(marks, QChar(0x0301))); };
    const QString thumb = u"👍🏽"_s;
    const std::vector<Case> cases {
        { u"○  two words\nmore"_s, u"two words"_s },
        { u"\n \t\n● ☐ ☑\nsecond"_s, u"second"_s },
        { fortyOne, QString(40, u'x') + u"…"_s },
        { QString(40, u'y'), QString(40, u'y') },
        { u"  \n\r\n○\u2028\t"_s, u"Empty note"_s },
        { QString(), u"Empty note"_s },
        { u"\r\nline"_s, u"line"_s },
        { u"first\u2029second"_s, u"first"_s },
        { u"a\vb"_s, u"a"_s },
        // 41 flags: each is one character of two code points pairs.
        { QString(u"🇩🇪"_s).repeated(41), QString(u"🇩🇪"_s).repeated(40) + u"…"_s },
        // A paragraph of any length: only its start makes the title.
        { u"words "_s.repeated(40000) + u"○"_s, u"words "_s.repeated(6) + u"word…"_s },
        { u"● "_s + QString(80, u'z') + u"\nsecond"_s, QString(40, u'z') + u"…"_s },
        // Characters far longer than a code unit each.
        { accented(300).repeated(41), accented(300).repeated(40) + u"…"_s },
        { accented(300).repeated(40) + u" \t"_s, accented(300).repeated(40) },
        // The 40th character is a thumb and its skin tone, four code units
        // whose surrogate pairs straddle where the title is first looked for.
        { accented(3).repeated(38) + accented(20) + thumb + u"tail"_s,
            accented(3).repeated(38) + accented(20) + thumb + u"…"_s },
        // Past the cut of a long line, only white space and markers to the
        // line's end leave it uncut.
        { fortyOne.left(40) + QString(3000, u' ') + u"y"_s, fortyOne.left(40) + u"…"_s },
        { fortyOne.left(40) + QString(3000, u' ') + u"○\nnext"_s, fortyOne.left(40) },
        { fortyOne.left(40) + QString(3000, u'\t'), fortyOne.left(40) },
    };
    for (const Case& c : cases) {
        // Some of these texts run to hundreds of thousands of characters, so only the start goes
        // into the failure message.
        SCOPED_TRACE(c.text.left(80).toStdString());
        EXPECT_EQ(newNote(page(c.text))->automaticTitle(), c.title);
    }
}

TEST(NoteTitles, ATitleReadsOnlyTheStartOfAMillionCharacterLine)
{
    // Past the first few hundred characters the text cannot be read: a
    // title that looked for the line's end would crash here.
    const QString start = u"\n  ○ "_s + u"lorem ipsum dolor sit amet "_s.repeated(20);
    // The readable start is 545 code units: 5 for the line break, blanks and marker, then 20 times
    // the 27 of the phrase. The claimed size of a million reaches far beyond it.
    const GuardedText line(start, 1'000'000);
    ASSERT_EQ(line.text().size(), 1'000'000);
    // The limit does not count the ellipsis: one whole phrase of 27 characters plus "lorem ipsum
    // d" with 13 makes 40. With a limit of 36, 9 remain for "lorem ips".
    EXPECT_EQ(NoteTitles::firstLineTitle(line.text(), 40),
        u"lorem ipsum dolor sit amet lorem ipsum d…"_s);
    EXPECT_EQ(
        NoteTitles::firstLineTitle(line.text(), 36), u"lorem ipsum dolor sit amet lorem ips…"_s);
}

TEST(NoteModel, TitlesFollowThePageShownAndTheLock)
{
    auto note = newNote();
    note->setPages({ page(u"First page"_s), page(u"Z\nmore"_s) }, std::nullopt, 0);
    EXPECT_EQ(note->title(), u"First page"_s);
    note->goToPage(1);
    EXPECT_EQ(note->title(), u"Z"_s);
    EXPECT_FALSE(note->hasCustomTitle());

    // The custom title is trimmed for display, and it takes precedence over the page's first line.
    note->setCustomTitle(u"  Mine \t"_s);
    EXPECT_TRUE(note->hasCustomTitle());
    EXPECT_EQ(note->title(), u"Mine"_s);
    EXPECT_EQ(note->displayTitle(), u"Mine"_s);

    // A title of blanks counts as no title, so the automatic one applies again. While the note is
    // locked its text must not leak through that title; unlocking brings "Z" back.
    note->setCustomTitle(u"  "_s);
    note->setLocked(true);
    EXPECT_EQ(note->displayTitle(), u"Locked Note"_s);
    note->setUnlocked(true);
    EXPECT_EQ(note->displayTitle(), u"Z"_s);
}

// A note is empty when its title and all its pages hold nothing but white space, which includes
// the no-break space and the paragraph separator. An image counts as content, although its page
// holds only the placeholder character.
TEST(NoteModel, EmptinessLooksAtEveryPageAndTheTitle)
{
    struct Case {
        const char* name;
        QList<RichText> pages;
        QString title;
        bool empty;
    };
    const std::vector<Case> cases {
        { "new note", { NoteModel::emptyPage() }, QString(), true },
        { "blank pages", { page(u" \n\t"_s), page(u"\u2029\r\n\u00a0"_s) }, u"  "_s, true },
        { "text on a later page", { page(u" "_s), page(u"x"_s) }, QString(), false },
        { "a title", { NoteModel::emptyPage() }, u"t"_s, false },
        { "only an image", { imagePage() }, QString(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto note = newNote(NoteModel::emptyPage(), 0, c.title);
        note->setPages(c.pages, std::nullopt, 0);
        EXPECT_EQ(note->isEmpty(), c.empty);
    }
    auto typed = newNote();
    // No page operation follows, so the text exists in content() alone and isEmpty() has to look
    // there too.
    typed->setContent(page(u"typed"_s));
    EXPECT_FALSE(typed->isEmpty());
}

TEST(NoteModel, RecordOfOneAndOfSeveralPages)
{
    auto note = newNote(page(u"one"_s), 3, u"   "_s);
    NoteRecord one = note->record();
    EXPECT_EQ(one.id, note->id());
    EXPECT_EQ(one.text, u"one"_s);
    // The heading is stored as typed, blanks included; trimming belongs to the display. Only an
    // empty title leaves the heading out, as the second record shows.
    EXPECT_EQ(one.heading, u"   "_s);
    EXPECT_EQ(one.colorIndex, 3);
    EXPECT_EQ(one.frame, QRectF(10, 20, 260, 220));
    // Values at their default are left absent: no extra pages, no page index, no font style, no
    // privacy or lock flag.
    EXPECT_FALSE(one.extraPages);
    EXPECT_FALSE(one.pageIndex);
    EXPECT_FALSE(one.fontStyle);
    EXPECT_FALSE(one.isPrivate);
    EXPECT_FALSE(one.isLocked);
    EXPECT_FALSE(one.rtfd);
    EXPECT_TRUE(one.isPinned);

    note->setCustomTitle(QString());
    note->insertPageAfterCurrent();
    note->setContent(page(u"two"_s));
    note->setColorIndex(6);
    note->setFontStyle(NoteFontStyle::Mono);
    note->setPrivate(true);
    note->setLocked(true);
    note->setUnlocked(true);
    NoteRecord two = note->record();
    EXPECT_FALSE(two.heading);
    // The record's own text and colour belong to page 0 even while page 1 is showing. The page
    // shown is found through pageIndex.
    EXPECT_EQ(two.text, u"one"_s);
    EXPECT_EQ(two.colorIndex, 3); // page 0's colour, not the page shown
    ASSERT_TRUE(two.extraPages);
    ASSERT_EQ(two.extraPages->size(), 1);
    EXPECT_EQ(two.extraPages->at(0).text, u"two"_s);
    EXPECT_EQ(two.extraPages->at(0).colorIndex, 6);
    EXPECT_EQ(two.pageIndex, 1);
    EXPECT_EQ(two.fontStyle, NoteFontStyle::Mono);
    EXPECT_EQ(two.isPrivate, true);
    // Unlocking lasts for the session only: the record still says locked.
    EXPECT_EQ(two.isLocked, true);
}

TEST(NoteModel, RecordOfAPageWithAnImageCarriesItsImageForm)
{
    auto note = newNote(imagePage());
    const NoteRecord record = note->record();
    EXPECT_TRUE(record.rtf);
    ASSERT_TRUE(record.rtfd);
    // Reading the record back must return the placeholder together with its attachment; the
    // character alone would mean that the image was lost.
    const RichText back = record.firstPage().attributedPage(NoteFontStyle::Standard);
    EXPECT_EQ(back.text(), u"\uFFFC"_s);
    EXPECT_TRUE(back.attributesAt(0).attachment);
}

TEST(NoteModel, BuiltFromARecord)
{
    FakeClock clock;
    NoteRecord record;
    record.id = QUuid::createUuid();
    record.text = u"zero"_s;
    record.colorIndex = 2;
    record.frame = QRectF(1, 2, 3, 4);
    // The last page has no colour and takes that of the record, so the colours come out as 2, 5,
    // 2.
    record.extraPages = QList<PageRecord> { { u"one"_s, {}, {}, 5 }, { u"two"_s, {}, {}, {} } };
    record.expiresAt = clock.now().addSecs(600);
    record.isLocked = true;
    record.fontStyle = NoteFontStyle::Serif;
    record.heading = u"H"_s;

    struct Case {
        std::optional<int> pageIndex;
        int shown;
    };
    for (const Case c :
        { Case { 7, 2 }, Case { -3, 0 }, Case { std::nullopt, 0 }, Case { 1, 1 } }) {
        // The -100 only labels the case without an index in the trace; no case uses it as an
        // index.
        SCOPED_TRACE(c.pageIndex.value_or(-100));
        record.pageIndex = c.pageIndex;
        NoteModel note(record, clock);
        // The stored index is clamped to the three pages: 7 gives 2, -3 gives 0, and an absent
        // index gives 0.
        EXPECT_EQ(note.pageIndex(), c.shown);
        EXPECT_EQ(note.content(), note.pages().at(c.shown));
        EXPECT_EQ(note.colorIndex(), note.pageColors().at(c.shown));
    }
    NoteModel note(record, clock);
    EXPECT_EQ(texts(note.pages()), (QStringList { u"zero"_s, u"one"_s, u"two"_s }));
    EXPECT_EQ(note.pageColors(), (QList<int> { 2, 5, 2 }));
    EXPECT_EQ(note.expiresAt(), record.expiresAt);
    // The start of the expiry is taken from the clock when the model is built, ten minutes before
    // the end in this case.
    EXPECT_EQ(note.expiryStart(), clock.now());
    EXPECT_EQ(note.fontStyle(), NoteFontStyle::Serif);
    EXPECT_TRUE(note.isLocked());
    // A locked note comes back locked, whatever its state was when it was recorded.
    EXPECT_FALSE(note.isUnlocked());
    EXPECT_EQ(note.customTitle(), u"H"_s);
    EXPECT_TRUE(note.isPinned());
    EXPECT_EQ(note.contentRevision(), 0);
    // Plain text pages keep the default font even in a serif note.
    EXPECT_EQ(note.pages().at(0), page(u"zero"_s));

    record.isPinned = false;
    record.expiresAt.reset();
    EXPECT_FALSE(NoteModel(record, clock).isPinned());
    // Without an end there is no start either.
    EXPECT_FALSE(NoteModel(record, clock).expiryStart());
}

TEST(NoteModel, RecordRoundTripKeepsTheNote)
{
    FakeClock clock;
    auto note = threePages(1);
    note->setCustomTitle(u"Title"_s);
    note->setLinkedApp(LinkedApp { u"org.example.App"_s, u"App"_s });
    note->setExpandedHeight(321.5);
    note->setCollapsed(true);
    const NoteRecord record = note->record();
    NoteModel back(record, clock);
    // The comparison uses the variants that include the current page, so it does not depend on
    // whether the page list is up to date.
    EXPECT_EQ(texts(back.pages()), texts(note->pagesWithCurrent()));
    EXPECT_EQ(back.pageColors(), note->pageColorsWithCurrent());
    EXPECT_EQ(back.pageIndex(), 1);
    EXPECT_EQ(back.linkedApp(), note->linkedApp());
    EXPECT_EQ(back.expandedHeight(), 321.5);
    EXPECT_TRUE(back.isCollapsed());
    // Equal but for the RTF bytes, which the display preparation may restyle.
    NoteRecord again = back.record();
    NoteRecord expected = record;
    // Both records have extra pages here, so the optional can be dereferenced. The image form is
    // left in and must match.
    for (NoteRecord* r : { &again, &expected }) {
        r->rtf.reset();
        for (PageRecord& page : *r->extraPages)
            page.rtf.reset();
    }
    EXPECT_EQ(again, expected);
}

TEST(PageRecord, ReadingPrefersTheImageFormThenRtfThenText)
{
    TextAttributes bold = plain();
    // Bold marks text that really came through the RTF, since neither of the other two sources has
    // it.
    bold.font = defaultNoteFont().withBold(true);
    const RichText styled(u"from rtf"_s, bold);
    const PageRecord withImage = PageRecord::fromPage(imagePage(), 1);
    ASSERT_TRUE(withImage.rtfd);
    const QByteArray garbage("not rtf at all");
    struct Case {
        const char* name;
        std::optional<QByteArray> rtf;
        std::optional<QByteArray> rtfd;
        QString text;
        bool attachment;
        bool bold;
    };
    const std::vector<Case> cases {
        { "image form", withImage.rtf, withImage.rtfd, u"\uFFFC"_s, true, false },
        { "unreadable image form, good rtf", RtfCodec::write(styled), garbage, u"from rtf"_s, false,
            true },
        { "nothing readable", garbage, garbage, u"plain"_s, false, false },
        { "no rich forms", std::nullopt, std::nullopt, u"plain"_s, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plain text is the same in every case, so the text read back tells which of the three
        // forms was used. Each unreadable form falls through to the next.
        const PageRecord record { u"plain"_s, c.rtf, c.rtfd, std::nullopt };
        const RichText read = record.attributedPage(NoteFontStyle::Serif);
        EXPECT_EQ(read.text(), c.text);
        EXPECT_EQ(read.attributesAt(0).attachment.has_value(), c.attachment);
        EXPECT_EQ(read.attributesAt(0).font->bold, c.bold);
        if (c.text == u"plain"_s) {
            EXPECT_EQ(read, page(u"plain"_s)); // unprepared: default font even in serif
        }
    }
}
