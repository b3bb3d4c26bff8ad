#include "note_window/widgets/NotePanel.h"

#include "common/Clock.h"
#include "common/MoveGate.h"
#include "common/NotePalette.h"
#include "common/ScreenCoordinates.h"
#include "common/widgets/FirstMouseHostingView.h"
#include "common/widgets/WidgetAppearance.h"
#include "editor/widgets/ChecklistTextView.h"
#include "editor/widgets/NoteTextView.h"
#include "note_window/NoteViewState.h"
#include "note_window/NoteWindowEvents.h"
#include "note_window/lock/NoteLock.h"
#include "note_window/menu/NoteMenuShell.h"
#include "note_window/pages/CurlAnimations.h"
#include "note_window/pages/PageOperations.h"
#include "note_window/pages/PeelShape.h"
#include "note_window/peel/NotePeeler.h"
#include "note_window/peel/PeelAway.h"
#include "note_window/widgets/IdleWindowImage.h"
#include "note_window/widgets/NoteView.h"
#include "note_window/widgets/chrome/NoteDialog.h"
#include "note_window/widgets/chrome/ResizeEdges.h"
#include "note_window/widgets/fan/ColorFanController.h"
#include "note_window/widgets/lock/PasswordUnlock.h"
#include "note_window/widgets/menu/NoteMenuController.h"
#include "note_window/widgets/pages/PageSnapshotGrab.h"
#include "note_window/widgets/pages/PeelOffView.h"
#include "note_window/widgets/peel/PeelAwayMenu.h"
#include "note_window/widgets/peel/PeelTimeDialog.h"
#include "notes/NoteModel.h"
#include "platform/Authenticator.h"
#include "platform/CompositorWatcher.h"
#include "platform/DesktopSession.h"
#include "platform/PlatformLog.h"
#include "platform/X11Pointer.h"
#include "platform/X11WindowHints.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

constexpr int kHintsSettleMs = 100;

} // namespace

NotePanel::NotePanel(
    std::unique_ptr<NoteModel> model, const QRectF& frame, Clock& clock, Services services)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      m_model(std::move(model)),
      m_services(std::move(services)),
      m_clock(clock)
{
    const QString platform = m_services.platformName.isEmpty() ? QGuiApplication::platformName()
                                                               : m_services.platformName;
    m_positionsKnown = DesktopSession::windowPositionsKnown(platform);
    m_opacityWorks = DesktopSession::windowOpacityWorks(platform);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Notes are seldom the active window, and their buttons explain themselves.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFocusPolicy(Qt::ClickFocus);
    setWindowTitle(m_model->displayTitle());
    m_events = new NoteWindowEvents(this);

    applySizeLimits();
    applyLevel();
    applyAppearance();
    connect(m_model.get(), &NoteModel::aboutToChange, this, &NotePanel::scheduleAppearanceUpdate);

    m_pages = new PageOperations(*m_model, *this, this);
    connectPages();
    m_lock = new NoteLock(*m_model, m_services.authenticator, this);
    connectLock();
    m_menu = new NoteMenuController(*m_model, *m_lock, *m_pages, m_clock, this);
    connect(m_menu, &NoteMenuController::commandChosen, this, &NotePanel::performMenuCommand);

    m_peeler = new NotePeeler(*m_model, m_clock, this);
    connectPeeler();

    m_view = new NoteView(*m_model, kCornerInset, m_clock);
    connectView();
    auto* host = new FirstMouseHostingView(m_view, this);
    host->setObjectName(QStringLiteral("content"));
    m_edges = new ResizeEdges(this, m_positionsKnown);
    new IdleWindowImage(*this, m_clock, kReleaseIdleImageAfterSeconds);
    connect(m_edges, &ResizeEdges::userResizeStarted, this, [this] { m_userResizing = true; });
    if (ChecklistTextView* editor = textView()) {
        connect(editor, &ChecklistTextView::duplicateRequested, m_events,
            &NoteWindowEvents::duplicateRequested);
        connect(editor, &ChecklistTextView::nextPageRequested, this,
            [this] { turnPage(PageDirection::Next); });
        connect(editor, &ChecklistTextView::previousPageRequested, this,
            [this] { turnPage(PageDirection::Previous); });
    }
    setCompositing(
        m_services.compositing ? *m_services.compositing : CompositorWatcher::compositorRunning());

    // The placement's own move and resize notifications change nothing;
    // Qt delivers them when the window is first shown.
    m_movingProgrammatically = true;
    m_placing = true;
    setWindowFrame(frame);
    m_movingProgrammatically = false;
}

