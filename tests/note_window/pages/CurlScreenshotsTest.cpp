#include "note_window/widgets/pages/PageCurlLayer.h"

#include "common/NotePalette.h"
#include "note_window/widgets/pages/CurlPainter.h"
#include "note_window/widgets/pages/PageCornerArea.h"
#include "note_window/widgets/pages/PeelOffView.h"
#include "notes/NoteModel.h"
#include "support/FakeClock.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

// Renders a page turn, a tear-off and a peel-off frame by frame and checks
// what the frames show. With SKYLATCH_SCREENSHOT_DIR set, the frames are also
// written there as PNG files to look at.
namespace {

// The note's paper with a page of text on it.
class Page final : public QWidget {
public:
    Page(QWidget* parent, int colorIndex, const QString& text)
        : QWidget(parent), m_colorIndex(colorIndex), m_text(text)
    { }
    void set(int colorIndex, const QString& text)
    {
        m_colorIndex = colorIndex;
        m_text = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), paletteColor(m_colorIndex));
        painter.setPen(QColor(0, 0, 0, 217));
        painter.setFont(QFont(QStringLiteral("Sans"), 14));
        painter.drawText(rect().adjusted(12, 40, -12, -12), Qt::TextWordWrap, m_text);
    }

private:
    int m_colorIndex;
    QString m_text;
};

void save(const QImage& image, const QString& name)
{
    const QString directory = qEnvironmentVariable("SKYLATCH_SCREENSHOT_DIR");
    if (directory.isEmpty()) return;
    QDir().mkpath(directory);
    EXPECT_TRUE(image.save(directory + u'/' + name + u".png"));
}

// Whether the pixel has the paper's colour (give or take shading).
bool near(QRgb pixel, const QColor& color, int tolerance = 12)
{
    return std::abs(qRed(pixel) - color.red()) <= tolerance
        && std::abs(qGreen(pixel) - color.green()) <= tolerance
        && std::abs(qBlue(pixel) - color.blue()) <= tolerance;
}

class CurlScreenshotsTest : public ::testing::Test {
protected:
    CurlScreenshotsTest()
    {
        model.setPages(
            { RichText(QStringLiteral("First page")), RichText(QStringLiteral("Second")) },
            QList<int> { 0, 4 }, 0);
        note.resize(260, 220);
        page = new Page(&note, 0, QStringLiteral("First page: buy milk, call Sam."));
        page->setGeometry(note.rect());
        layer = new PageCurlLayer(model, &note, clock);
        layer->setGeometry(note.rect());
        layer->setPaper(paletteColor(0));
        layer->setBeneath(paletteColor(4));
        note.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&note));
    }

    QImage frame() { return note.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    FakeClock clock;
    NoteModel model { QUuid::createUuid(), RichText(QStringLiteral("First page")), 0, QString(),
        QRectF(0, 0, 260, 220), false, std::nullopt, true };
    QWidget note;
    Page* page = nullptr;
    PageCurlLayer* layer = nullptr;
};

QImage transparentPage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

TEST(CurlPainter, CurlsStayInsideTheRoundedOutline)
{
    const QSizeF size(260, 220);
    QImage corner = transparentPage(size.toSize());
    {
        QPainter painter(&corner);
        CurlPainter::drawCornerCurl(painter, size, 480 - 22, paletteColor(0), paletteColor(4));
    }
    save(corner, QStringLiteral("clip-corner"));
    EXPECT_EQ(qAlpha(corner.pixel(259, 219)), 0);
    EXPECT_EQ(qAlpha(corner.pixel(250, 212)), 255);

    PageTurn turn;
    turn.paperIndex = 0;
    turn.frame = QRectF(QPointF(0, 0), size);
    QImage sheet = transparentPage(size.toSize());
    {
        QPainter painter(&sheet);
        CurlPainter::drawPageTurn(painter, turn, paletteColor(0), 400, size);
    }
    save(sheet, QStringLiteral("clip-turn"));
    for (const QPoint point : { QPoint(0, 0), QPoint(259, 0), QPoint(0, 219) })
        EXPECT_EQ(qAlpha(sheet.pixel(point)), 0) << point.x() << "," << point.y();
    EXPECT_EQ(qAlpha(sheet.pixel(20, 20)), 255);
}

TEST(CurlPainter, FlapShadowIsSoft)
{
    const QSizeF size(260, 220);
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CurlPainter::drawFlap(painter, QColor(0, 0, 255), 400, size);
    }
    save(image, QStringLiteral("flap-shadow"));
    // Grey pixels are shadow on the white page (the flap is blue).
    int darkest = 255, shadowPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel)) continue;
            if (qRed(pixel) < 250) ++shadowPixels;
            darkest = std::min(darkest, qRed(pixel));
        }
    }
    EXPECT_GT(shadowPixels, 200);
    // A blurred 30 % shadow never reaches its full darkness at the flap's
    // edge; a hard one is 30 % black (178) right up to it.
    EXPECT_GT(darkest, 195);
}

