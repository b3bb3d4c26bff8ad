/*
 * Builds the six pages of the tour as widgets and paints their pictures with QPainter.
 * WelcomePages::make() picks a page: the title page sets its picture edge to edge, while the other
 * five pass a content widget to pageLayout(), which puts the texts below it. Texts and rows come
 * from WelcomeContent, inks mostly from the palette through TourColors. Content is often created
 * without a parent and adopted by the layout or card that receives it. The last page is tied to
 * live state: its switches write to WelcomeSettings and read it again on changed().
 */
#include "app/welcome/widgets/WelcomePages.h"

#include "app/welcome/WelcomeNavigation.h"
#include "app/welcome/WelcomeSettings.h"
#include "app/welcome/widgets/TourControls.h"
#include "app/welcome/widgets/WelcomeSymbols.h"
#include "common/NoteGlyph.h"
#include "common/NotePalette.h"
#include "common/widgets/DimpleWell.h"
#include "note_window/pages/CurlShading.h"
#include "note_window/pages/PeelShape.h"
#include "note_window/widgets/chrome/ChromeStyle.h"
#include "note_window/widgets/pages/CurlPainter.h"

#include <QConicalGradient>
#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>

#include <cmath>

namespace {

using namespace WelcomeContent;

// The ink of the feature icons.
const QColor kWelcomeInk = QColor::fromRgbF(0.2f, 0.2f, 0.22f);
// The width of every page: the tour's window.
constexpr int kPageWidth = 580;

// Takes doubles so that callers can pass plain literals and computed opacities; the components run
// from 0 to 1.
QColor rgb(double r, double g, double b, double a = 1.0)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// A soft shadow of `shape`: rings of the shifted outline, fainter outward,
// stand in for a blur of `radius`.
void drawSoftShadow(
    QPainter& painter, const QPainterPath& shape, QPointF offset, double radius, double opacity)
{
    const QPainterPath moved = shape.translated(offset);
    // Without a radius there is nothing to soften: one fill at the full opacity.
    if (radius <= 0) {
        painter.fillPath(moved, rgb(0, 0, 0, opacity));
        return;
    }
    const int rings = 6;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // Each pen is centred on the outline and reaches half its width outward. For radius 10 the
    // widest is 16 and reaches 8, the narrowest about 1.3. At opacity 0.35 each ring adds 0.05, so
    // all six overlap to about 0.26 at the edge and fade to a single 0.05 farthest out.
    for (int ring = rings; ring >= 1; --ring) {
        painter.setPen(QPen(rgb(0, 0, 0, opacity / (rings + 1)), radius * ring / rings * 1.6,
            Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(moved);
    }
    painter.restore();
    // Fills the middle, which the strokes leave open. Callers paint their shape over it
    // afterwards, so mainly the part outside the shape shows.
    painter.fillPath(moved, rgb(0, 0, 0, opacity / 2));
}

// One sheet of the picture, its frame at (0, 0).
void drawSheet(QPainter& painter, const HeroSheet& sheet)
{
    const QSizeF size = sheet.size;
    const QRectF frame(QPointF(0, 0), size);
    const QColor paper = paletteColor(sheet.colorIndex);
    QPainterPath outline;
    outline.addRoundedRect(frame, 9, 9);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn before the clip is set, because most of what shows of the shadow lies outside the
    // outline.
    drawSoftShadow(painter, outline, QPointF(0, 5), 10, 0.35);
    // This replaces the clip the hero view has set; restore() at the end brings that one back.
    painter.setClipPath(outline);
    painter.fillRect(frame, paper);
    // The highlight starts at the top left corner and has faded out by 60 % of the width and half
    // the height.
    QLinearGradient gloss(QPointF(0, 0), QPointF(size.width() * 0.6, size.height() * 0.5));
    gloss.setColorAt(0, rgb(1, 1, 1, 0.4));
    gloss.setColorAt(1, rgb(1, 1, 1, 0));
    painter.fillRect(frame, gloss);
    QLinearGradient band(QPointF(0, 0), QPointF(0, 12));
    band.setColorAt(0, rgb(1, 1, 1, 0.35));
    band.setColorAt(1, rgb(1, 1, 1, 0.08));
    painter.fillRect(QRectF(0, 0, size.width(), 12), band);

    // Rows are 13 high with circles and 6 without, plus a gap of 14. Plain lines therefore start
    // at 30, 50, 70 and checklist lines at 30, 57, 84.
    const double rowHeight = sheet.beads ? 13 : 6;
    double y = 30;
    for (qsizetype i = 0; i < sheet.lines.size(); ++i) {
        double x = 16;
        if (sheet.beads) {
            const QRectF bead(x, y, 13, 13);
            // The second item of a checklist is shown ticked off: a filled disc under the ring
            // that every item gets.
            if (i == 1) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(rgb(0, 0, 0, 0.7));
                painter.drawEllipse(bead);
            }
            painter.setPen(QPen(rgb(0, 0, 0, 0.55), 2));
            painter.setBrush(Qt::NoBrush);
            // Inset by half the pen's width, so the ring's outer edge stays on the 13 wide circle.
            painter.drawEllipse(bead.adjusted(1, 1, -1, -1));
            x += 13 + 8;
        }
        // The bar is centred in its row, 3.5 down beside a circle. A line of 0.5 becomes 45 long.
        const QRectF capsule(x, y + (rowHeight - 6) / 2, sheet.lines[i] * 90, 6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(rgb(0, 0, 0, 0.42));
        painter.drawRoundedRect(capsule, 3, 3);
        y += rowHeight + 14;
    }

    if (sheet.curl > 0) {
        // A larger curl gives a smaller c: a 120 x 110 sheet with curl 40 gives 190. The lifted
        // shape and the flap must get the same c and size, or they would not meet.
        const double c = size.width() + size.height() - sheet.curl;
        const QPainterPath lifted = PeelShape::makePath(PeelShape::Kind::Lifted, size, c);
        // Paper at 70 % leaves only 30 % of the mock lines visible under the curl; the thin black
        // on top then shades it.
        QColor under = paper;
        under.setAlphaF(0.7f);
        painter.fillPath(lifted, under);
        painter.fillPath(lifted, blackAt(0.14));
        CurlPainter::drawFlap(painter, paper, c, size);
    }
    painter.restore();
}

// Draws the countdown badge from its top right corner, so a longer text makes it grow to the left.
// The width adds up padding, symbol, gap, text and padding: a text 40 wide gives 7 + 9 + 3 + 40 +
// 7 = 66.
void drawBadge(QPainter& painter, QPointF topRight)
{
    const QFont font = tourFont(10, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const QString text = heroBadgeText();
    const double symbol = 9;
    const double width = 7 + symbol + 3 + metrics.horizontalAdvance(text) + 7;
    const QRectF badge(topRight.x() - width, topRight.y(), width, 20);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ChromeStyle::orange());
    painter.drawRoundedRect(badge, 10, 10);
    drawWelcomeSymbol(painter, WelcomeSymbol::Timer,
        QRectF(badge.left() + 7, badge.top(), symbol, badge.height()), symbol, Qt::white, true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The text box is as wide as the whole badge, more than the text needs, so rounding cannot cut
    // off the last letter; left alignment keeps the text in place.
    painter.drawText(QRectF(badge.left() + 7 + symbol + 3, badge.top(), width, badge.height()),
        Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

// Equal stretches on both sides hold the content in the middle at its own width. The layout makes
// the holder its parent, so the holder owns it from then on.
QWidget* centred(QWidget* content, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(content);
    layout->addStretch();
    return holder;
}

// Pages 1 to 5: the content above, the texts near the footer.
QWidget* pageLayout(int page, QWidget* content, QWidget* parent)
{
    auto* view = new QWidget(parent);
    // The content arrives without a parent, so the page takes ownership at once; centred() later
    // moves it into its holder.
    content->setParent(view);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(32, 0, 32, 12);
    layout->setSpacing(0);
    layout->addSpacing(36);
    // This stretch and the one below the content share the spare height equally, so the content
    // floats in the middle while the texts stay near the bottom.
    layout->addStretch(1);
    layout->addWidget(centred(content, view));
    layout->addSpacing(28);
    layout->addStretch(1);
    const PageText text = pageText(page);
    auto* title = new TourLabel(text.title, 26, QFont::Bold, false, view);
    title->setObjectName(QStringLiteral("title"));
    auto* subtitle = new TourLabel(text.subtitle, 14, QFont::Normal, true, view);
    subtitle->setObjectName(QStringLiteral("subtitle"));
    // 580 less the two side margins is 516, exactly the room the layout has. The subtitle is
    // narrower, so it has to be centred when it is added.
    title->fitWidth(kPageWidth - 2 * 32);
    subtitle->fitWidth(420);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(subtitle, 0, Qt::AlignHCenter);
    return view;
}

QWidget* titlePage(QWidget* parent)
{
    auto* view = new QWidget(parent);
    auto* layout = new QVBoxLayout(view);
    // No margins, so the picture reaches the window's edges. The texts get their side room from
    // their own widths instead: the subtitle has 580 - 56 = 524.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new WelcomeHeroView(view));
    layout->addSpacing(28);
    const PageText text = pageText(0);
    auto* title = new TourLabel(text.title, 30, QFont::Bold, false, view);
    title->setObjectName(QStringLiteral("title"));
    auto* subtitle = new TourLabel(text.subtitle, 15, QFont::Normal, true, view);
    subtitle->setObjectName(QStringLiteral("subtitle"));
    title->fitWidth(kPageWidth);
    subtitle->fitWidth(kPageWidth - 2 * 28);
    layout->addWidget(title);
    layout->addSpacing(10);
    layout->addWidget(subtitle, 0, Qt::AlignHCenter);
    // All spare height goes to the bottom, which keeps the texts right under the picture.
    layout->addStretch(1);
    return view;
}

QWidget* shortcutsContent()
{
    auto* column = new QWidget;
    column->setFixedWidth(380);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    const QList<ShortcutRow> rows = shortcutRows();
    // Linux key names are longer than symbols: the column of caps takes the
    // widest row, never less than 150.
    double keyColumn = 150;
    for (const ShortcutRow& row : rows)
        keyColumn = std::max(keyColumn, ShortcutRowView::capsWidth(row));
    // A second pass, because each row needs the final column width when it is made. All rows get
    // the same one, so their labels start at the same x.
    for (const ShortcutRow& row : rows)
        layout->addWidget(new ShortcutRowView(row, keyColumn, column));
    return column;
}

// Makes one line per feature, a tile beside its label. A page without feature rows gives an empty
// column.
QWidget* featuresContent(int page)
{
    auto* column = new QWidget;
    const int width = page == 3 ? 440 : 400;
    column->setFixedWidth(width);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    for (const FeatureRow& row : featureRows(page)) {
        auto* line = new QWidget(column);
        auto* rowLayout = new QHBoxLayout(line);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(16);
        rowLayout->addWidget(new FeatureTile(row.icon, line));
        auto* label = new TourLabel(row.label, 14, QFont::Normal, false, line);
        // TourLabel centres its text at the top by default; beside a tile it has to start at the
        // left and sit at mid height.
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // What the tile (40) and the gap (16) leave: 384 on page 3 and 344 otherwise. The label
        // needs the exact width to work out its wrapped height.
        label->fitWidth(width - 40 - 16);
        rowLayout->addWidget(label, 1);
        layout->addWidget(line);
    }
    return column;
}

// The switch of a card, bound both ways to one setting.
TourSwitch* settingSwitch(WelcomeSettings& settings, bool (WelcomeSettings::*read)() const,
    void (WelcomeSettings::*write)(bool), QWidget* parent)
{
    auto* toggle = new TourSwitch(parent);
    toggle->setChecked((settings.*read)());
    // clicked comes from the user, not from setChecked(), so the update below cannot write the
    // value back and start a loop. Naming the settings as context drops the connection when they
    // are destroyed.
    QObject::connect(toggle, &TourSwitch::clicked, &settings,
        [&settings, write](bool checked) { (settings.*write)(checked); });
    // Reads the setting again after every change. If a click turns the switch on but the write is
    // refused, read gives false and the switch goes back to off.
    QObject::connect(&settings, &WelcomeSettings::changed, toggle, [toggle, &settings, read] {
        const bool value = (settings.*read)();
        if (toggle->isChecked() != value) toggle->setChecked(value);
    });
    return toggle;
}

// What the screen-capture card shows in place of a switch.
class CaptureStatusView final : public QWidget {
public:
    // Takes one of two forms for good when it is made. Without permission a wrapped label explains
    // why and nothing is painted here; with permission there is no child, and paintEvent() draws a
    // tick and the text.
    CaptureStatusView(bool allowed, QWidget* parent) : QWidget(parent), m_allowed(allowed)
    {
        if (!allowed) {
            auto* layout = new QVBoxLayout(this);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* line = new TourLabel(captureStatus(false), 12, QFont::Normal, true, this);
            line->setObjectName(QStringLiteral("captureStatus"));
            line->setFixedWidth(130);
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            layout->addWidget(line);
        } else {
            setObjectName(QStringLiteral("captureAllowed"));
            setAccessibleName(captureStatus(true));
            // Must be the font paintEvent() uses, since the fixed size is measured with it: 14 for
            // the tick, 5 for the gap, the text, and 2 to spare.
            const QFontMetrics metrics(tourFont(12, QFont::Medium));
            setFixedSize(14 + 5 + metrics.horizontalAdvance(captureStatus(true)) + 2,
                std::max(18, metrics.height()));
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_allowed) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A bright green on a dark window and a deep one on a light window, so that the small text
        // stands out on both.
        const QColor green
            = TourColors::isDark(palette()) ? rgb(0.2, 0.82, 0.4) : rgb(0.1, 0.55, 0.22);
        drawWelcomeSymbol(
            painter, WelcomeSymbol::CheckCircle, QRectF(0, 0, 14, height()), 13, green);
        painter.setFont(tourFont(12, QFont::Medium));
        painter.setPen(green);
        // The text starts at 19, after the tick's 14 and the gap of 5 that the constructor
        // counted.
        painter.drawText(QRectF(19, 0, width() - 19, height()), Qt::AlignLeft | Qt::AlignVCenter,
            captureStatus(true));
    }

private:
    bool m_allowed;
};

// Builds one card per setting with the control that suits its kind. The controls are made without
// a parent; the card adopts them.
QWidget* settingsContent(WelcomeSettings& settings, bool captureAllowed)
{
    auto* column = new QWidget;
    column->setFixedWidth(SettingCardView::kWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (const SettingCard& card : settingCards()) {
        // Each kind sets a control in the switch below, and the code after it uses the pointer
        // unchecked. A new SettingKind needs its own case here.
        QWidget* control = nullptr;
        switch (card.kind) {
        case SettingKind::OpenAtLogin:
            control = settingSwitch(settings, &WelcomeSettings::opensAtLogin,
                &WelcomeSettings::setOpensAtLogin, nullptr);
            control->setObjectName(QStringLiteral("openAtLogin"));
            break;
        case SettingKind::FadeWhenIdle:
            control = settingSwitch(settings, &WelcomeSettings::fadeWhenIdle,
                &WelcomeSettings::setFadeWhenIdle, nullptr);
            control->setObjectName(QStringLiteral("fadeWhenIdle"));
            break;
        case SettingKind::PinScreen:
            control = new CaptureStatusView(captureAllowed, nullptr);
            break;
        }
        control->setAccessibleName(card.title);
        layout->addWidget(new SettingCardView(card, control, column));
    }
    return column;
}

// Without a default label the compiler can warn about a kind that has no case; the last return
// serves values outside the enum.
WelcomeSymbol cardSymbol(SettingKind kind)
{
    switch (kind) {
    case SettingKind::OpenAtLogin: return WelcomeSymbol::Power;
    case SettingKind::FadeWhenIdle: return WelcomeSymbol::HalfCircle;
    case SettingKind::PinScreen: return WelcomeSymbol::DashedRect;
    }
    return WelcomeSymbol::Power;
}

// The accent symbol on a faint disc at the left of a setting card. SettingCardView counts its 36
// in the width of the texts.
class CardSymbol final : public QWidget {
public:
    CardSymbol(WelcomeSymbol symbol, QWidget* parent) : QWidget(parent), m_symbol(symbol)
    {
        setFixedSize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor halo = TourColors::accent(palette());
        halo.setAlphaF(0.12f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(QRectF(rect()));
        drawWelcomeSymbol(
            painter, m_symbol, QRectF(rect()), 16, TourColors::accent(palette()), true);
    }

private:
    WelcomeSymbol m_symbol;
};

} // namespace

TourLabel::TourLabel(
    const QString& text, double points, QFont::Weight weight, bool secondary, QWidget* parent)
    : QLabel(text, parent), m_secondary(secondary)
{
    setFont(tourFont(points, weight));
    setWordWrap(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Shows the text exactly as it is; characters such as < are never taken for markup.
    setTextFormat(Qt::PlainText);
    applyInk();
}

// Fixes the width and reserves the height the wrapped text needs there, so a tight layout cannot
// cut off its last line. The height is worked out once: set text and font first, and call this
// again if either changes.
void TourLabel::fitWidth(int width)
{
    setFixedWidth(width);
    setMinimumHeight(heightForWidth(width));
}

void TourLabel::changeEvent(QEvent* event)
{
    // setPalette() in applyInk() sends this same event before it returns; m_applying stops it from
    // calling applyInk() again.
    if (event->type() == QEvent::PaletteChange && !m_applying) applyInk();
    QLabel::changeEvent(event);
}

void TourLabel::applyInk()
{
    // The ink comes from the window's palette: primary text, or the
    // quieter secondary ink.
    const QPalette base = parentWidget() ? parentWidget()->palette() : palette();
    // The ink is derived from the parent's palette because this label's own already holds the
    // result of an earlier run. Starting from that would fade secondary text each time: 0.55, then
    // 0.55 * 0.55 = 0.30.
    QPalette ink = palette();
    ink.setColor(QPalette::WindowText,
        m_secondary ? TourColors::secondary(base) : TourColors::primary(base));
    // Nothing to do when the ink is already in place. The attribute tells whether a palette was
    // ever set here, so the first run sets one even if the inherited ink happens to match.
    if (ink.color(QPalette::WindowText) == palette().color(QPalette::WindowText)
        && testAttribute(Qt::WA_SetPalette))
        return;
    m_applying = true;
    setPalette(ink);
    m_applying = false;
}

WelcomeHeroView::WelcomeHeroView(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(290);
    setMinimumWidth(100);
}

// Paints from back to front: the ground, a glow, the sheets in list order, and last a fade into
// the window's colour that also covers the sheets' lower parts.
void WelcomeHeroView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    painter.setClipRect(frame);
    QLinearGradient ground(frame.topLeft(), frame.bottomRight());
    ground.setColorAt(0, rgb(0.12, 0.07, 0.40));
    ground.setColorAt(1, rgb(0.42, 0.15, 0.78));
    painter.fillRect(frame, ground);
    QRadialGradient glow(QPointF(frame.width() * 0.4, frame.height() * 0.1), 320);
    glow.setColorAt(0, rgb(1, 1, 1, 0.18));
    glow.setColorAt(1, rgb(1, 1, 1, 0));
    painter.fillRect(frame, glow);

    const QList<HeroSheet> sheets = heroSheets();
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const HeroSheet& sheet = sheets[i];
        painter.save();
        // Moves the origin to the sheet's centre, turns there, then steps back by half the sheet,
        // so drawSheet() can draw from (0, 0) and the turn is about the centre. The offset comes
        // before the rotation and so stays in the picture's upright axes.
        painter.translate(frame.center() + sheet.offset);
        painter.rotate(sheet.rotation);
        painter.translate(-sheet.size.width() / 2, -sheet.size.height() / 2);
        drawSheet(painter, sheet);
        // Drawn in the sheet's turned coordinates, so the badge tilts with it, 10 beyond its top
        // right corner. It needs the sheet's clip gone, which drawSheet() has restored by now.
        // Later sheets may cover it.
        if (i == kBadgeSheet) drawBadge(painter, QPointF(sheet.size.width() + 10, -10));
        painter.restore();
    }

    QLinearGradient fade(QPointF(frame.width() * 0.5, frame.height() * 0.72),
        QPointF(frame.width() * 0.5, frame.height()));
    // Both stops use the window's colour and differ only in alpha. The opaque stop is set first,
    // since the variable is made transparent afterwards. The fade begins at 72 % of the height,
    // about 209 of 290.
    QColor window = TourColors::windowBackground(palette());
    fade.setColorAt(1, window);
    window.setAlphaF(0);
    fade.setColorAt(0, window);
    painter.fillRect(frame, fade);
}

namespace {

constexpr double kMockWidth = 440;
constexpr double kBarHeight = 28;
constexpr double kMenuWidth = 220;
constexpr double kMenuRightSpace = 150;
constexpr double kMenuRowHeight = 13 + 3 + 3 + 3;

// Adds up the same steps by which paintEvent() moves y down the menu; change both together, or the
// rows will not fit their box. Three rows with a divider before the third take 12 + 3 * 22 + 2 * 2
// + 9 = 91.
double menuHeight()
{
    double height = 6 + 6;
    const QList<MenuRow> rows = menuRows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) height += 2;
        if (rows[i].dividerBefore) height += 3 + 1 + 3 + 2;
        height += kMenuRowHeight;
    }
    return height;
}

} // namespace

TrayMockView::TrayMockView(QWidget* parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
}

// A menu 91 high gives 28 + 6 + 91 + 8 + 14 = 147. The tinted ground in paintEvent() ends 14 above
// that.
QSize TrayMockView::sizeHint() const
{
    // Room below for the menu's shadow.
    return { int(kMockWidth), int(std::ceil(kBarHeight + 6 + menuHeight() + 8 + 14)) };
}

void TrayMockView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const double columnHeight = kBarHeight + 6 + menuHeight() + 8;

    QPainterPath ground;
    ground.addRoundedRect(QRectF(0, 0, kMockWidth, columnHeight), 10, 10);
    QLinearGradient tint(QPointF(0, 0), QPointF(0, columnHeight));
    tint.setColorAt(0, rgb(0.2, 0.1, 0.48, 0.35));
    tint.setColorAt(1, rgb(0.2, 0.1, 0.48, 0));
    painter.fillPath(ground, tint);

    // The desktop's panel: dark in both looks, as most Linux panels are.
    QPainterPath bar;
    // Made 10 too tall and then cut at the bar's height, which leaves the upper corners round and
    // the lower ones square.
    bar.addRoundedRect(QRectF(0, 0, kMockWidth, kBarHeight + 10), 10, 10);
    QPainterPath cut;
    cut.addRect(QRectF(0, 0, kMockWidth, kBarHeight));
    bar = bar.intersected(cut);
    painter.fillPath(bar, rgb(0.11, 0.11, 0.13, 0.92));

    const QColor panelInk = rgb(1, 1, 1, 0.92);
    const QFont clockFont = tourFont(12.5, QFont::Medium);
    const QString clock = panelClockText();
    // The panel is filled from right to left, and this is the right edge of the next item. With a
    // clock 80 wide it goes from 426 to 330, the three symbols take it to 240, and the selected
    // icon then covers 208 to 240.
    double right = kMockWidth - 14;
    const double clockWidth = QFontMetricsF(clockFont).horizontalAdvance(clock);
    painter.setFont(clockFont);
    painter.setPen(panelInk);
    // One pixel more than measured, so rounding does not clip the clock's last digit.
    painter.drawText(QRectF(right - clockWidth, 0, clockWidth + 1, kBarHeight),
        Qt::AlignLeft | Qt::AlignVCenter, clock);
    right -= clockWidth + 16;
    for (const WelcomeSymbol symbol :
        { WelcomeSymbol::Search, WelcomeSymbol::Battery, WelcomeSymbol::Wifi }) {
        drawWelcomeSymbol(painter, symbol, QRectF(right - 14, 0, 14, kBarHeight), 14, panelInk);
        right -= 14 + 16;
    }
    // The program's icon, selected.
    const QRectF selected(right - (7 + 18 + 7), (kBarHeight - 24) / 2, 32, 24);
    QColor accent = TourColors::accent(pal);
    QColor accentFill = accent;
    accentFill.setAlphaF(0.25f);
    QPainterPath selection;
    // Inset by half of the 1.5 wide pen, so the whole stroke stays inside the selection's box.
    selection.addRoundedRect(selected.adjusted(0.75, 0.75, -0.75, -0.75), 5, 5);
    painter.fillPath(selection, accentFill);
    painter.strokePath(selection, QPen(accent, 1.5));
    NoteGlyph::in(QRectF(selected.left() + 7, selected.top() + 3, 18, 18)).draw(painter, panelInk);

    // The menu below the icon.
    const QRectF menu(
        kMockWidth - kMenuRightSpace - kMenuWidth, kBarHeight + 6, kMenuWidth, menuHeight());
    QPainterPath menuShape;
    menuShape.addRoundedRect(menu, 9, 9);
    // The shadow goes under the menu, so it has to be painted before the menu's fill.
    drawSoftShadow(painter, menuShape, QPointF(0, 6), 14, 0.18);
    const QColor menuFill = TourColors::isDark(pal) ? rgb(0.2, 0.2, 0.22) : rgb(0.98, 0.98, 0.98);
    painter.fillPath(menuShape, menuFill);
    QPainterPath menuEdge;
    // Half a pixel inward puts the 1 wide line wholly inside the menu; the radius shrinks by the
    // same half to follow the corner.
    menuEdge.addRoundedRect(menu.adjusted(0.5, 0.5, -0.5, -0.5), 8.5, 8.5);
    painter.strokePath(menuEdge, QPen(TourColors::primary(pal, 0.1), 1));

    const QFont rowFont = tourFont(12.5);
    const QFontMetricsF rowMetrics(rowFont);
    painter.setFont(rowFont);
    // From here y must take the steps menuHeight() counts: 2 between rows, 9 for a divider, 22 for
    // a row.
    double y = menu.top() + 6;
    const QList<MenuRow> rows = menuRows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) y += 2;
        if (rows[i].dividerBefore) {
            y += 3;
            painter.fillRect(QRectF(menu.left() + 6 + 8, y, menu.width() - 12 - 16, 1),
                TourColors::primary(pal, 0.12));
            y += 1 + 3 + 2;
        }
        const QRectF row(menu.left() + 6 + 8, y + 3, menu.width() - 12 - 16, kMenuRowHeight - 6);
        painter.setPen(TourColors::primary(pal));
        // Title and shortcut share one box 192 wide, drawn from opposite ends. The title is
        // shortened at 122, which leaves the shortcut 70.
        painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter,
            rowMetrics.elidedText(rows[i].title, Qt::ElideRight, row.width() - 70));
        painter.setPen(TourColors::secondary(pal));
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, rows[i].shortcut);
        y += kMenuRowHeight;
    }
}

