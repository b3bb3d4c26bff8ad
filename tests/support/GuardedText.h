#pragma once

#include <QString>
#include <QStringView>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

// A text of `size` characters of which only `start` can be read: the rest
// lies in memory without access, so code that reads past `start` ends the
// test with a crash. Shows that a function reads a bounded part of a long
// text by what it returns, not by how long it takes.
class GuardedText {
public:
    GuardedText(QStringView start, qsizetype size)
    {
        const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
        const auto roundUp = [page](std::size_t bytes) { return (bytes + page - 1) / page * page; };
        const std::size_t readable = roundUp(std::size_t(start.size()) * sizeof(char16_t));
        m_bytes = readable + roundUp(std::size_t(size - start.size()) * sizeof(char16_t));
        void* memory = ::mmap(nullptr, m_bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) return;
        m_memory = static_cast<char*>(memory);
        ::mprotect(m_memory, readable, PROT_READ | PROT_WRITE);
        // `start` ends where access ends.
        auto* begin = reinterpret_cast<char16_t*>(m_memory + readable) - start.size();
        std::memcpy(begin, start.utf16(), std::size_t(start.size()) * sizeof(char16_t));
        m_text = QString::fromRawData(reinterpret_cast<const QChar*>(begin), size);
    }
    ~GuardedText()
    {
        m_text = QString();
        if (m_memory) ::munmap(m_memory, m_bytes);
    }
    GuardedText(const GuardedText&) = delete;
    GuardedText& operator=(const GuardedText&) = delete;

    // Empty when the memory could not be had.
    const QString& text() const { return m_text; }

private:
    char* m_memory = nullptr;
    std::size_t m_bytes = 0;
    QString m_text;
};