TEST_F(CurlScreenshotsTest, PageTurnForward)
{
    const QImage resting = frame();
    save(resting, QStringLiteral("turn-0-resting"));
    // The resting curl shows the next page's blue under the lifted corner.
    // Shaded, but blue, not the yellow of this page.
    const QRgb lifted = resting.pixel(255, 214);
    EXPECT_GT(qBlue(lifted), qRed(lifted) + 30);
    EXPECT_TRUE(near(resting.pixel(130, 110), paletteColor(0)));

    // What a panel does on a click: snapshot, go to the next page, store the turn.
    const QImage snapshot = page->grab().toImage();
    page->set(4, QStringLiteral("Second page, blue."));
    model.goToPage(1);
    PageTurn turn;
    turn.id = QUuid::createUuid();
    turn.image = snapshot;
    turn.frame = QRectF(note.rect());
    turn.forward = true;
    turn.paperIndex = 0;
    turn.beneathIndex = 4;
    model.setPageTurn(turn);
    QCoreApplication::processEvents();

    const double steps[] = { 0.0, 0.1, 0.2, 0.3, 0.42 };
    double previousFold = 1e9;
    for (int i = 0; i < 5; ++i) {
        clock.advance(i == 0 ? 0 : steps[i] - steps[i - 1]);
        const double fold = layer->turnAnimation()->fold();
        EXPECT_LT(fold, previousFold);
        previousFold = fold;
        const QImage image = frame();
        save(image, QStringLiteral("turn-%1").arg(i + 1));
        // The middle of the page shows the old yellow sheet until the fold
        // passes it (x + y = 240), then the new blue page.
        const bool sheetCoversMiddle = fold > 240 + 10;
        EXPECT_EQ(near(image.pixel(130, 110), paletteColor(0), 30), sheetCoversMiddle)
            << "frame " << i << " fold " << fold;
    }
    EXPECT_DOUBLE_EQ(layer->turnAnimation()->fold(), 0);
    clock.advance(0.04);
    EXPECT_FALSE(model.pageTurn());
    QCoreApplication::processEvents();
    const QImage after = frame();
    save(after, QStringLiteral("turn-6-done"));
    EXPECT_TRUE(near(after.pixel(20, 20), paletteColor(4)));
}

TEST_F(CurlScreenshotsTest, TearOffFling)
{
    int tornOff = 0;
    QObject::connect(layer, &PageCurlLayer::tearOffRequested, [&] {
        ++tornOff;
        page->set(4, QStringLiteral("Second page, blue."));
    });
    PageCornerArea* corner = layer->cornerArea();
    const QPoint start(34, 34);
    QTest::mousePress(corner, Qt::LeftButton, Qt::NoModifier, start);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = start - QPoint(20 * step, 20 * step);
        QMouseEvent move(QEvent::MouseMove, at, corner->mapToGlobal(at), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(corner, &move);
        const QImage image = frame();
        save(image, QStringLiteral("tear-%1-pull").arg(step));
    }
    // Pulled 80: the flap reaches well into the page.
    const double fold = layer->interaction().fold(QSizeF(260, 220));
    EXPECT_DOUBLE_EQ(fold, 480 - 22 - 80);
    QTest::mouseRelease(corner, Qt::LeftButton, Qt::NoModifier, start - QPoint(80, 80));
    for (int step = 1; step <= 3; ++step) {
        clock.advance(0.09);
        save(frame(), QStringLiteral("tear-%1-fling").arg(step + 4));
    }
    // At the end of the fling the whole page is folded away: the next
    // page's colour shows everywhere, shaded.
    clock.advance(0.01);
    const QImage flung = frame();
    save(flung, QStringLiteral("tear-8-flung"));
    for (const QPoint point : { QPoint(20, 20), QPoint(130, 110), QPoint(240, 60) }) {
        const QRgb pixel = flung.pixel(point);
        EXPECT_FALSE(near(pixel, paletteColor(0), 40));
        EXPECT_GT(qBlue(pixel), qRed(pixel));
    }
    EXPECT_EQ(tornOff, 0);
    clock.advance(0.03);
    EXPECT_EQ(tornOff, 1);
    QCoreApplication::processEvents();
    const QImage after = frame();
    save(after, QStringLiteral("tear-9-next-page"));
    EXPECT_TRUE(near(after.pixel(130, 110), paletteColor(4)));
}

TEST_F(CurlScreenshotsTest, PeelOff)
{
    PeelOff peel;
    peel.id = QUuid::createUuid();
    peel.colorIndex = 2;
    peel.title = QStringLiteral("Groceries for the weekend");
    peel.startCurl = 62;
    auto* view = new PeelOffView(peel, Appearance::Light, &note, clock);
    page->hide();
    layer->hide(); // takes its corner and page bar with it
    view->show();
    QCoreApplication::processEvents();
    for (int i = 0; i <= 4; ++i) {
        const QImage image = frame();
        save(image, QStringLiteral("peel-%1").arg(i));
        EXPECT_EQ(note.childAt(QPoint(255, 215)), nullptr) << "the peeling note takes no clicks";
        if (i == 0) {
            EXPECT_TRUE(near(image.pixel(60, 20), paletteColor(2), 40));
        }
        clock.advance(0.225);
    }
    EXPECT_DOUBLE_EQ(view->animation().fold(), 0);
}

TEST(NoteGlyphDrawingTest, DrawsAtEverySize)
{
    for (const int side : { 18, 24, 72 }) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        EXPECT_TRUE(CurlPainter::drawNoteGlyph(painter, QRectF(0, 0, side, side)));
        painter.end();
        save(image, QStringLiteral("glyph-%1").arg(side));
        const double u = side / 18.0;
        // On the outline's top edge, in the folded corner, and clear outside.
        EXPECT_GT(qAlpha(image.pixel(int(9 * u), int(1.5 * u))), 128);
        EXPECT_GT(qAlpha(image.pixel(int(11 * u), int(12 * u))), 200);
        EXPECT_EQ(qAlpha(image.pixel(int(17 * u), int(17 * u))), 0);
    }
}

} // namespace
