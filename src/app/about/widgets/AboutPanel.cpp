#include "app/about/widgets/AboutPanel.h"

#include "app/about/AboutCredits.h"
#include "common/ProgramIcon.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int iconSide = 64;
}

// Above our own notes and pins, which stay above other windows.
AboutPanel::AboutPanel(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      m_icon(new QLabel(this)),
      m_credits(new QLabel(this))
{
    setWindowTitle(tr("About Skylatch"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* name = new QLabel(QCoreApplication::applicationName(), this);
    QFont nameFont = name->font();
    nameFont.setBold(true);
    nameFont.setPixelSize(14);
    name->setFont(nameFont);

    auto* version = new QLabel(tr("Version %1").arg(skylatchVersion()), this);
    QFont small = version->font();
    small.setPixelSize(11);
    version->setFont(small);

    const AboutCredits credits = AboutCredits::ofThisBuild();
    m_credits->setTextFormat(Qt::RichText);
    m_credits->setText(u"<a href=\"" + credits.link.toString(QUrl::FullyEncoded).toHtmlEscaped()
        + u"\">" + credits.text.toHtmlEscaped() + u"</a>");
    m_credits->setFont(small);
    m_credits->setOpenExternalLinks(true);
    m_credits->setTextInteractionFlags(Qt::TextBrowserInteraction);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 20, 40, 20);
    layout->setSpacing(8);
    for (QLabel* label : std::initializer_list<QLabel*> { m_icon, name, version, m_credits }) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label, 0, Qt::AlignHCenter);
    }
    drawIcon();

    // Escape and Ctrl+W close it, as they close any small window.
    auto* closeKeys = new QShortcut(this);
    closeKeys->setKeys({ QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W) });
    connect(closeKeys, &QShortcut::activated, this, &QWidget::close);
    setFixedSize(
        std::max(layout->sizeHint().width(), minimumWidthForTitle()), layout->sizeHint().height());
}

int AboutPanel::minimumWidthForTitle() const
{
    // Wide enough that a window manager's title bar shows the whole title
    // beside its icon and buttons, in a bold title font up to 1.5 times ours.
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    return QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarRoom;
}

void AboutPanel::showAboutPanel()
{
    // One About window, as the desktop's own About windows are.
    static QPointer<AboutPanel> panel;
    if (!panel) panel = new AboutPanel;
    panel->show();
    panel->raise();
    panel->activateWindow();
}

QString AboutPanel::creditsHtml() const
{
    return m_credits->text();
}

void AboutPanel::drawIcon()
{
    m_icon->setPixmap(QPixmap::fromImage(ProgramIcon::image(iconSide, devicePixelRatioF())));
    QIcon icon;
    for (const int side : ProgramIcon::kThemeSizes)
        icon.addPixmap(QPixmap::fromImage(ProgramIcon::image(side)));
    setWindowIcon(icon);
}
