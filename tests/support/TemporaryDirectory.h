/*
 * Creates a uniquely named folder on construction; this can fail, so check isValid() before using
 * path() or filePath().
 */
#pragma once

#include <QDir>
#include <QTemporaryDir>

// A scratch folder removed with the test.
class TemporaryDirectory {
public:
    TemporaryDirectory() { m_dir.setAutoRemove(true); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};
