#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The application in front, named by its XDG desktop-file id (what a note's
// linked application holds). Windows of this program never count.
class FrontApplication : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The application in front now, when known.
    virtual std::optional<QString> current() const = 0;

Q_SIGNALS:
    // Another application came to the front.
    void activated(const QString& applicationID);
};
