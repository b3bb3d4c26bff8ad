/*
 * Checks which edit the typing rules give for a typed character or a Return, from the text, the
 * caret and the typing attributes. Typed sequences go through a TypingSimulator: type() offers a
 * key to the rules, applies the edit that comes back, and inserts the character itself when there
 * is none, so text, selection and typing attributes carry over from key to key. Tests that look at
 * the edit itself, or at its absence, call typeText or pressReturn directly, and the simulator
 * then changes only through apply(). Ranges are a location followed by a length.
 */
#include "editor/TypingRules.h"

#include "TypingSimulator.h"
#include "common/Style.h"
#include "richtext/TextStyles.h"

#include <gtest/gtest.h>

namespace {

// The attributes expected for text typed after a ticked box. They are built up from empty
// attributes and not from plainAttributes(), so a field that is not set here, such as the
// background, keeps its default.
TextAttributes doneTyping()
{
    TextAttributes attributes;
    attributes.font = defaultNoteFont();
    attributes.foreground = doneInkColor();
    attributes.strikethrough = 1;
    return attributes;
}

// Falls back to a default descriptor when the character carries no font, so a missing font fails
// the comparison in the test instead of reading an empty optional.
FontDescriptor fontAt(const TypingSimulator& editor, int index)
{
    return editor.at(index).font.value_or(FontDescriptor());
}

} // namespace