NotePanel::~NotePanel()
{
    delete m_peeler;
    m_peeler = nullptr;
    // An open fan clears the model's preview as it closes.
    delete m_colorFan;
    m_colorFan = nullptr;
    // The views hold the model by reference: they go before it does.
    m_model->disconnect(this);
    const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
    m_view = nullptr;
}

bool NotePanel::hasEditor() const
{
    return textView() != nullptr;
}

void NotePanel::askToDeletePage(const DeletePageDialog& dialog, int revision)
{
    auto* box = new QMessageBox(
        QMessageBox::Warning, dialog.message, dialog.message, QMessageBox::NoButton, this);
    box->setInformativeText(dialog.informativeText);
    presentOnNote(*box, *this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* remove = box->addButton(dialog.deleteButton, QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(dialog.cancelButton, QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    connect(box, &QMessageBox::finished, m_pages, [this, box, remove, revision] {
        if (box->clickedButton() == remove) m_pages->commitDeletePage(revision);
    });
    box->open();
}

void NotePanel::connectPages()
{
    connect(m_pages, &PageOperations::pageReplaced, this, [this] {
        m_view->textView()->updateFromModel();
        if (ChecklistTextView* editor = textView()) editor->document()->clearUndoRedoStacks();
    });
    connect(m_pages, &PageOperations::beepRequested, this, [] { QApplication::beep(); });
    connect(m_pages, &PageOperations::pageTornOff, m_events, &NoteWindowEvents::pageTornOff);
    connect(
        m_pages, &PageOperations::deleteConfirmationRequested, this, &NotePanel::askToDeletePage);
}

void NotePanel::connectLock()
{
    connect(m_lock, &NoteLock::closed, this, [this] {
        dismissColorFan();
        // When the panel is the active window, no view keeps the keyboard.
        if (isActiveWindow()) setFocus(Qt::OtherFocusReason);
    });
    connect(m_lock, &NoteLock::opened, this, [this] {
        activateWindow();
        raise();
        focusTextSoon();
    });
    connect(m_lock, &NoteLock::passwordRequested, this, [this](const QString& reason) {
        if (!m_services.authenticator) return;
        connect(PasswordUnlock::ask(this, *m_services.authenticator, reason),
            &PasswordUnlock::answered, m_lock, &NoteLock::finishUnlock);
    });
}

void NotePanel::connectPeeler()
{
    connect(m_peeler, &NotePeeler::followShapeChanged, this, &NotePanel::followPeelShape);
    connect(m_peeler, &NotePeeler::fadeOutRequested, this, [this](double seconds) {
        if (!m_opacityWorks) return;
        if (!m_fade) m_fade = new QPropertyAnimation(this, "windowOpacity", this);
        m_fade->stop();
        m_fade->setDuration(int(seconds * 1000));
        m_fade->setStartValue(windowOpacity());
        m_fade->setEndValue(0.0);
        m_fade->start();
    });
    connect(m_peeler, &NotePeeler::peeled, this, [this](const QString& title) {
        // Closing lets the window go later, not inside this call.
        m_deleteConfirmed = true;
        close();
        Q_EMIT m_events->peeledAway(title);
    });
}

void NotePanel::connectView()
{
    NoteView* view = m_view;
    connect(view, &NoteView::closeRequested, this, &NotePanel::closeIfConfirmed);
    connect(view, &NoteView::collapseToggleRequested, this, &NotePanel::toggleCollapse);
    connect(view, &NoteView::formatMenuRequested, this, [this] { showNoteMenu(std::nullopt); });
    connect(
        view, &NoteView::noteMenuRequested, this, [this](QPoint point) { showNoteMenu(point); });
    connect(view, &NoteView::colorFanRequested, this, &NotePanel::showColorFan);
    connect(view, &NoteView::titleFinished, this, &NotePanel::focusTextSoon);
    connect(view, &NoteView::formatRequested, this, &NotePanel::applyFormat);
    connect(view, &NoteView::unlockRequested, this, &NotePanel::unlock);
    connect(view, &NoteView::pageTurnRequested, this, &NotePanel::turnPage);
    connect(view, &NoteView::tearOffRequested, this, &NotePanel::tearOffPage);
    connect(view, &NoteView::deletePageRequested, this, &NotePanel::deletePage);
    connect(view, &NoteView::peelMenuRequested, this, &NotePanel::showPeelMenu);
}

void NotePanel::applySizeLimits()
{
    const auto limits = NotePanelRules::sizeLimits(m_model->isCollapsed());
    setMinimumSize(limits.minimum.toSize());
    setMaximumSize(limits.maximum.toSize());
}

void NotePanel::applyLevel()
{
    const bool above = NotePanelRules::windowLevel(m_model->isPinned()) > 0;
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, above);
    if (flags == windowFlags()) return;
    if (!isVisible()) {
        setWindowFlags(flags);
        return;
    }
    // Re-setting a shown widget's flags would hide it; tell the window
    // handle instead, which sends the window manager the state change.
    overrideWindowFlags(flags);
    if (QWindow* handle = windowHandle()) handle->setFlags(flags);
}

void NotePanel::applyAppearance()
{
    const bool dark = isDarkAppearance(appearanceForColorIndex(shownColorIndex(*m_model)));
    if (m_dark == dark) return;
    m_dark = dark;
    setPalette(paletteForAppearance(dark ? Appearance::Dark : Appearance::Light));
    if (m_view) m_view->refresh();
}

void NotePanel::scheduleAppearanceUpdate()
{
    // The model announces before it stores; look once the value is in.
    if (m_appearancePending) return;
    m_appearancePending = true;
    QTimer::singleShot(0, this, [this] {
        m_appearancePending = false;
        // Window lists and accessibility tools read the window's name.
        setWindowTitle(m_model->displayTitle());
        applyAppearance();
        if (isVisible()) applyLevel();
    });
}

void NotePanel::applySharingType()
{
    // The wish (hideAllFromCapture, isPrivate) stays; the window cannot
    // act on it, so the mirror says it is not hidden.
    const bool hidden = canHideFromCapture() && (m_hideAllFromCapture || m_model->isPrivate());
    if (m_model->isHiddenFromCapture() != hidden) m_model->setHiddenFromCapture(hidden);
}

void NotePanel::setHideAllFromCapture(bool hideAll)
{
    m_hideAllFromCapture = hideAll;
    applySharingType();
}

QRectF NotePanel::windowFrame() const
{
    const QRectF reported = frameFromQtRect(QRectF(geometry()), primaryScreenBottom());
    // On Wayland the position Qt reports is always (0, 0): keep ours.
    if (!m_positionsKnown)
        return NotePanelRules::frameKeepingPlace(m_model->frame(), reported.size());
    return reported;
}

void NotePanel::setWindowFrame(const QRectF& frame)
{
    setGeometry(qtRectFromFrame(frame, primaryScreenBottom()).toRect());
}

void NotePanel::placeFrame(const QRectF& frame)
{
    m_movingProgrammatically = true;
    setWindowFrame(frame);
    m_movingProgrammatically = false;
    keepFrame(frame);
}

void NotePanel::keepFrame(const QRectF& frame)
{
    if (m_model->frame() == frame) return;
    m_model->setFrame(frame);
    Q_EMIT m_events->frameChangedByUser();
}

void NotePanel::toggleCollapse()
{
    dismissColorFan();
    const QRectF frame = windowFrame();
    const bool collapsed = m_model->isCollapsed();
    const auto step = NotePanelRules::toggleCollapse(frame, collapsed, m_model->expandedHeight());
    if (step.storeExpandedHeight) m_model->setExpandedHeight(step.storeExpandedHeight);
    m_model->setCollapsed(!collapsed);
    applySizeLimits();
    setWindowFrame(step.frame);
    // Where reported sizes count only when the user gave them, our own
    // change is kept here.
    if (!m_positionsKnown) keepFrame(step.frame);
}

NotePanelRules::FadeStep NotePanel::fade(bool faded)
{
    m_faded = faded;
    const auto step = NotePanelRules::idleFade(faded);
    // Where windows cannot be translucent the idle fade leaves them be.
    if (!m_opacityWorks) return step;
    if (!m_fade) m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->stop();
    if (!m_compositing) {
        setWindowOpacity(step.alpha);
        return step;
    }
    m_fade->setDuration(static_cast<int>(step.duration * 1000));
    m_fade->setStartValue(windowOpacity());
    m_fade->setEndValue(step.alpha);
    m_fade->start();
    return step;
}

QTextEdit* NotePanel::findTextView(QWidget* root)
{
    if (!root) return nullptr;
    if (auto* text = qobject_cast<QTextEdit*>(root)) return text;
    for (QObject* child : root->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            if (QTextEdit* found = findTextView(widget)) return found;
        }
    }
    return nullptr;
}

ChecklistTextView* NotePanel::textView() const
{
    return qobject_cast<ChecklistTextView*>(findTextView(m_view));
}

void NotePanel::focusText()
{
    QTextEdit* text = findTextView(m_view);
    if (!text) return;
    if (!text->isVisible()) {
        // Unlocking shows the editor a turn of the loop later; the keyboard
        // goes to it once it is on screen.
        if (m_focusWhenShown) m_focusWhenShown->removeEventFilter(this);
        m_focusWhenShown = text;
        text->installEventFilter(this);
        return;
    }
    text->setFocus(Qt::OtherFocusReason);
}

bool NotePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == m_focusWhenShown) {
        watched->removeEventFilter(this);
        m_focusWhenShown->setFocus(Qt::OtherFocusReason);
        m_focusWhenShown = nullptr;
    }
    return QWidget::eventFilter(watched, event);
}