ShortcutRowView::ShortcutRowView(WelcomeContent::ShortcutRow row, double keyColumn, QWidget* parent)
    : QWidget(parent), m_row(std::move(row)), m_keyColumn(keyColumn)
{
    // The row is painted, not made of labels, so screen readers need this text: keys Ctrl and N
    // with the label New give "Ctrl+N New". It reads m_row because the argument has been moved
    // from.
    setAccessibleName(m_row.keys.join(u'+') + u' ' + m_row.label);
}

namespace {

// One font for measuring and painting, so that the caps fit their text.
QFont keycapFont()
{
    return tourFont(14, QFont::Medium);
}

QSizeF capSize(const QString& text)
{
    const QFontMetricsF metrics(keycapFont());
    return keycapSize(text, metrics.horizontalAdvance(text), metrics.height());
}

} // namespace

// Needs no view, so shortcutsContent() can measure all rows before it makes any. Caps 46 and 30
// wide take 46 + 5 + 30 = 81.
double ShortcutRowView::capsWidth(const WelcomeContent::ShortcutRow& row)
{
    double width = 0;
    for (const QString& key : row.keys)
        width += capSize(key).width();
    // There is one gap fewer than there are caps; the lower bound keeps a row without keys at 0
    // instead of -5.
    return width + 5 * std::max<qsizetype>(0, row.keys.size() - 1);
}

