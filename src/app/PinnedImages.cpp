/*
 * Turns a captured screen area or a clipboard picture into a pinned window, and saves and restores
 * the set of pins. Both sources end in pinNew(), which stores the picture, opens the window
 * through openImagePanel() and schedules a save; a restore enters at openImagePanel(), as its
 * picture comes from the store. A capture passes through pinScreenArea(), areaPicked(),
 * captureArea() and pinCaptured(), linked by callbacks. m_panels holds the open windows, and the
 * records, the summaries and the lookups by id are read from it.
 */
#include "app/PinnedImages.h"

#include "app/NoteFrames.h"
#include "app/PointerSource.h"
#include "app/ScreenSource.h"
#include "app/ShellState.h"
#include "common/Clock.h"
#include "common/MoveGate.h"
#include "images/BoundedImage.h"
#include "images/ClipboardImage.h"
#include "images/FloatingImageModel.h"
#include "images/FloatingImageRules.h"
#include "images/ImagesLog.h"
#include "platform/ActiveWindow.h"
#include "platform/DesktopNotifications.h"

namespace {

// A free function on the environment, so the constructor can use it for the store as well as
// clock().
Clock& clockOf(const PinnedImages::Environment& env)
{
    return env.clock ? *env.clock : Clock::system();
}

} // namespace

// The store is built from m_env because the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so m_env has to stay declared before m_store.
PinnedImages::PinnedImages(Environment environment, const ShellState& state,
    const ScreenSource& screens, const MoveGate& moves, const PointerSource& pointer)
    : m_env(std::move(environment)),
      m_state(state),
      m_screens(screens),
      m_moves(moves),
      m_pointer(pointer),
      m_store(m_env.dataFolder, clockOf(m_env))
{ }

// Windows are children of this object and go with it; the store's pending
// save goes with the store.
PinnedImages::~PinnedImages() = default;

Clock& PinnedImages::clock() const
{
    return clockOf(m_env);
}

QRectF PinnedImages::onScreenFrame(const QRectF& frame) const
{
    // Shown whole on its screen, its toolbar within reach.
    return NoteFrames::placedFrame(frame, m_screens.screens());
}

QString PinnedImages::captureFailedTitle()
{
    return tr("Couldn't capture that area");
}

QString PinnedImages::imageNotKeptTitle()
{
    return tr("Skylatch can't keep this pinned image");
}

QString PinnedImages::imageNotKeptText(const QString& folder)
{
    return tr("Its picture could not be saved in %1. The image stays pinned until Skylatch quits "
              "but will not come back after that.")
        .arg(folder);
}

QString PinnedImages::noClipboardImageTitle()
{
    return tr("No image on the clipboard");
}

QString PinnedImages::noClipboardImageText()
{
    return tr("Copy a picture first (for example, right-click an image and choose Copy Image, or "
              "select an image file and press Ctrl+C), then try again.");
}

QString PinnedImages::imageTooLargeTitle()
{
    return tr("This image is too large to pin");
}

QString PinnedImages::imageTooLargeText(const QSize& pixels)
{
    // Four bytes a pixel turn the byte limit into a pixel count, and the whole-number division
    // drops any part of a million: 400,000,000 bytes would read as 100.
    return tr("The image on the clipboard is %1 × %2 pixels. Skylatch pins images of up to %3 "
              "pixels on a side and %4 million pixels in all.")
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(BoundedImage::kLargestSide)
        .arg(BoundedImage::kLargestDecodedBytes / 4 / 1000000);
}

void PinnedImages::pinScreenArea()
{
    if (!m_env.desktop || !m_env.desktop->ensurePermission()) return;
    // Read before the picker takes the keyboard.
    const std::optional<quint64> previous
        = m_env.activeWindow ? m_env.activeWindow->current() : std::nullopt;
    // The picker's answer may come after this object is gone; the guarded pointer is then null and
    // the answer is dropped.
    QPointer<PinnedImages> self(this);
    m_env.desktop->pickArea([self, previous](std::optional<QRectF> frame) {
        if (self) self->areaPicked(frame, previous);
    });
}

void PinnedImages::areaPicked(std::optional<QRectF> frame, std::optional<quint64> previousWindow)
{
    // Also after a cancel: the user gets back where they were, and the
    // window is in front again when its area is captured.
    if (previousWindow && m_env.activeWindow) m_env.activeWindow->activate(*previousWindow);
    // A cancelled pick arrives without a frame and ends here, with no alert.
    if (!frame || !m_env.desktop) return;
    captureArea(*frame);
}

void PinnedImages::captureArea(const QRectF& frame)
{
    // Holds either the target to capture or the text of an error, which goes to the user as it is.
    auto target = m_env.desktop->target(frame);
    if (const QString* error = std::get_if<QString>(&target)) {
        m_env.desktop->alert(captureFailedTitle(), *error);
        return;
    }
    const CaptureTarget chosen = std::get<CaptureTarget>(target);
    // The target and the frame are captured by value, as this function may have returned before
    // the picture arrives.
    QPointer<PinnedImages> self(this);
    m_env.desktop->captureImage(
        chosen, [self, chosen, frame](std::variant<QImage, QString> result) {
            if (!self) return;
            if (const QString* error = std::get_if<QString>(&result)) {
                self->m_env.desktop->alert(captureFailedTitle(), *error);
                return;
            }
            self->pinCaptured(chosen, std::get<QImage>(result), frame);
        });
}