void NotePanel::focusTextSoon()
{
    QTimer::singleShot(0, this, [this] { focusText(); });
}

void NotePanel::applyFormat(FormatAction action)
{
    ChecklistTextView* editor = textView();
    if (!editor) return;
    activateWindow();
    raise();
    editor->setFocus(Qt::OtherFocusReason);
    switch (action) {
    case FormatAction::Bold: editor->toggleTrait(FormattingCommands::Trait::Bold); break;
    case FormatAction::Italic: editor->toggleTrait(FormattingCommands::Trait::Italic); break;
    case FormatAction::Strikethrough: editor->toggleStrikethrough(); break;
    case FormatAction::Checklist: editor->toggleChecklist(); break;
    case FormatAction::Bullets: editor->toggleBullet(); break;
    case FormatAction::Image: editor->chooseImage(); break;
    }
}

std::optional<QList<NoteMenuEntry>> NotePanel::prepareNoteMenu()
{
    std::optional<NoteMenuInput::Shell> shell;
    if (m_services.menuShell)
        shell = NoteMenuInput::Shell { m_services.menuShell->currentLayout(),
            m_services.menuShell->canSetLayout() };
    if (m_model->isLocked() && !m_model->isUnlocked()) return m_menu->rows({}, shell);
    if (m_model->isCollapsed()) toggleCollapse();
    ChecklistTextView* editor = textView();
    if (!editor) return std::nullopt;
    activateWindow();
    raise();
    editor->setFocus(Qt::OtherFocusReason);
    return m_menu->rows(editor->formattingState(), shell);
}