QSize ShortcutRowView::sizeHint() const
{
    return { 380, 32 };
}

QList<QRectF> ShortcutRowView::keycapRects() const
{
    QList<QRectF> rects;
    // The caps end at the column's right edge: 81 wide in a column of 150, they start at 69. A
    // column narrower than the caps would push the first one past the left edge.
    double x = m_keyColumn - capsWidth(m_row);
    for (const QString& key : m_row.keys) {
        const QSizeF size = capSize(key);
        // Centred in the height less 1.5, which is kept for the shadow under the cap: a 30 high
        // cap in a 32 high row lies at 0.25.
        rects.append(QRectF(QPointF(x, (height() - 1.5 - size.height()) / 2), size));
        x += size.width() + 5;
    }
    return rects;
}

void ShortcutRowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QList<QRectF> caps = keycapRects();
    painter.setFont(keycapFont());
    for (qsizetype i = 0; i < caps.size(); ++i) {
        const QRectF cap = caps[i];
        painter.setPen(Qt::NoPen);
        painter.setBrush(rgb(0, 0, 0, 0.12));
        painter.drawRoundedRect(cap.translated(0, 1.5), 7, 7);
        // The cap is opaque, so the shadow shows only below it.
        painter.setBrush(TourColors::windowBackground(pal));
        painter.drawRoundedRect(cap, 7, 7);
        // The face is a translucent ink, slightly stronger towards the bottom, so it tints the
        // opaque window colour painted just before it.
        QLinearGradient face(cap.topLeft(), cap.bottomLeft());
        face.setColorAt(0, TourColors::primary(pal, 0.04));
        face.setColorAt(1, TourColors::primary(pal, 0.10));
        painter.setBrush(face);
        painter.setPen(QPen(TourColors::primary(pal, 0.15), 1));
        painter.drawRoundedRect(cap.adjusted(0.5, 0.5, -0.5, -0.5), 6.5, 6.5);
        painter.setPen(TourColors::primary(pal));
        painter.drawText(cap, Qt::AlignCenter, m_row.keys[i]);
    }
    painter.setFont(tourFont(14));
    painter.setPen(TourColors::primary(pal));
    // The label takes what the key column and a gap of 14 leave, 216 of 380 for a column of 150;
    // longer text ends in an ellipsis.
    const QRectF label(m_keyColumn + 14, 0, width() - m_keyColumn - 14, height() - 1.5);
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(m_row.label, Qt::ElideRight, int(label.width())));
}

