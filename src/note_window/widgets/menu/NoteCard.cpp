/*
 * Draws a note as a paper card in an image, encodes it as PNG, and puts cards or text on the
 * clipboard. image() does the work: it lays out the text and title first, because their heights
 * decide the card's geometry, then paints from the back to the front: shadow, paper, gloss,
 * border, title, text and footer. pngData() encodes that image and writeTemporaryPng() stores
 * those bytes in a file. A card that cannot be made travels up this chain as a null image, an
 * absent value and an empty path.
 */
#include "note_window/widgets/menu/NoteCard.h"

#include "common/NotePalette.h"
#include "common/TextColor.h"
#include "common/widgets/FontResolver.h"
#include "editor/widgets/ChecklistLayoutManager.h"
#include "editor/widgets/RichTextDocument.h"
#include "notes/NoteModel.h"
#include "notes/export/NoteExport.h"
#include "richtext/NoteText.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QUrl>

#include <cmath>
#include <vector>

namespace NoteCard {

namespace {

constexpr double kShadowOpacity = 0.22;
constexpr double kShadowBlur = 14;
constexpr double kShadowDrop = 4; // downwards
constexpr Qt::TextFlag kTitleFlags = Qt::TextWordWrap;

// Used both to measure the title and to draw it; the two must agree or the title would wrap
// differently from the room reserved for it.
QFont titleFont()
{
    QFont font = FontResolver::resolve(FontDescriptor::system(17));
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont footerFont()
{
    QFont font = FontResolver::resolve(FontDescriptor::system(9));
    font.setWeight(QFont::Medium);
    return font;
}

// One box-blur pass over the alpha of a black image, along rows or columns.
void boxBlurAlpha(QImage& image, int radius, bool horizontal)
{
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    std::vector<int> alpha(std::size_t(length), 0);
    for (int line = 0; line < lines; ++line) {
        auto pixel = [&](int i) -> QRgb& {
            const int x = horizontal ? i : line;
            const int y = horizontal ? line : i;
            return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        };
        // The line is copied first because the loop below overwrites pixels whose old alpha the
        // window still has to subtract later.
        for (int i = 0; i < length; ++i)
            alpha[std::size_t(i)] = qAlpha(pixel(i));
        // A running sum over 2 * radius + 1 pixels, so the cost does not grow with the radius.
        // Pixels beyond the ends count as clear but the divisor stays the same, which fades the
        // edges. With radius 1, the alphas 0, 90, 0 sum to 90 at each position and become 30, 30,
        // 30.
        int sum = 0;
        const int window = 2 * radius + 1;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? alpha[std::size_t(i)] : 0;
        for (int i = 0; i < length; ++i) {
            pixel(i) = qRgba(0, 0, 0, sum / window);
            const int out = i - radius;
            const int in = i + radius + 1;
            if (out >= 0) sum -= alpha[std::size_t(out)];
            if (in < length) sum += alpha[std::size_t(in)];
        }
    }
}

// The card's shadow, drawn and blurred by us, in device pixels.
QImage shadowImage(const QSize& pixels, const QPainterPath& card, double scale)
{
    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter p(&shadow);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        // The drop follows the scale, so it is in points: at scale 2 the shadow sits 8 pixels
        // lower.
        p.translate(0, kShadowDrop);
        p.fillPath(card, QColor::fromRgbF(0, 0, 0, float(kShadowOpacity)));
    }
    // Three box passes come close to a Gaussian of the blur radius.
    const int radius = std::max(1, int(std::lround(kShadowBlur * scale / 3.0)));
    // At scale 2 the radius is 14 * 2 / 3 = 9.33, rounded to 9, so each pass averages 19 pixels.
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurAlpha(shadow, radius, true);
        boxBlurAlpha(shadow, radius, false);
    }
    return shadow;
}

// A linear gradient over `rect` at `degrees`, measured from the x axis
// towards the bottom (top-left origin), reaching its corners.
QLinearGradient angledGradient(const QRectF& rect, double degrees)
{
    const double radians = degrees * M_PI / 180.0;
    const QPointF direction(std::cos(radians), std::sin(radians));
    // Half the length of the rectangle's projection on the direction. For 200 by 100 at 90 degrees
    // this is 50, so the gradient runs from the top edge to the bottom; at 45 degrees it is about
    // 106, from the top left corner's level to the bottom right's.
    const double half
        = (std::abs(rect.width() * direction.x()) + std::abs(rect.height() * direction.y())) / 2.0;
    const QPointF centre = rect.center();
    return QLinearGradient(centre - direction * half, centre + direction * half);
}

} // namespace

QString footerText()
{
    const QUrl site(QStringLiteral(SKYLATCH_WEBSITE));
    if (site.isValid() && !site.host().isEmpty()) return site.host();
    return QStringLiteral("Skylatch");
}