void PinnedImages::pinCaptured(
    const CaptureTarget& target, const QImage& image, const QRectF& frame)
{
    // Asked for before the window opens, so a new pin does not appear while the others are still
    // hidden.
    if (m_state.notesHidden) Q_EMIT showAllNotesRequested();
    // The natural size is that of the picked area, not the pixel count of the picture, which can
    // be larger on a scaled screen.
    auto model = std::make_unique<FloatingImageModel>(FloatingImageModel::Fields {
        .id = QUuid::createUuid(),
        .opacity = 1,
        .isLocked = false,
        .sourceName = target.name,
        .target = target,
        .still = image,
        .naturalSize = frame.size(),
    });
    pinNew(std::move(model), frame);
}

void PinnedImages::pinNew(std::unique_ptr<FloatingImageModel> model, const QRectF& frame)
{
    // Read now, because the model is moved away before the function ends.
    const QUuid id = model->id();
    // A failed write does not stop the pin. Its id goes into m_unstored before the window opens,
    // so imageRecords() already leaves it out when changed() is emitted.
    if (!m_store.saveImage(model->still(), id)) {
        qCWarning(lcImages) << "pinned image" << id
                            << "left out of the list: its PNG was not written";
        m_unstored.insert(id);
        if (m_env.notifications)
            m_env.notifications->notify(imageNotKeptTitle(), imageNotKeptText(m_store.folder()));
    }
    openImagePanel(std::move(model), frame);
    scheduleSave();
}

void PinnedImages::pinImageFromClipboard()
{
    if (!m_env.desktop) return;
    const BoundedImage::Decoded read = ClipboardImage::read(m_env.desktop->clipboard());
    const QImage& image = read.image;
    // No picture means one of two things: one was found but exceeds the limits, and its size is
    // given, or there was none to read.
    if (image.isNull()) {
        if (read.tooLarge.isValid())
            m_env.desktop->alert(imageTooLargeTitle(), imageTooLargeText(read.tooLarge));
        else
            m_env.desktop->alert(noClipboardImageTitle(), noClipboardImageText());
        return;
    }
    // Measured in device-independent units: 800 × 600 pixels at a ratio of 2 go in as 400 × 300.
    const QSizeF size = FloatingImageRules::pastedSize(image.deviceIndependentSize());
    // The screen with the pointer is preferred; the main screen stands in when there is none.
    const QRectF visible = m_env.desktop->pointerScreenVisibleFrame().value_or(
        m_screens.screens().mainVisibleFrame());
    const QRectF frame = FloatingImageRules::centredFrame(size, visible);
    if (m_state.notesHidden) Q_EMIT showAllNotesRequested();
    auto model = std::make_unique<FloatingImageModel>(FloatingImageModel::Fields {
        .id = QUuid::createUuid(),
        .opacity = 1,
        .isLocked = false,
        .sourceName = tr("Pasted image"),
        .target = std::nullopt,
        .still = image,
        .naturalSize = size,
    });
    pinNew(std::move(model), frame);
}

// Shared by new and restored pins. Without a window factory the model is destroyed on return and
// the result is null.
ImageWindow* PinnedImages::openImagePanel(
    std::unique_ptr<FloatingImageModel> model, const QRectF& frame)
{
    if (!m_env.makeWindow) return nullptr;
    // rect is where the window opens, frame is the place asked for. Both are kept, because the
    // model may be given the latter below.
    const QRectF rect = onScreenFrame(frame);
    // A plain pointer taken before the move, used below for the frame and the watcher.
    FloatingImageModel* image = model.get();
    const QUuid id = image->id();
    ImageWindow* window = m_env.makeWindow(std::move(model), rect, m_store, m_moves, this);
    // A restored pin keeps its saved frame while the system places windows,
    // even when it had to open elsewhere; a move by the user saves anew.
    if (image->frame().isNull() || (m_moves.movesIgnored() && !m_pointer.leftButtonDown()))
        image->setFrame(frame);
    // Connected after setFrame() above, so giving the model its frame does not schedule a save
    // through this connection.
    connect(window, &ImageWindow::changed, this, &PinnedImages::scheduleSave);
    connect(window, &ImageWindow::removed, this, [this, window] { imagePanelRemoved(window); });
    m_panels.append(window);
    // Kept by id so that imagePanelRemoved() can end the connection while the model still exists.
    m_watchers.insert(
        id, connect(image, &FloatingImageModel::changed, this, &PinnedImages::changed));
    window->showInactive();
    Q_EMIT changed();
    return window;
}

