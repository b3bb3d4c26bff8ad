/*
 * Renders a sample note of headings, list lines, code and an image on light and dark paper, and
 * saves each picture under /tmp. Each case builds its own model, paper and editor, shows the
 * window, then inserts the image and grabs the widget. The checks cover saving and two counts, so
 * a change in looks alone does not fail the test.
 */
#include "editor/widgets/NoteTextView.h"

#include "common/Style.h"
#include "editor/widgets/ChecklistTextView.h"
#include "notes/NoteModel.h"
#include "richtext/NoteText.h"
#include "richtext/TextStyles.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <QUuid>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

RichText sampleNote()
{
    RichText text;
    text.append(QStringLiteral("Groceries\n"), headingAttributes(1));
    text.append(QStringLiteral("Weekend\n"), headingAttributes(2));
    text.append(QStringLiteral("\u25CB Buy milk\n\u25CF Call the plumber about the leaking tap\n"),
        plainAttributes());
    text.append(
        QStringLiteral("\u2022 Bread\n\u2022 Eggs\n1. First\n2. Second\n"), plainAttributes());
    text.append(QStringLiteral("let answer = 42"), codeAttributes(14));
    // Ends the code line in plain attributes, so the end of the note, where the image goes in, is
    // not code.
    text.append(QStringLiteral("\n"), plainAttributes());
    return normalizeNoteText(text, NoteFontStyle::Standard);
}

QImage sampleImage()
{
    QImage image(480, 160, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 480, 160);
    gradient.setColorAt(0, QColor(70, 130, 220));
    gradient.setColorAt(1, QColor(240, 120, 60));
    // QImage starts with uninitialised pixels, so the fill has to cover the whole rectangle.
    painter.fillRect(image.rect(), gradient);
    return image;
}

// The paper behind the editor, as the note window paints it.
class Paper final : public QWidget {
public:
    explicit Paper(QColor colour) : m_colour(colour) { }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

} // namespace

TEST(EditorScreenshot, LightAndDarkPaper)
{
    struct Case {
        Appearance appearance;
        QColor paper;
        const char* file;
    } cases[] = { { Appearance::Light, QColor(255, 240, 160), "/tmp/skylatch-editor-light.png" },
        { Appearance::Dark, QColor(44, 44, 48), "/tmp/skylatch-editor-dark.png" } };
    for (const Case& c : cases) {
        NoteModel model(QUuid::createUuid(), sampleNote(), 0, QString(), QRectF(0, 0, 300, 460),
            false, std::nullopt, true);
        // Declared after the model, so the paper and its child editor are destroyed before the
        // model they use.
        Paper paper(c.paper);
        auto* layout = new QVBoxLayout(&paper);
        layout->setContentsMargins(12, 12, 12, 12);
        auto* note = new NoteTextView(model, &paper);
        layout->addWidget(note);
        paper.resize(320, 520);
        paper.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&paper));
        note->setAppearance(c.appearance);
        ChecklistTextView& view = *note->textView();
        view.setSelection({ view.content().length(), 0 });
        view.insertImage(sampleImage());
        // Runs the event loop so that deferred tidying and repainting can happen before the grab.
        QTest::qWait(50);

        const QImage shot = paper.grab().toImage();
        ASSERT_TRUE(shot.save(QString::fromLatin1(c.file)));
        // An image is held in the text as one U+FFFC character.
        EXPECT_EQ(view.content().text().count(QChar(0xFFFC)), 1);
        EXPECT_EQ(view.extraSelections().size(), 2);
    }
}