void NotePanel::showNoteMenu(std::optional<QPoint> point)
{
    if (const auto rows = prepareNoteMenu()) m_menu->popUp(*rows, point);
}

void NotePanel::performMenuCommand(const NoteMenuChoice& entry)
{
    ChecklistTextView* editor = textView();
    using C = NoteMenuCommand;
    switch (entry.command) {
    case C::NextPage:
    case C::NewPage: turnPage(PageDirection::Next); break;
    case C::PreviousPage: turnPage(PageDirection::Previous); break;
    case C::Duplicate: Q_EMIT m_events->duplicateRequested(); break;
    case C::KeepOnTop:
        m_model->setPinned(!m_model->isPinned());
        applyLevel();
        raise();
        break;
    case C::HideFromScreenSharing:
        m_model->setPrivate(!m_model->isPrivate());
        applySharingType();
        break;
    case C::AllApps:
    case C::LinkApp:
        m_model->setLinkedApp(
            entry.command == C::LinkApp ? std::optional<LinkedApp>(entry.app) : std::nullopt);
        if (m_services.menuShell) m_services.menuShell->updateLinkedAppVisibility();
        break;
    case C::SetLayout:
        if (m_services.menuShell && m_services.menuShell->canSetLayout())
            m_services.menuShell->setLayout(entry.layout);
        break;
    default:
        if (editor) performEditorCommand(*editor, entry);
        break;
    }
}

