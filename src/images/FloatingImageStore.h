#pragma once

#include "common/Clock.h"
#include "images/FloatingImageRecord.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

// Keeps the pinned images across restarts: "Images/images.json" with one
// record per pin and "Images/<UUID>.png" with each image. All of it is
// synchronous file work on the main thread; nothing is shown to the user.
class FloatingImageStore {
public:
    using Snapshot = std::function<QList<FloatingImageRecord>()>;
    struct Loaded {
        FloatingImageRecord record;
        QImage image;
    };

    // `dataFolder` is the program's data folder; the images live in its
    // "Images" folder, made here (0700).
    explicit FloatingImageStore(const QString& dataFolder, Clock& clock = Clock::system());
    ~FloatingImageStore();
    FloatingImageStore(const FloatingImageStore&) = delete;
    FloatingImageStore& operator=(const FloatingImageStore&) = delete;

    QString folder() const { return m_folder; }
    QString listURL() const { return m_listURL; }
    QString imagePath(const QUuid& id) const;
    bool hasPendingSave() const { return m_pending; }

    // The saved pins that can be shown, in file order. A list that cannot be
    // read gives none; a record whose PNG is missing or undecodable is left out.
    QList<Loaded> load();
    // Cancels a pending save and writes the list at once; true when replaced.
    bool saveNow(const QList<FloatingImageRecord>& records);
    // One save 0.5 s after the last request; `snapshot` runs when it does.
    void scheduleSave(Snapshot snapshot);
    // False when the PNG was not written (the reason is logged): a pin
    // without its PNG is lost at the next launch.
    [[nodiscard]] bool saveImage(const QImage& image, const QUuid& id);
    void deleteImage(const QUuid& id);

    static constexpr double kSaveDelay = 0.5;

private:
    void cancelPending();
    QImage readImage(const QString& path) const;

    Clock& m_clock;
    QString m_folder;
    QString m_listURL;
    // Kept until the next request so a timer never ends inside its own call.
    std::unique_ptr<Clock::Timer> m_timer;
    bool m_pending = false;
    bool m_listUnreadable = false;
};