// The space is the trigger and is swallowed when a rule answers: the one after "[]" gives a circle
// with its own trailing space. The accepted prefixes are not symmetric: "- [X]" and "* [x]" are
// taken while "* [X]" and "+ [ ]" stay text, so a wider pattern breaks rows at the end of the
// table. The prefix has to begin the line, which is why " -" and "a-" stay text too.
TEST(TypingRules, LineStartShortcutsReplaceTheWholePrefixAndSwallowTheSpace)
{
    struct Case {
        QString before; // "|" marks the caret
        QString after;
        // Typing attributes after the space. No value means that no rule may answer and the space
        // goes in as an ordinary character.
        std::optional<TextAttributes> typing;
    };
    const QString open = QStringLiteral("\u25CB ");
    const QString ticked = QStringLiteral("\u25CF ");
    const QString bullet = QStringLiteral("\u2022 ");
    const Case cases[] = {
        { QStringLiteral("[]"), open, plainAttributes() },
        { QStringLiteral("[ ]"), open, plainAttributes() },
        { QStringLiteral("- []"), open, plainAttributes() },
        { QStringLiteral("- [ ]"), open, plainAttributes() },
        { QStringLiteral("* [ ]"), open, plainAttributes() },
        { QStringLiteral("\u2022 []"), open, plainAttributes() },
        { QStringLiteral("\u2022 [ ]"), open, plainAttributes() },
        { QStringLiteral("[x]"), ticked, doneTyping() },
        { QStringLiteral("[X]"), ticked, doneTyping() },
        { QStringLiteral("- [x]"), ticked, doneTyping() },
        { QStringLiteral("- [X]"), ticked, doneTyping() },
        { QStringLiteral("* [x]"), ticked, doneTyping() },
        { QStringLiteral("\u2022 [x]"), ticked, doneTyping() },
        { QStringLiteral("\u2022 [X]"), ticked, doneTyping() },
        { QStringLiteral("-"), bullet, plainAttributes() },
        { QStringLiteral("*"), bullet, plainAttributes() },
        { QStringLiteral("+"), bullet, plainAttributes() },
        { QStringLiteral("#"), QString(), headingAttributes(1) },
        { QStringLiteral("##"), QString(), headingAttributes(2) },
        { QStringLiteral("###"), QString(), headingAttributes(3) },
        { QStringLiteral("```"), QString(), codeAttributes(14) },
        // On a later line, and with text after the caret.
        { QStringLiteral("a\n-"), QStringLiteral("a\n") + bullet, plainAttributes() },
        { QStringLiteral("a\r\n[]"), QStringLiteral("a\r\n") + open, plainAttributes() },
        { QStringLiteral("[x]|milk"), ticked + QStringLiteral("milk"), doneTyping() },
        { QStringLiteral("-|x"), bullet + QStringLiteral("x"), plainAttributes() },
        // Anything else lets the space through.
        { QStringLiteral("a-"), QStringLiteral("a- "), std::nullopt },
        { QStringLiteral(" -"), QStringLiteral(" - "), std::nullopt },
        { QStringLiteral("a\nx -"), QStringLiteral("a\nx - "), std::nullopt },
        { QStringLiteral("* [X]"), QStringLiteral("* [X] "), std::nullopt },
        { QStringLiteral("+ [ ]"), QStringLiteral("+ [ ] "), std::nullopt },
        { QStringLiteral("####"), QStringLiteral("#### "), std::nullopt },
        { QStringLiteral("``"), QStringLiteral("`` "), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        TypingSimulator editor = TypingSimulator::withText(c.before);
        const int answered = editor.type(QStringLiteral(" "));
        EXPECT_EQ(editor.text(), c.after);
        // One key was typed, so the count is 1 or 0. It tells an answering rule from a plain
        // insertion even where the text would come out the same.
        EXPECT_EQ(answered, c.typing ? 1 : 0);
        // Where no rule is expected, both sides are empty and the typing attributes go unchecked;
        // they are compared in the rows that expect an answer.
        EXPECT_EQ(c.typing ? std::optional(editor.typing) : std::nullopt, c.typing);
    }
}

TEST(TypingRules, ShortcutsNeedAnEmptySelection)
{
    TypingSimulator editor = TypingSimulator::withText(QStringLiteral("-x"));
    // Selects the "x". The text before it is a valid "-" prefix, and the table above accepts
    // "-|x", so the selected character is the reason to refuse.
    editor.selection = { 1, 1 };
    EXPECT_FALSE(TypingRules::typeText(editor.context(), QStringLiteral(" ")));
    // Only a single space fires them.
    editor.selection = { 1, 0 };
    // The caret now stands where a single space would make a bullet. The first call returned no
    // edit and nothing was applied, so the text is still "-x".
    EXPECT_FALSE(TypingRules::typeText(editor.context(), QStringLiteral("  ")));
}

TEST(TypingRules, MarkersGoInPlainAttributesAndTickedTextIsDone)
{
    TypingSimulator editor;
    // The first three keys go in as plain text. The space then turns "[x]" into the circle and its
    // space, and "eggs" is typed with the attributes which that edit handed over.
    editor.type(QStringLiteral("[x] eggs"));
    EXPECT_EQ(editor.text(), QStringLiteral("\u25CF eggs"));
    // Indices 0 and 1 are the circle and its space, 2 to 5 the word. The marker stays plain, so
    // strikethrough and done ink begin with the text.
    EXPECT_EQ(editor.at(0), plainAttributes());
    EXPECT_EQ(editor.at(1), plainAttributes());
    EXPECT_EQ(editor.at(2), doneTyping());
    EXPECT_EQ(editor.at(5), doneTyping());

    // Chained: a bullet first, then the box typed after it.
    TypingSimulator chained;
    // The first space turns "-" into a bullet. The space inside the brackets follows a bullet and
    // "[", matches nothing and is inserted. The last one finds the bullet with "[ ]" behind it and
    // replaces both by the circle, which is why the table above also lists prefixes that begin
    // with a bullet.
    chained.type(QStringLiteral("- [ ] milk"));
    EXPECT_EQ(chained.text(), QStringLiteral("\u25CB milk"));
}

TEST(TypingRules, HeadingTakesInTheRestOfTheLine)
{
    TypingSimulator editor = TypingSimulator::withText(QStringLiteral("intro\n##|Title"));
    editor.type(QStringLiteral(" "));
    EXPECT_EQ(editor.text(), QStringLiteral("intro\nTitle"));
    // With the two "#" gone, the caret stands at 6, right after the break and before the title.
    EXPECT_EQ(editor.selection, (TextRange { 6, 0 }));
    // "Title" fills 6 to 10. These characters were there before the shortcut, so the edit has to
    // restyle existing text as well as set the typing attributes; the line above, checked at 0,
    // must stay plain.
    for (int i = 6; i < 11; ++i)
        EXPECT_EQ(editor.at(i), headingAttributes(2)) << i;
    EXPECT_EQ(editor.at(0), plainAttributes());
    EXPECT_EQ(editor.typing, headingAttributes(2));
}

TEST(TypingRules, CodeShortcutTypesCodeAfterwards)
{
    TypingSimulator editor;
    // The backticks go in as text, as there is nothing between them to make a span of. The space
    // removes them, and what stays is the code attributes for the "x".
    editor.type(QStringLiteral("``` x"));
    EXPECT_EQ(editor.text(), QStringLiteral("x"));
    EXPECT_EQ(editor.at(0), codeAttributes(14));
    // The size 14 handed to codeAttributes comes out as a monospaced font of 13.
    EXPECT_EQ(fontAt(editor, 0), FontDescriptor::monospaced(13));
}

// The characters arrive one at a time, so the rules are asked before the closing marker is
// complete. In "***both***" the first two closing asterisks must not be taken for the end of a
// shorter span, or the text would not come out bold and italic.
TEST(TypingRules, InlineSpansApplyWhenTheClosingMarkerIsTyped)
{
    struct Case {
        QString typed;
        QString text;
        TextAttributes styled; // attributes of the first character
    };
    TextAttributes bold = plainAttributes();
    bold.font = FontDescriptor::system(14, true);
    TextAttributes italic = plainAttributes();
    italic.font = FontDescriptor::system(14).withItalic(true);
    TextAttributes boldItalic = bold;
    boldItalic.font = FontDescriptor::system(14, true).withItalic(true);
    TextAttributes strike = plainAttributes();
    strike.strikethrough = 1;
    // Inline code changes the font and adds a background; the foreground stays that of plain text.
    TextAttributes code = plainAttributes();
    code.font = FontDescriptor::monospaced(13);
    code.background = codeBackgroundColor();
    // In the last row the fifth key turns "**a**" into a bold "a" and drops its markers. The "b**"
    // typed next then finds no opening pair and stays as it is, which gives "ab**".
    const Case cases[] = {
        { QStringLiteral("**word**"), QStringLiteral("word"), bold },
        { QStringLiteral("__word__"), QStringLiteral("word"), bold },
        { QStringLiteral("*word*"), QStringLiteral("word"), italic },
        { QStringLiteral("_word_"), QStringLiteral("word"), italic },
        { QStringLiteral("~~gone~~"), QStringLiteral("gone"), strike },
        { QStringLiteral("`code`"), QStringLiteral("code"), code },
        { QStringLiteral("***both***"), QStringLiteral("both"), boldItalic },
        // An unpaired surrogate is text like any other.
        { QStringLiteral("**") + QChar(0xD800) + QStringLiteral("**"), QString(QChar(0xD800)),
            bold },
        // Not spans: inside a word, empty, across a line, single tilde.
        { QStringLiteral("a*b*"), QStringLiteral("a*b*"), plainAttributes() },
        { QStringLiteral("snake_case_"), QStringLiteral("snake_case_"), plainAttributes() },
        { QStringLiteral("****"), QStringLiteral("****"), plainAttributes() },
        { QStringLiteral("~x~"), QStringLiteral("~x~"), plainAttributes() },
        { QStringLiteral("*a\nb*"), QStringLiteral("*a\nb*"), plainAttributes() },
        // The last match of the line decides: the closing pair was taken.
        { QStringLiteral("**a**b**"), QStringLiteral("ab**"), bold },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        TypingSimulator editor;
        editor.type(c.typed);
        EXPECT_EQ(editor.text(), c.text);
        EXPECT_EQ(editor.at(0), c.styled);
    }
}

TEST(TypingRules, InlineSpanIsItsOwnUndoStepAndTypingGoesOnPlain)
{
    TypingSimulator editor = TypingSimulator::withText(QStringLiteral("say **hi*"));
    // Asked directly, since type() would apply the edit and return just a count, with the steps
    // out of reach.
    const std::optional<EditorEdit> edit
        = TypingRules::typeText(editor.context(), QStringLiteral("*"));
    ASSERT_TRUE(edit);
    // First the typed marker, then the span in place of the whole match.
    ASSERT_EQ(edit->steps.size(), 2);
    // The text has nine characters before the key, so the marker goes in at 9.
    EXPECT_EQ(edit->steps[0].range, (TextRange { 9, 0 }));
    EXPECT_EQ(edit->steps[0].replacement.text(), QStringLiteral("*"));
    // This range counts in the text the first step leaves, now ten characters: "**hi**" runs from
    // 4 to the end. With the steps swapped, the range would reach past the end of the nine
    // characters.
    EXPECT_EQ(edit->steps[1].range, (TextRange { 4, 6 }));
    EXPECT_EQ(edit->steps[1].replacement.text(), QStringLiteral("hi"));
    editor.apply(*edit);
    // "say hi" has six characters, so the caret ends up right behind the span.
    EXPECT_EQ(editor.selection, (TextRange { 6, 0 }));
    editor.type(QStringLiteral("!"));
    EXPECT_EQ(editor.text(), QStringLiteral("say hi!"));
    EXPECT_EQ(editor.at(6), plainAttributes());

    // The single asterisk before the closing one changes nothing.
    TypingSimulator before = TypingSimulator::withText(QStringLiteral("**hi"));
    // "**hi*" does contain "*hi*", but the asterisk in front of it keeps it from being an italic
    // span; otherwise bold could not be typed.
    EXPECT_FALSE(TypingRules::typeText(before.context(), QStringLiteral("*")));
}

TEST(TypingRules, InlineSpanKeepsTheSizeOfItsText)
{
    TypingSimulator editor;
    editor.type(QStringLiteral("# big **bold**"));
    EXPECT_EQ(editor.text(), QStringLiteral("big bold"));
    // Index 4 is the first letter of "bold". The span takes the size of the heading around it, 28,
    // and not the 14 of plain text.
    EXPECT_EQ(fontAt(editor, 4), FontDescriptor::system(28, true));
    // Typing after the span keeps the size too but is not bold. Going back to plainAttributes()
    // here would shrink the rest of the heading line.
    TextAttributes after;
    after.font = FontDescriptor::system(28);
    after.foreground = inkColor();
    EXPECT_EQ(editor.typing, after);
}

TEST(TypingRules, ReturnContinuesListsAndEndsThemOnAnEmptyItem)
{
    struct Case {
        QString before; // "|" marks the caret
        QString after;
    };
    // Circles of either state and the legacy box continue as an open circle, bullets repeat, and
    // numbers count up without leading zeros, so "007. " is followed by "8. ". An item with
    // nothing but white space loses its marker and gets no new line. A number marker has at most
    // nine digits: the ten of 1234567890 make the line plain text.
    const Case cases[] = {
        { QStringLiteral("\u25CB milk"), QStringLiteral("\u25CB milk\n\u25CB ") },
        { QStringLiteral("\u25CF milk"), QStringLiteral("\u25CF milk\n\u25CB ") },
        { QStringLiteral("\u2610 legacy"), QStringLiteral("\u2610 legacy\n\u25CB ") },
        { QStringLiteral("\u25CB buy| milk"), QStringLiteral("\u25CB buy\n\u25CB  milk") },
        { QStringLiteral("\u25CB  \t"), QString() },
        { QStringLiteral("a\n\u25CB "), QStringLiteral("a\n") },
        { QStringLiteral("3. x"), QStringLiteral("3. x\n4. ") },
        { QStringLiteral("007. x"), QStringLiteral("007. x\n8. ") },
        { QStringLiteral("99. x"), QStringLiteral("99. x\n100. ") },
        { QStringLiteral("\u2022 x"), QStringLiteral("\u2022 x\n\u2022 ") },
        { QStringLiteral("3. "), QString() },
        { QStringLiteral("\u2022  "), QString() },
        { QStringLiteral("999999998. x"), QStringLiteral("999999998. x\n999999999. ") },
        // No successor with the digits a marker may have, or digits that do
        // not read: the marker again.
        { QStringLiteral("999999999. x"), QStringLiteral("999999999. x\n999999999. ") },
        { QStringLiteral("\u0663. x"), QStringLiteral("\u0663. x\n\u0663. ") },
        // Not list items.
        { QStringLiteral("1234567890. x"), QStringLiteral("1234567890. x\n") },
        { QStringLiteral("plain"), QStringLiteral("plain\n") },
        { QStringLiteral("3.x"), QStringLiteral("3.x\n") },
        { QStringLiteral(" 3. x"), QStringLiteral(" 3. x\n") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        TypingSimulator editor = TypingSimulator::withText(c.before);
        editor.type(QStringLiteral("\n"));
        // In the row that splits "buy milk", the space behind the caret moves down with "milk",
        // which leaves two spaces after the new circle.
        EXPECT_EQ(editor.text(), c.after);
    }
}

TEST(TypingRules, ReturnAfterTickedItemTypesPlainAndSecondReturnAddsALine)
{
    TypingSimulator editor = TypingSimulator::withText(QStringLiteral("\u25CF done"));
    // Styles the five characters after the circle, so the text right before the caret is done
    // while the simulator's typing attributes are still plain.
    editor.note.addAttributes(doneTyping(), { 1, 5 });
    editor.type(QStringLiteral("\nnext"));
    EXPECT_EQ(editor.text(), QStringLiteral("\u25CF done\n\u25CB next"));
    // The break is at 6, the new circle at 7, its space at 8, and "next" starts at 9.
    EXPECT_EQ(editor.at(9), plainAttributes());
    EXPECT_EQ(editor.at(7), plainAttributes());
    // The break begins the new item: an item emptied later has nothing
    // done-styled before it to type in.
    EXPECT_EQ(editor.at(6), plainAttributes());

    // withText uses the given attributes for typing as well, so typing starts out as done here and
    // the plain attributes expected below have to come from the edit.
    TypingSimulator empty = TypingSimulator::withText(QStringLiteral("x\n\u25CB "), doneTyping());
    empty.type(QStringLiteral("\n"));
    EXPECT_EQ(empty.text(), QStringLiteral("x\n"));
    EXPECT_EQ(empty.selection, (TextRange { 2, 0 }));
    // The line leaves the list: plain typing.
    EXPECT_EQ(empty.typing, plainAttributes());
    // The marker is gone and the line is empty, so this Return is an ordinary break.
    empty.type(QStringLiteral("\n"));
    EXPECT_EQ(empty.text(), QStringLiteral("x\n\n"));
}

TEST(TypingRules, ReturnWithASelectionContinuesNoList)
{
    TypingSimulator editor = TypingSimulator::withText(QStringLiteral("x\n3. item"));
    // Selects "it", at 5 and 6. The break takes its place, and "em" begins the next line without a
    // "4. ".
    editor.selection = { 5, 2 };
    editor.type(QStringLiteral("\n"));
    EXPECT_EQ(editor.text(), QStringLiteral("x\n3. \nem"));
}

TEST(TypingRules, ReturnOnCodeAndHeadingsSetsTheNextLinesAttributes)
{
    TextAttributes code = codeAttributes(14);
    TextAttributes boldSixteen = plainAttributes();
    boldSixteen.font = FontDescriptor::system(16, true);
    struct Case {
        const char* name;
        QString line;
        TextAttributes lineAttributes;
        std::optional<TextAttributes> typingAfter; // absent: unchanged
    };
    // Code goes on after a line with text and ends after a blank one, which is kept, unlike an
    // empty list item. A heading ends with its line, but a bold font of 16 does not count as one.
    // In the rows with an empty line there is no character to look at, so the typing attributes
    // have to decide.
    const Case cases[] = {
        { "code with text", QStringLiteral("let x"), code, codeAttributes(14) },
        { "blank code line", QStringLiteral("  "), code, plainAttributes() },
        { "heading", QStringLiteral("Title"), headingAttributes(2), plainAttributes() },
        { "16 pt bold", QStringLiteral("Loud"), boldSixteen, std::nullopt },
        { "empty line typing code", QString(), code, plainAttributes() },
        { "empty line typing heading", QString(), headingAttributes(1), plainAttributes() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypingSimulator editor = TypingSimulator::withText(c.line, c.lineAttributes);
        // Called directly because type() would hide the difference between an edit that sets the
        // typing attributes and one that leaves them alone.
        const EditorEdit edit = TypingRules::pressReturn(editor.context());
        ASSERT_EQ(edit.steps.size(), 1);
        // The break keeps the attributes of the line it ends, in contrast to the break after a
        // list item, which is plain.
        EXPECT_EQ(edit.steps[0].replacement, RichText(QStringLiteral("\n"), c.lineAttributes));
        EXPECT_EQ(edit.typingAttributes, c.typingAfter);
    }
}

TEST(TypingRules, NextNumberMarker)
{
    // Counting up drops leading zeros, so "0009. " gives "10. ". The two longest numbers are the
    // largest signed 64-bit value and one beyond 64 bits; they must come back unchanged and not
    // wrapped around. So must text with no digits to read.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("1. "), QStringLiteral("2. ") },
        { QStringLiteral("0. "), QStringLiteral("1. ") },
        { QStringLiteral("0009. "), QStringLiteral("10. ") },
        { QStringLiteral("99999998. "), QStringLiteral("99999999. ") },
        // The next number would be no marker: the marker is repeated.
        { QStringLiteral("999999999. "), QStringLiteral("999999999. ") },
        { QStringLiteral("9223372036854775807. "), QStringLiteral("9223372036854775807. ") },
        { QStringLiteral("92233720368547758070. "), QStringLiteral("92233720368547758070. ") },
        { QStringLiteral(". "), QStringLiteral(". ") },
        { QStringLiteral("x"), QStringLiteral("x") },
    };
    for (const auto& [marker, next] : cases)
        EXPECT_EQ(TypingRules::nextNumberMarker(marker), next) << marker.toStdString();
}

TEST(TypingRules, DecisionsReadOnlyTheCaretsParagraph)
{
    // The same keys give the same edit whether the editor passes the whole
    // note or only the paragraph around the caret.
    const QString note = QStringLiteral("**x\n# old\n\u25CB a\n12. b\n- q");
    // Space triggers the line-start shortcuts and the other two close inline spans; Return is
    // compared through its own function.
    const QString keys[] = { QStringLiteral(" "), QStringLiteral("*"), QStringLiteral("`") };
    // Includes size(), the caret at the very end. On the way it also stands right behind markers:
    // at 5, after the "#", a space makes a heading, and at 21, after the "-", a bullet.
    for (int caret = 0; caret <= note.size(); ++caret) {
        TypingSimulator editor = TypingSimulator::withText(note);
        editor.selection = { caret, 0 };
        // This context starts at 0 and holds the complete note. Its edits can equal those from the
        // local context just when both give positions in the note, not in the part they were
        // handed.
        EditorContext whole { editor.note, 0, editor.selection, editor.typing };
        const EditorContext local = editor.context();
        EXPECT_EQ(TypingRules::pressReturn(whole), TypingRules::pressReturn(local)) << caret;
        for (const QString& key : keys)
            EXPECT_EQ(TypingRules::typeText(whole, key), TypingRules::typeText(local, key))
                << caret;
    }
}