void NotePanel::performEditorCommand(ChecklistTextView& editor, const NoteMenuChoice& entry)
{
    using C = NoteMenuCommand;
    switch (entry.command) {
    case C::Bold: editor.toggleTrait(FormattingCommands::Trait::Bold); break;
    case C::Italic: editor.toggleTrait(FormattingCommands::Trait::Italic); break;
    case C::Underline: editor.toggleUnderline(); break;
    case C::Bigger: editor.increaseFontSize(); break;
    case C::Smaller: editor.decreaseFontSize(); break;
    case C::SetFontSize: editor.setFontSize(entry.fontSize); break;
    case C::SetFontStyle: editor.applyFontStyle(entry.fontStyle, *m_model); break;
    case C::Checklist: editor.toggleChecklist(); break;
    case C::PasteMarkdown: editor.pasteMarkdown(); break;
    case C::ClearFormatting: editor.clearFormatting(); break;
    default: break;
    }
}

void NotePanel::showColorFan()
{
    colorFan().show(windowFrame());
    Q_EMIT m_events->idleStateChanged();
}

ColorFanController& NotePanel::colorFan()
{
    if (!m_colorFan) m_colorFan = new ColorFanController(*m_model, this);
    return *m_colorFan;
}

void NotePanel::dismissColorFan()
{
    if (m_colorFan) m_colorFan->dismiss();
}

std::optional<QRectF> NotePanel::colorFanFrame() const
{
    const QWidget* fan = m_colorFan ? m_colorFan->window() : nullptr;
    if (!fan || !fan->isVisible()) return std::nullopt;
    return frameFromQtRect(QRectF(fan->geometry()), primaryScreenBottom());
}

void NotePanel::showPeelMenu()
{
    if (m_model->isLocked() && !m_model->isUnlocked()) return;
    PeelAwayMenu::popUp(*m_model, m_clock, this, NotePanelRules::peelMenuPoint(width()).toPoint());
}

void NotePanel::setPeelAway(const std::optional<QDateTime>& date)
{
    PeelAway::setTime(*m_model, date, m_clock.now());
}

void NotePanel::keepNote()
{
    setPeelAway(std::nullopt);
}

void NotePanel::choosePeelTime()
{
    PeelTimeDialog::open(*m_model, m_clock, this);
}

QMenu* NotePanel::peelAwayMenu(QWidget* parent)
{
    return PeelAwayMenu::build(*m_model, m_clock, this, parent);
}

void NotePanel::peelAway()
{
    const bool visible = isVisible() && !isMinimized();
    m_peeler->peelAway(visible, m_peeler->wantsSnapshot(visible) ? snapshotPage() : std::nullopt);
}

std::optional<PageSnapshot> NotePanel::snapshotPage()
{
    ChecklistTextView* editor = textView();
    if (!editor || !editor->isVisible()) return std::nullopt;
    return grabPageSnapshot(*editor->viewport(), *this);
}

void NotePanel::followPeelShape(bool on)
{
    // A compositor outlines the window by its pixels; without one the
    // window's shape follows the sheet as it peels away.
    if (!on || m_compositing) {
        if (m_peelShapeTimer) m_peelShapeTimer->stop();
        return;
    }
    if (!m_peelShapeTimer) {
        m_peelShapeTimer = new QTimer(this);
        m_peelShapeTimer->setInterval(1000 / 30);
        connect(m_peelShapeTimer, &QTimer::timeout, this, [this] {
            const PeelOffView* peel = m_view ? m_view->peelOffView() : nullptr;
            if (!peel) return;
            const QSizeF size(this->size());
            const double c = peel->animation().fold();
            QPainterPath shape = PeelShape::makePath(PeelShape::Kind::Flat, size, c)
                                     .united(PeelShape::makePath(PeelShape::Kind::Flap, size, c));
            QPainterPath rounded;
            rounded.addRoundedRect(
                QRectF(rect()), NoteViewLayout::kCornerRadius, NoteViewLayout::kCornerRadius);
            const QRegion region(shape.intersected(rounded).toFillPolygon().toPolygon());
            // An empty mask would show the whole window again.
            setMask(region.isEmpty() ? QRegion(0, 0, 1, 1) : region);
        });
    }
    m_peelShapeTimer->start();
}

