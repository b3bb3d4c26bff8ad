#pragma once

#include "common/FileAccess.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <vector>

#include <sys/stat.h>

// What can stand where a file of ours should be. None of it may block a
// reader, be read without end, or be written through; each is kept aside.
struct OddEntry {
    const char* name;
    // Puts the entry at `path`; false when it could not.
    std::function<bool(const QString& path)> make;
};

// `bound`: the reader's size bound; one case is a file one byte larger.
inline std::vector<OddEntry> oddEntries(qint64 bound = FileAccess::kMaxFileSize)
{
    return {
        { "fifo", [](const QString& p) { return ::mkfifo(QFile::encodeName(p), 0600) == 0; } },
        { "link to /dev/zero", [](const QString& p) { return QFile::link(u"/dev/zero"_qs, p); } },
        { "folder with a file",
            [](const QString& p) {
                QFile inside(p + u"/inside"_qs);
                return QDir().mkpath(p) && inside.open(QIODevice::WriteOnly);
            } },
        { "larger than the bound",
            [bound](const QString& p) {
                QFile file(p);
                return file.open(QIODevice::WriteOnly) && file.resize(bound + 1);
            } },
        { "dangling link", [](const QString& p) { return QFile::link(u"/nonexistent"_qs, p); } },
    };
}
