#pragma once

#include "app/ImageSummary.h"
#include "app/PinningDesktop.h"
#include "images/FloatingImageRecord.h"
#include "images/FloatingImageStore.h"
#include "images/ImageWindow.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>

#include <functional>
#include <memory>

class ActiveWindow;
class Clock;
class DesktopNotifications;
class FloatingImageModel;
class MoveGate;
class PointerSource;
class ScreenSource;
struct ShellState;

// Every pinned image: pins a screen area or the clipboard's image, opens
// and forgets their windows, keeps "images.json" and the PNGs in step,
// restores them at launch and freezes live ones at quit.
class PinnedImages final : public QObject {
    Q_OBJECT
public:
    // Builds the window of an image at `contentRect` (y up) as a child of
    // `parent`, storing stills through `store` and asking `moves` whether
    // a move is the user's.
    using MakeWindow
        = std::function<ImageWindow*(std::unique_ptr<FloatingImageModel>, const QRectF& contentRect,
            FloatingImageStore& store, const MoveGate& moves, QObject* parent)>;

    struct Environment {
        QString dataFolder;
        Clock* clock = nullptr;
        MakeWindow makeWindow;
        // Unset: pinning cannot start (restoring still works).
        PinningDesktop* desktop = nullptr;
        // The window in front before a pick, given the keyboard back after.
        ActiveWindow* activeWindow = nullptr;
        // Where a pin that cannot be kept is told. Unset: only logged.
        DesktopNotifications* notifications = nullptr;
    };

    // Moves by the system are not saved while `moves` says so (after launch
    // and display changes) and the primary button is up.
    PinnedImages(Environment environment, const ShellState& state, const ScreenSource& screens,
        const MoveGate& moves, const PointerSource& pointer);
    ~PinnedImages() override;

    void pinScreenArea();
    void areaPicked(std::optional<QRectF> frame, std::optional<quint64> previousWindow);
    void pinImageFromClipboard();
    ImageWindow* openImagePanel(std::unique_ptr<FloatingImageModel> model, const QRectF& frame);
    void imagePanelRemoved(ImageWindow* window);
    QList<FloatingImageRecord> imageRecords() const;
    QList<ImageSummary> imageSummaries() const;
    void setClickThrough(bool through, const QUuid& id);
    void releaseAllClickThrough();
    void showImage(const QUuid& id);
    void closeImage(const QUuid& id);
    void restoreImages();
    void freezeLiveImages();
    // Hiding and showing all notes takes the pins along.
    void hideAll();
    void showAllInactive();
    // After a display change: every placed pin back on a visible screen at
    // its saved frame, unless the button is held (a drag may be running).
    void restoreFramesAfterDisplayChange();
    // The image list written at once (the quit's step); true when written.
    [[nodiscard]] bool saveNow();

    const QList<ImageWindow*>& imagePanels() const { return m_panels; }
    FloatingImageStore& store() { return m_store; }

    static QString captureFailedTitle();
    static QString imageNotKeptTitle();
    static QString imageNotKeptText(const QString& folder);
    static QString noClipboardImageTitle();
    static QString noClipboardImageText();
    static QString imageTooLargeTitle();
    // Says the image's size in pixels and what the program pins.
    static QString imageTooLargeText(const QSize& pixels);

Q_SIGNALS:
    // Pins opening and closing, and any announced change of one.
    void changed();
    // A new pin opened while all notes were hidden: the notes come back.
    void showAllNotesRequested();

private:
    void scheduleSave();
    void captureArea(const QRectF& frame);
    void pinCaptured(const CaptureTarget& target, const QImage& image, const QRectF& frame);
    // Writes the new pin's PNG and opens it; a pin whose PNG could not be
    // written shows until quit but is left out of the list, and the user
    // is told it will not come back.
    void pinNew(std::unique_ptr<FloatingImageModel> model, const QRectF& frame);
    ImageWindow* window(const QUuid& id) const;
    QRectF onScreenFrame(const QRectF& frame) const;
    Clock& clock() const;

    Environment m_env;
    const ShellState& m_state;
    const ScreenSource& m_screens;
    const MoveGate& m_moves;
    const PointerSource& m_pointer;
    QList<ImageWindow*> m_panels;
    QHash<QUuid, QMetaObject::Connection> m_watchers;
    // Pins whose PNG was never written: not in "images.json".
    QSet<QUuid> m_unstored;
    FloatingImageStore m_store;
};