void NotePanel::turnPage(PageDirection direction)
{
    m_pages->turnPage(direction);
    // After a click on the corner or the page bar, typing goes to the page.
    focusText();
}

void NotePanel::deletePage()
{
    m_pages->deletePage();
}

bool NotePanel::tearOffPage()
{
    return m_pages->tearOffPage();
}

void NotePanel::unlock()
{
    m_lock->unlockWithPassword();
}

bool NotePanel::confirmDelete()
{
    if (m_deleteConfirmed || m_model->isEmpty()) return true;
    if (m_deleteDialog) return false;
    const auto texts = NotePanelRules::deleteDialog(m_model->displayTitle());
    auto* box = new QMessageBox(
        QMessageBox::Warning, texts.message, texts.message, QMessageBox::NoButton, this);
    box->setInformativeText(texts.informativeText);
    presentOnNote(*box, *this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* remove = box->addButton(texts.deleteButton, QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(texts.cancelButton, QMessageBox::RejectRole);
    // Return cancels; only a click deletes.
    remove->setAutoDefault(false);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    connect(box, &QMessageBox::finished, this,
        [this, box, remove] { commitDeleteNote(box->clickedButton() == remove); });
    m_deleteDialog = box;
    box->open();
    return false;
}

void NotePanel::commitDeleteNote(bool deleteChosen)
{
    if (!deleteChosen) return;
    m_deleteConfirmed = true;
    QTimer::singleShot(0, this, [this] { close(); });
}

void NotePanel::closeIfConfirmed()
{
    if (confirmDelete()) close();
}

void NotePanel::setCompositing(bool compositing)
{
    m_compositing = compositing;
    m_view->setTranslucent(compositing);
    updateMask();
    if (!compositing && m_fade && m_opacityWorks) {
        m_fade->stop();
        setWindowOpacity(NotePanelRules::idleFade(m_faded).alpha);
    }
}

void NotePanel::updateMask()
{
    if (m_compositing) {
        clearMask();
        return;
    }
    QPainterPath shape;
    shape.addRoundedRect(
        QRectF(rect()), NoteViewLayout::kCornerRadius, NoteViewLayout::kCornerRadius);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void NotePanel::applyWindowHints()
{
    QWindow* handle = windowHandle();
    if (!handle) return;
    X11WindowHints::setOnAllWorkspaces(*handle);
    X11WindowHints::setSkipTaskbarAndPager(*handle);
}

bool NotePanel::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    QWindow* handle = windowHandle();
    if (handle && eventType == "xcb_generic_event_t"
        && X11WindowHints::isManagementChange(*handle, message))
        QTimer::singleShot(0, this, &NotePanel::followManagedWindow);
    return QWidget::nativeEvent(eventType, message, result);
}

void NotePanel::followManagedWindow()
{
    QWindow* window = windowHandle();
    if (!window || !isVisible()) return;
    // A level change sent before the window manager took the window was
    // dropped: once it has the window, it is told the level again.
    const X11WindowHints::Management management = X11WindowHints::setKeepAboveAndLocate(
        *window, NotePanelRules::windowLevel(m_model->isPinned()) > 0);
    if (!management.managed) return;
    m_awaitingManager = false;
    // Qt asks the server where the window is when told of a change. A
    // reparenting window manager frames a window at the screen's origin
    // before moving the frame into place, and sends no notice when the
    // window ends where it asked to be: asked in between, Qt holds (0, 0).
    const std::optional<QPoint>& actual = management.position;
    if (!actual || *actual == geometry().topLeft()) return;
    qCDebug(lcX11) << "Window" << windowTitle() << "is at" << *actual << "where Qt held"
                   << geometry().topLeft();
    setGeometry(QRect(*actual, size()));
}

void NotePanel::windowManagerChanged()
{
    if (!isVisible()) return;
    QWindow* handle = windowHandle();
    if (!handle) return;
    // A window manager that replaced another, or started again after one
    // ended, is told the hints anew; a window it never saw mapped is mapped.
    if (!X11WindowHints::mapIfLost(*handle)) applyWindowHints();
}

void NotePanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_releaseHidden
        = m_clock.schedule(kReleaseHiddenAfterSeconds, [this] { releaseNativeWindow(); });
}

void NotePanel::releaseNativeWindow()
{
    // Geometry, flags, opacity, mask and every view stay with the widget;
    // only the X window and the pixels drawn for it go.
    if (isVisible() || !testAttribute(Qt::WA_WState_Created)) return;
    destroy();
    m_hintsWritten = false;
}

void NotePanel::showEvent(QShowEvent* event)
{
    m_releaseHidden.reset();
    // Before the map the hints go in as properties the window manager reads
    // when it takes the window. Qt may map a new native window after this
    // (it does when a hidden tool window is shown again), so once shown the
    // window manager is asked again, which it answers for the live window.
    const bool shownBefore = m_hintsWritten;
    if (shownBefore) {
        applyWindowHints();
    } else if (QWindow* handle = windowHandle()) {
        // A new native window is not mapped yet: write every hint with one
        // read, since the window manager may be holding the server. They
        // are read with the map; a window manager that drops them is seen
        // through WM_STATE (nativeEvent) and the watcher's mapIfLost.
        X11WindowHints::setFloatingHintsBeforeMap(*handle);
        m_hintsWritten = true;
    }
    m_awaitingManager = X11WindowHints::isAvailable();
    QWidget::showEvent(event);
    m_placing = false;
    if (!shownBefore) return;
    QTimer::singleShot(kHintsSettleMs, this, [this] {
        if (isVisible()) applyWindowHints();
    });
}

void NotePanel::writeFrameIfNeeded()
{
    // The pointer is a server round trip; ask only while moves are ignored.
    const QDateTime now = m_clock.now();
    const QDateTime ignoreMovesUntil
        = m_services.moves ? m_services.moves->ignoredUntil() : QDateTime();
    const bool settling = ignoreMovesUntil.isValid() && now < ignoreMovesUntil;
    const bool askPointer
        = !m_placing && !m_movingProgrammatically && (settling || m_awaitingManager);
    const bool userMoving = askPointer && X11Pointer::primaryButtonHeld();
    if (!MoveGate::writesFrame(
            m_placing, m_movingProgrammatically, now, ignoreMovesUntil, userMoving))
        return;
    if (m_awaitingManager && !m_movingProgrammatically && !userMoving) return;
    // Where the compositor also sizes windows, keep only the user's sizes.
    if (!m_positionsKnown && !m_movingProgrammatically && !m_userResizing) return;
    const QRectF frame = windowFrame();
    // Qt also reports positions that did not change.
    if (frame == m_model->frame()) return;
    m_model->setFrame(frame);
    Q_EMIT m_events->frameChangedByUser();
}

void NotePanel::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    writeFrameIfNeeded();
}

void NotePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (auto* host
        = findChild<FirstMouseHostingView*>(QStringLiteral("content"), Qt::FindDirectChildrenOnly))
        host->setGeometry(rect());
    if (m_edges) m_edges->place();
    updateMask();
    writeFrameIfNeeded();
}

void NotePanel::closeEvent(QCloseEvent* event)
{
    if (!confirmDelete()) {
        event->ignore();
        return;
    }
    event->accept();
    dismissColorFan();
    Q_EMIT m_events->closed();
}

bool NotePanel::event(QEvent* event)
{
    // A resize handed to the window system ends out of our sight: the
    // pointer coming back or the window going ends it for us.
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Hide: m_userResizing = false; break;
    default: break;
    }
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::Show:
    case QEvent::Hide: Q_EMIT m_events->idleStateChanged(); break;
    default: break;
    }
    return handled;
}

void NotePanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    if (isActiveWindow()) Q_EMIT m_events->activated();
    Q_EMIT m_events->idleStateChanged();
}
