#include "editor/widgets/EditorInput.h"

#include "common/Style.h"
#include "editor/widgets/ChecklistTextView.h"
#include "editor/widgets/RichTextDocument.h"
#include "richtext/TextStyles.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The real editor with the typing rules installed, as the note window has it.
struct Editor {
    ChecklistTextView view;
    int duplicates = 0;
    QList<bool> turns;

    Editor()
    {
        EditorInput::install(
            view, { [this] { ++duplicates; }, [this](bool forward) { turns.append(forward); } });
        view.resize(300, 200);
        view.show();
        view.setFocus();
    }

    void load(const QString& text)
    {
        view.richText().load(RichText(text, plainAttributes()));
        view.setSelection({ int(text.size()), 0 });
        view.setTypingAttributes(plainAttributes());
    }

    // "\n" presses Return.
    void type(const QString& keys)
    {
        for (const QChar key : keys) {
            if (key == u'\n')
                QTest::keyClick(&view, Qt::Key_Return);
            else
                QTest::keyClicks(&view, QString(key));
        }
    }

    QString text() const { return view.content().text(); }
    TextAttributes at(int index) const { return view.content().attributesAt(index); }
};

} // namespace

TEST(EditorInput, TypedKeysInTheRealEditor)
{
    TextAttributes bold = plainAttributes();
    bold.font = FontDescriptor::system(14, true);
    TextAttributes done = plainAttributes();
    done.foreground = doneInkColor();
    done.strikethrough = 1;
    struct Case {
        QString before;
        QString keys;
        QString after;
        int styledIndex;
        TextAttributes styled;
    };
    const Case cases[] = {
        { QString(), QStringLiteral("- milk"), QStringLiteral("\u2022 milk"), 2,
            plainAttributes() },
        { QString(), QStringLiteral("[x] eggs"), QStringLiteral("\u25CF eggs"), 2, done },
        { QString(), QStringLiteral("## Title"), QStringLiteral("Title"), 0, headingAttributes(2) },
        { QString(), QStringLiteral("``` x"), QStringLiteral("x"), 0, codeAttributes(14) },
        { QString(), QStringLiteral("a **b** c"), QStringLiteral("a b c"), 2, bold },
        { QStringLiteral("\u25CB one"), QStringLiteral("\ntwo"),
            QStringLiteral("\u25CB one\n\u25CB two"), 8, plainAttributes() },
        { QStringLiteral("7. a"), QStringLiteral("\nb"), QStringLiteral("7. a\n8. b"), 8,
            plainAttributes() },
        { QStringLiteral("x\n\u2022 "), QStringLiteral("\n"), QStringLiteral("x\n"), 0,
            plainAttributes() },
        { QStringLiteral("# Big"), QStringLiteral("\nsmall"), QStringLiteral("Big\nsmall"), 4,
            plainAttributes() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        Editor editor;
        if (c.before.startsWith(u'#')) {
            editor.load(QString());
            editor.type(c.before);
        } else {
            editor.load(c.before);
        }
        editor.type(c.keys);
        EXPECT_EQ(editor.text(), c.after);
        EXPECT_EQ(editor.at(c.styledIndex), c.styled);
    }
}

TEST(EditorInput, InlineSpanIsUndoneToItsMarkers)
{
    Editor editor;
    editor.load(QString());
    editor.type(QStringLiteral("**b**"));
    EXPECT_EQ(editor.text(), QStringLiteral("b"));
    QTest::keyClick(&editor.view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.text(), QStringLiteral("**b**"));
}

TEST(EditorInput, ClickingTheBoxTicksItAndKeepsTheSelection)
{
    Editor editor;
    editor.load(QStringLiteral("\u25CB milk\nnext"));
    editor.view.setSelection({ 8, 2 });
    QCoreApplication::processEvents();
    const std::optional<QRectF> hit = EditorInput::checkboxHitRect(editor.view, { 0, 6 });
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->size(), QSizeF(20, 20));

    QTest::mouseClick(editor.view.viewport(), Qt::LeftButton, {}, hit->center().toPoint());
    EXPECT_EQ(editor.text(), QStringLiteral("\u25CF milk\nnext"));
    EXPECT_EQ(editor.view.selection(), (TextRange { 8, 2 }));
    EXPECT_EQ(editor.at(3).foreground, doneInkColor());

    // To the right of the area the click places the caret instead.
    const QPoint beside(int(hit->right()) + 40, int(hit->center().y()));
    QTest::mouseClick(editor.view.viewport(), Qt::LeftButton, {}, beside);
    EXPECT_EQ(editor.text(), QStringLiteral("\u25CF milk\nnext"));
    EXPECT_TRUE(editor.view.selection().isEmpty());
}

TEST(EditorInput, PasteKeysAndPanelKeys)
{
    Editor editor;
    editor.load(QStringLiteral("x"));
    auto* data = new QMimeData;
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    data->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(data);

    QTest::keyClick(&editor.view, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor.text(), QStringLiteral("x")); // Paste Markdown needs text
    QTest::keyClick(&editor.view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor.text(), QStringLiteral("x\n\uFFFC\n"));

    QTest::keyClick(&editor.view, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(&editor.view, Qt::Key_BracketRight, Qt::ControlModifier);
    QTest::keyClick(&editor.view, Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(editor.duplicates, 1);
    EXPECT_EQ(editor.turns, (QList<bool> { true, false }));
    EXPECT_EQ(editor.text(), QStringLiteral("x\n\uFFFC\n")); // Ctrl+D is not forward delete
}

TEST(EditorInput, DroppedImageTakesThePastePath)
{
    Editor editor;
    editor.load(QStringLiteral("a"));
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QMimeData data;
    data.setImageData(image);

    const QPoint point = editor.view.viewport()->rect().center();
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.view.viewport(), &enter);
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.view.viewport(), &drop);

    const int objectIndex = int(editor.text().indexOf(QChar(0xFFFC)));
    ASSERT_GE(objectIndex, 0) << editor.text().toStdString();
    const TextAttributes attributes = editor.at(objectIndex);
    ASSERT_TRUE(attributes.attachment.has_value());
    EXPECT_FALSE(attributes.attachment->png.isEmpty());
}
