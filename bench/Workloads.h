#pragma once

// What the benchmarks draw, shared so that kvps's benchmarks and the peer benchmark draw the
// same pages.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace BenchWorkloads {

// A small fixed generator, so that every run and every build draws the same pages.
class Generator {
public:
    explicit Generator(uint64_t seed) : state(seed) {}
    uint32_t next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state >> 33);
    }
    float between(float low, float high) { return low + (high - low) * static_cast<float>(next() % 1000000) / 1e6f; }

private:
    uint64_t state;
};

// Words of 1 to 10 lower-case letters, now and then capitalised or followed by punctuation,
// until the line holds `length` characters.
inline std::string makeLine(Generator& random, size_t length)
{
    std::string line;
    while (line.size() < length) {
        if (!line.empty())
            line += ' ';
        const int letters = 1 + static_cast<int>(random.next() % 10);
        for (int i = 0; i < letters; ++i) {
            const char c = static_cast<char>('a' + random.next() % 26);
            line += i == 0 && random.next() % 8 == 0 ? static_cast<char>(c - 'a' + 'A') : c;
        }
        if (random.next() % 10 == 0)
            line += ",.;:!?"[random.next() % 6];
    }
    return line;
}

// A photo-like image: smooth colour fields with a little grain, different for every seed. The
// pixels come in rows from the top, each as red, green and blue.
class Photo {
public:
    Photo(int seed, int side) : side(side), grain(2463534242u + static_cast<uint32_t>(seed) * 7919u), phase(seed * 0.7)
    {}

    // The next pixel.
    std::array<uint8_t, 3> next()
    {
        const int x = at % side;
        const int y = at / side;
        ++at;
        grain ^= grain << 13;
        grain ^= grain >> 17;
        grain ^= grain << 5;
        const double u = x / double(side);
        const double v = y / double(side);
        const double field[3] = {0.5 + 0.5 * std::sin(6.0 * u + phase), 0.5 + 0.5 * std::cos(5.0 * v - phase),
                                 0.5 + 0.5 * std::sin(4.0 * (u + v) + 2 * phase)};
        std::array<uint8_t, 3> pixel{};
        for (int k = 0; k < 3; ++k)
            pixel[k] =
                static_cast<uint8_t>(static_cast<int>(field[k] * 235.0) + static_cast<int>(grain >> (8 * k) & 0x0F));
        return pixel;
    }

private:
    int side;
    uint32_t grain;
    double phase;
    int at = 0;
};

} // namespace BenchWorkloads