void PinnedImages::imagePanelRemoved(ImageWindow* window)
{
    // At quit the pins stay for the next launch.
    if (m_state.isTerminating) return;
    // A second report for the same window finds nothing to remove and stops here, so the picture
    // is deleted and the window released once.
    if (!m_panels.removeOne(window)) return;
    const QUuid id = window->model().id();
    // Ended before the deferred deletion, so a late change of the closing pin is no longer passed
    // on as changed().
    disconnect(m_watchers.take(id));
    m_unstored.remove(id);
    m_store.deleteImage(id);
    // The window is inside its own close; it goes once that has returned.
    window->deleteLater();
    Q_EMIT changed();
    scheduleSave();
}

QList<FloatingImageRecord> PinnedImages::imageRecords() const
{
    QList<FloatingImageRecord> records;
    records.reserve(m_panels.size());
    for (const ImageWindow* w : m_panels) {
        const FloatingImageModel& m = w->model();
        // A record without its PNG would be dropped at load anyway.
        if (m_unstored.contains(m.id())) continue;
        records.append({ m.id(), m.frame(), m.opacity(), m.isLocked(), m.sourceName(),
            m.naturalSize().width(), m.naturalSize().height() });
    }
    return records;
}

// Unlike imageRecords(), this includes pins whose picture could not be stored, since they are open
// all the same.
QList<ImageSummary> PinnedImages::imageSummaries() const
{
    QList<ImageSummary> summaries;
    summaries.reserve(m_panels.size());
    for (const ImageWindow* w : m_panels) {
        const FloatingImageModel& m = w->model();
        summaries.append({ m.id(), FloatingImageRules::summaryTitle(m.sourceName(), m.isLive()),
            m.clickThrough() });
    }
    return summaries;
}

// Gives null for an unknown id, such as that of a pin closed in the meantime; the callers then do
// nothing.
ImageWindow* PinnedImages::window(const QUuid& id) const
{
    for (ImageWindow* w : m_panels)
        if (w->model().id() == id) return w;
    return nullptr;
}

void PinnedImages::setClickThrough(bool through, const QUuid& id)
{
    if (ImageWindow* w = window(id)) w->setClickThrough(through);
}

void PinnedImages::releaseAllClickThrough()
{
    // The const view keeps the loop from detaching, and so copying, the shared list.
    for (ImageWindow* w : std::as_const(m_panels))
        w->setClickThrough(false);
}

void PinnedImages::showImage(const QUuid& id)
{
    ImageWindow* w = window(id);
    if (!w) return;
    if (m_state.notesHidden) Q_EMIT showAllNotesRequested();
    w->showInactive();
}

void PinnedImages::closeImage(const QUuid& id)
{
    // The list is left alone here: the pin leaves it in imagePanelRemoved(), when the window
    // reports its removal.
    if (ImageWindow* w = window(id)) w->closeWindow();
}

void PinnedImages::restoreImages()
{
    if (!m_env.makeWindow) return;
    const QList<FloatingImageStore::Loaded> loaded = m_store.load();
    for (const FloatingImageStore::Loaded& entry : loaded) {
        const FloatingImageRecord& record = entry.record;
        auto model = std::make_unique<FloatingImageModel>(FloatingImageModel::Fields {
            .id = record.id,
            .opacity = record.opacity,
            .isLocked = record.isLocked,
            .sourceName = record.sourceName,
            .target = std::nullopt,
            .still = entry.image,
            .naturalSize = QSizeF(record.naturalWidth, record.naturalHeight),
        });
        // Bypasses pinNew(), so the picture just loaded is not written again and hidden notes are
        // not asked back.
        openImagePanel(std::move(model), record.frame);
    }
}

void PinnedImages::freezeLiveImages()
{
    // Pins that are already stills have nothing to freeze and are skipped.
    for (ImageWindow* w : std::as_const(m_panels))
        if (w->model().isLive()) w->freezeForQuit();
}

void PinnedImages::hideAll()
{
    for (ImageWindow* w : std::as_const(m_panels))
        w->hideWindow();
}

void PinnedImages::showAllInactive()
{
    for (ImageWindow* w : std::as_const(m_panels))
        w->showInactive();
}

void PinnedImages::restoreFramesAfterDisplayChange()
{
    for (ImageWindow* w : std::as_const(m_panels)) {
        const QRectF saved = w->model().frame();
        // While the left button is down the user may be dragging a pin, so none is moved; a pin
        // without a saved frame has no place to return to.
        if (m_pointer.leftButtonDown() || saved.isNull()) continue;
        // Starts from the saved frame, not the current one, so a pin moved aside when its screen
        // went away can return once that screen is back.
        w->placeFrame(onScreenFrame(saved));
    }
}

bool PinnedImages::saveNow()
{
    // Takes the records as they are at this moment, without waiting for a scheduled save.
    return m_store.saveNow(imageRecords());
}

void PinnedImages::scheduleSave()
{
    QPointer<PinnedImages> self(this);
    // Passes a function, not a list, so the records are those at the time the store calls it,
    // including changes made since scheduling. Once this object is gone it yields an empty list.
    m_store.scheduleSave(
        [self] { return self ? self->imageRecords() : QList<FloatingImageRecord>(); });
}
