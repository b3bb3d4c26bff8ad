#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// Work that grows faster than its input freezes the editor on large notes:
// one input that takes longer than the bound is a finding, like a crash.
// The bound leaves room for the sanitizers and a busy machine; linear work
// on the largest input the targets are run with takes a small part of it.
// Processor time, not wall time: a busy machine must not make a finding.
class InputTimeBound {
public:
    explicit InputTimeBound(std::chrono::milliseconds bound) : m_bound(bound) { }
    InputTimeBound(const InputTimeBound&) = delete;
    InputTimeBound& operator=(const InputTimeBound&) = delete;
    ~InputTimeBound()
    {
        const long long took = (std::clock() - m_start) * 1000LL / CLOCKS_PER_SEC;
        if (took <= m_bound.count()) return;
        std::fprintf(stderr,
            "one input took %lld ms of processor time, over the bound of %lld ms\n", took,
            static_cast<long long>(m_bound.count()));
        std::abort();
    }

private:
    std::chrono::milliseconds m_bound;
    std::clock_t m_start = std::clock();
};