FeatureTile::FeatureTile(WelcomeContent::FeatureIcon icon, QWidget* parent)
    : QWidget(parent), m_icon(icon)
{
    // The tile itself is 40 x 40, the width featuresContent() counts on; the 2 below it hold the
    // shadow.
    setFixedSize(40, 42);
}

void FeatureTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, 40, 40);
    QPainterPath shape;
    shape.addRoundedRect(tile, 10, 10);
    drawSoftShadow(painter, shape, QPointF(0, 1), 1.5, 0.15);
    // Tile and ink have fixed colours that ignore the palette, so the tile looks the same on a
    // dark desktop. That is why the wells below are asked for their light appearance.
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, rgb(1, 0.96, 0.7));
    fill.setColorAt(1, rgb(0.99, 0.91, 0.55));
    painter.fillPath(shape, fill);

    const QRectF icon(9, 9, 22, 22);
    const auto letter = [&](const QString& text, double points, QFont::Weight weight) {
        painter.setFont(tourFont(points, weight));
        painter.setPen(kWelcomeInk);
        painter.drawText(icon, Qt::AlignCenter, text);
    };
    switch (m_icon) {
    case FeatureIcon::NoteGlyph:
        NoteGlyph::in(QRectF(8, 8, 24, 24)).draw(painter, kWelcomeInk);
        break;
    case FeatureIcon::Scissors:
        drawWelcomeSymbol(painter, WelcomeSymbol::Scissors, icon, 15, kWelcomeInk, true);
        break;
    case FeatureIcon::Timer:
        drawWelcomeSymbol(painter, WelcomeSymbol::Timer, icon, 15, kWelcomeInk, true);
        break;
    case FeatureIcon::Terminal:
        drawWelcomeSymbol(painter, WelcomeSymbol::Terminal, icon, 15, kWelcomeInk, true);
        break;
    case FeatureIcon::ColorBead: {
        // Stops of a conical gradient run anticlockwise from three o'clock, so they are placed at
        // 1 - i / 8 to turn clockwise: the third colour, i = 2, lands at 0.75, six o'clock. The
        // extra round repeats the first colour at 0, where the circle closes, so no seam shows.
        QConicalGradient bead(icon.center(), 0);
        const auto& colors = notePalette();
        // Clockwise from three o'clock, through all eight papers and back.
        for (int i = 0; i <= kNotePaletteSize; ++i) {
            QColor color = colors[size_t(i % kNotePaletteSize)].toHsv();
            // Pale papers are made stronger for so small a bead: saturation 0.5 becomes 0.85 and
            // 0.7 is capped at 1, while the value drops by 0.12.
            const float s = std::min(1.0f, color.hsvSaturationF() * 1.7f);
            const float v = std::max(0.0f, color.valueF() - 0.12f);
            // Qt reports hue -1 for greys; 0 stands in for it, and with no saturation the choice
            // does not show.
            color.setHsvF(color.hsvHueF() < 0 ? 0 : color.hsvHueF(), s, v);
            bead.setColorAt(1.0 - double(i) / kNotePaletteSize, color);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(bead);
        painter.drawEllipse(icon);
        DimpleWell::paint(painter, icon, true, Appearance::Light);
        break;
    }
    case FeatureIcon::FormatWell:
        // The well comes first, since the letter has to lie on top of it.
        DimpleWell::paint(painter, icon, false, Appearance::Light);
        letter(QStringLiteral("A"), 13, QFont::Black);
        break;
    case FeatureIcon::CollapseWell:
        DimpleWell::paint(painter, icon, false, Appearance::Light);
        drawWelcomeSymbol(painter, WelcomeSymbol::ChevronUp, icon, 10, kWelcomeInk, true);
        break;
    case FeatureIcon::ChecklistWell:
        DimpleWell::paint(painter, icon, false, Appearance::Light);
        break;
    case FeatureIcon::Markdown: letter(QStringLiteral("#"), 17, QFont::Bold); break;
    }
}

