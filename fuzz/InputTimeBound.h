#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>

// Work that grows faster than its input freezes the editor on large notes:
// one input that takes longer than the bound is a finding, like a crash.
// The bound leaves room for the sanitizers and a busy machine; linear work
// on the largest input the targets are run with takes a small part of it.
class InputTimeBound {
public:
    explicit InputTimeBound(std::chrono::milliseconds bound) : m_bound(bound) { }
    InputTimeBound(const InputTimeBound&) = delete;
    InputTimeBound& operator=(const InputTimeBound&) = delete;
    ~InputTimeBound()
    {
        const auto took = std::chrono::steady_clock::now() - m_start;
        if (took <= m_bound) return;
        std::fprintf(stderr, "one input took %lld ms, over the bound of %lld ms\n",
            static_cast<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(took).count()),
            static_cast<long long>(m_bound.count()));
        std::abort();
    }

private:
    std::chrono::milliseconds m_bound;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};
