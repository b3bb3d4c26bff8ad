// Saves in a tight loop until it is killed; each save is one generation
// more than the file it found. Used by the crash test.
#include "notes/NoteStore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    NoteStore store(QString::fromLocal8Bit(argv[1]));
    QList<NoteRecord> notes = store.load();
    int generation = notes.isEmpty() ? 0 : notes.first().heading.value_or(QString()).toInt();
    if (notes.isEmpty()) {
        for (int i = 0; i < 40; ++i) {
            NoteRecord record;
            record.id = QUuid::createUuid();
            record.text = QString(3000, QChar(u'a' + i % 26));
            record.frame = QRectF(i, i, 260, 220);
            notes.append(record);
        }
    }
    for (;;) {
        ++generation;
        for (NoteRecord& record : notes)
            record.heading = QString::number(generation);
        if (!store.saveNow(notes)) return 1;
        // Tells the test that saving is under way.
        std::fputs("saved\n", stdout);
        std::fflush(stdout);
    }
}