QImage image(const NoteModel& note, double width)
{
    const Appearance appearance = appearanceForColorIndex(note.colorIndex());

    // A copy, so restyling the lists for the card leaves the note as it is.
    RichText text = note.content();
    restyleListParagraphs(text, { 0, text.length() });
    QTextDocument document;
    RichTextDocument bridge(&document);
    bridge.setAppearance(appearance);
    bridge.load(text);
    document.setDocumentMargin(0);
    // The floor keeps a very narrow card from asking for a zero or negative text width: a width of
    // 10 would give -6 and becomes 1. The height below depends on this wrapping, so it is read
    // afterwards.
    document.setTextWidth(std::max(1.0, width - 16));
    const double textHeight = document.documentLayout()->documentSize().height();

    const QString title = NoteExport::cardTitle(note);
    // Stays absent without a title, which is how cardGeometry() learns that there is none.
    std::optional<double> measured;
    if (!title.isEmpty()) {
        const QFontMetricsF metrics(titleFont());
        measured = metrics
                       .boundingRect(QRectF(0, 0, width - 20, NoteExport::kCardTitleMaxHeight),
                           kTitleFlags, title)
                       .height();
        // boundingRect() may return more than the height it was given, so a long title is cut to
        // the limit here.
        measured = std::min(*measured, NoteExport::kCardTitleMaxHeight);
    }
    const NoteExport::CardGeometry g = NoteExport::cardGeometry(width, textHeight, measured);

    const double scale = NoteExport::kCardPixelsPerPoint;
    const QSize pixels(
        int(std::ceil(g.imageSize.width() * scale)), int(std::ceil(g.imageSize.height() * scale)));
    QImage card(pixels, QImage::Format_ARGB32_Premultiplied);
    // An image is null when its size is empty or its memory cannot be had; pngData() turns that
    // into an absent value.
    if (card.isNull()) return {};
    card.fill(Qt::transparent);

    QPainterPath path;
    path.addRoundedRect(g.card, NoteExport::kCardCornerRadius, NoteExport::kCardCornerRadius);

    QPainter p(&card);
    // Drawn before the painter is scaled, because the shadow is already in device pixels.
    p.drawImage(0, 0, shadowImage(pixels, path, scale));
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.scale(scale, scale);
    p.fillPath(path, paletteColor(note.colorIndex()));

    p.save();
    // Keeps the two gradient fills inside the rounded corners; restore() drops the clip before the
    // border and text are drawn.
    p.setClipPath(path);
    QLinearGradient gloss = angledGradient(g.card, 45);
    gloss.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.42f));
    // White fades from 42% at the top left to nothing at 55% of the way, and stays clear beyond
    // the last stop. Halfway there, at 0.275, it is 21%.
    gloss.setColorAt(0.55, QColor::fromRgbF(1, 1, 1, 0));
    p.fillRect(g.card, gloss);
    QLinearGradient shade = angledGradient(g.card, 90);
    // Clear down to 70% of the height, then darkening to 5% black at the bottom edge.
    shade.setColorAt(0.7, QColor::fromRgbF(0, 0, 0, 0));
    shade.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.05f));
    p.fillRect(g.card, shade);
    p.restore();

    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.75f), 1));
    p.setBrush(Qt::NoBrush);
    // The stroke is one point wide and centred on its path, so an inset of half a point puts all
    // of it within the card.
    p.drawRoundedRect(g.card.adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);

    const QColor ink = TextColor::named(TextColor::Name::Ink).resolved(appearance);
    if (!title.isEmpty()) {
        p.setFont(titleFont());
        p.setPen(ink);
        p.drawText(g.titleRect, kTitleFlags, title);
    }

    p.save();
    p.translate(g.textOrigin);
    ChecklistLayoutManager::draw(p, document, QRectF(0, 0, g.textWidth, textHeight), appearance);
    p.restore();

    const QString footer = footerText();
    const QFontMetricsF footerMetrics(footerFont());
    const QSizeF footerSize(footerMetrics.horizontalAdvance(footer), footerMetrics.height());
    p.setFont(footerFont());
    p.setPen(TextColor::named(TextColor::Name::DoneInk).resolved(appearance));
    p.drawText(QRectF(NoteExport::footerOrigin(g, footerSize), footerSize), Qt::AlignLeft, footer);
    p.end();
    // Set after painting: a painter opened on an image with its own ratio scales by it, and the
    // scale above would then count twice.
    card.setDevicePixelRatio(scale);
    return card;
}

std::optional<QByteArray> pngData(const NoteModel& note, double width)
{
    const QImage card = image(note, width);
    if (card.isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!card.save(&buffer, "PNG")) return std::nullopt;
    return bytes;
}

QString writeTemporaryPng(const NoteModel& note, double width)
{
    const auto png = pngData(note, width);
    if (!png) return {};
    return NoteExport::writeSharedFile(*png, NoteExport::shareFileName(note.title()));
}

void copyPngToClipboard(const QByteArray& png)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    const QImage decoded = QImage::fromData(png, "PNG");
    // Bytes that do not decode still go out as image/png, only without Qt's image beside them.
    if (!decoded.isNull()) data->setImageData(decoded);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

void copyTextToClipboard(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace NoteCard
