#pragma once

// A span of UTF-16 code units in a QString, as location and length.
struct TextRange {
    int location = 0;
    int length = 0;

    constexpr int end() const { return location + length; }
    constexpr bool isEmpty() const { return length == 0; }
    constexpr bool contains(int index) const { return index >= location && index < end(); }

    friend constexpr bool operator==(const TextRange&, const TextRange&) = default;
};