// Lays out symbol, texts and control in a row and takes ownership of the control. The control must
// have its final size by now, because the width of the texts depends on it.
SettingCardView::SettingCardView(
    const WelcomeContent::SettingCard& card, QWidget* control, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(14);
    layout->addWidget(new CardSymbol(cardSymbol(card.kind), this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = new TourLabel(card.title, 14, QFont::DemiBold, false, this);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* detail = new TourLabel(card.detail, 12, QFont::Normal, true, this);
    detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A switch reports its width through the size hint. The painted capture status has no hint,
    // which Qt gives as -1, but its fixed size sets the minimum width, so the larger of the two is
    // right for both.
    const int controlWidth = std::max(control->sizeHint().width(), control->minimumWidth());
    // Takes off the margins, the symbol, the two gaps and the control. Beside a 40 wide switch
    // that is 28 + 36 + 28 + 40 = 132 less than the card.
    const int textWidth = kWidth - 2 * 14 - 36 - 14 - 14 - controlWidth;
    title->fitWidth(textWidth);
    detail->fitWidth(textWidth);
    texts->addWidget(title);
    texts->addWidget(detail);
    layout->addLayout(texts, 1);
    control->setParent(this);
    layout->addWidget(control, 0, Qt::AlignVCenter);
}

void SettingCardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inward keeps the 1 wide border inside the widget.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(TourColors::primary(palette(), 0.04));
    painter.setPen(QPen(TourColors::primary(palette(), 0.08), 1));
    painter.drawRoundedRect(card, 12, 12);
}

namespace WelcomePages {

// Builds a fresh page on each call, owned by `parent`; without one the caller owns it. The
// settings and the capture flag matter to the last page alone.
QWidget* make(int page, WelcomeSettings& settings, bool captureAllowed, QWidget* parent)
{
    QWidget* view = nullptr;
    switch (page) {
    case 0: view = titlePage(parent); break;
    case 1: view = pageLayout(1, new TrayMockView, parent); break;
    case 2: view = pageLayout(2, shortcutsContent(), parent); break;
    case 3: view = pageLayout(3, featuresContent(3), parent); break;
    case 4: view = pageLayout(4, featuresContent(4), parent); break;
    // Any number outside 0 to 4 gets the settings page, though the object name below carries the
    // number as passed.
    default: view = pageLayout(5, settingsContent(settings, captureAllowed), parent); break;
    }
    view->setObjectName(QStringLiteral("page%1").arg(page));
    return view;
}

} // namespace WelcomePages
