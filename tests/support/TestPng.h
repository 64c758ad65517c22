#pragma once
// Small PNG pictures made in memory, for tests that need an illustration of a known size
// on disk or behind a loopback URL.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace vornik::test {

namespace png_detail {

inline uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void put32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

inline void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    put32(out, crc32(typed));
}

}  // namespace png_detail

/// An opaque PNG of one colour, width x height pixels (uncompressed deflate blocks).
inline std::string makePng(int width, int height, std::array<uint8_t, 3> rgb = {200, 220, 240}) {
    using namespace png_detail;
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back('\0');  // no filter
        for (int x = 0; x < width; ++x) raw.append({static_cast<char>(rgb[0]), static_cast<char>(rgb[1]), static_cast<char>(rgb[2])});
    }
    std::string zlib = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    for (size_t pos = 0; pos < raw.size() || pos == 0; pos += 65535) {
        const size_t length = std::min<size_t>(65535, raw.size() - pos);
        zlib.push_back(pos + length >= raw.size() ? '\x01' : '\x00');
        zlib.push_back(static_cast<char>(length & 0xFF));
        zlib.push_back(static_cast<char>(length >> 8));
        zlib.push_back(static_cast<char>(~length & 0xFF));
        zlib.push_back(static_cast<char>((~length >> 8) & 0xFF));
        zlib.append(raw, pos, length);
        if (raw.empty()) break;
    }
    put32(zlib, (b << 16) | a);

    std::string ihdr;
    put32(ihdr, static_cast<uint32_t>(width));
    put32(ihdr, static_cast<uint32_t>(height));
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", "");
    return png;
}

/// A picture bomb: a PNG whose well-formed header declares width x height pixels while its
/// data is that of a 1 x 1 picture; a decoder that believes the header allocates it all.
inline std::string makePngDeclaring(uint32_t width, uint32_t height) {
    using namespace png_detail;
    const std::string small = makePng(1, 1);
    std::string ihdr;
    put32(ihdr, width);
    put32(ihdr, height);
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", ihdr);
    return png + small.substr(png.size());  // the small picture's IDAT and IEND
}

}  // namespace vornik::test
