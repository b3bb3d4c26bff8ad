// Writes the program's icon, the note glyph on paper, as PNG files into an icon theme
// folder: <folder>/<size>x<size>/apps/skylatch.png for each size given.
//   skylatch_render_icon <folder> <size>...

#include "common/ProgramIcon.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: skylatch_render_icon <folder> <size>...\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 16 || size > 1024) {
            std::fprintf(stderr, "skylatch_render_icon: bad size %s\n", argv[i]);
            return 2;
        }
        const QImage image = ProgramIcon::image(size);
        const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        if (!QDir().mkpath(apps) || !image.save(apps + QStringLiteral("/skylatch.png"))) {
            std::fprintf(stderr, "skylatch_render_icon: cannot write into %s\n", qPrintable(apps));
            return 1;
        }
    }
    return 0;
}
