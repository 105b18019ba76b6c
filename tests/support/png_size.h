#pragma once

#include <cstdint>
#include <fstream>
#include <string>

// A PNG's width and height from its header, without decoding it; ok is false for anything that is not a PNG.
struct PngSize {
    bool ok = false;
    uint32_t w = 0, h = 0;
};

inline PngSize readPngSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char b[24] = {};
    if (!in.read(reinterpret_cast<char*>(b), sizeof b))
        return {};
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 8; ++i)
        if (b[i] != sig[i])
            return {};
    if (std::string(reinterpret_cast<char*>(b + 12), 4) != "IHDR")
        return {};
    auto be32 = [&](int o) {
        return uint32_t(b[o]) << 24 | uint32_t(b[o + 1]) << 16 | uint32_t(b[o + 2]) << 8 | b[o + 3];
    };
    return {true, be32(16), be32(20)};
}
