#pragma once
// Reading the PNGs nearly every picture is quickly: 8-bit RGB or RGBA, not interlaced, with no
// transparent colour. Their pixel data is inflated with libdeflate in one go and unfiltered
// straight into the surface, several times faster than the general decoder; the title's
// background and the splash are decoded before the first frame, so this is launch time. And
// telling a PNG that is cut short before any decoder sees it.

#include <cstddef>
#include <cstdint>

struct SDL_Surface;

namespace engine {

/// Whether the chunks of a PNG (bytes starting with the signature) all lie within the bytes, up
/// to IEND or the end, with picture data before the end. libpng reads on past the end instead
/// of stopping, for seconds or for ever: on a chunk that says it is longer than what is left (a
/// cut or forged file), and on a file that ends before its picture data.
bool pngIsWhole(const uint8_t* data, size_t size);

/// The picture as an RGBA32 surface the caller frees, or nullptr when the bytes are not such a
/// PNG or do not check out (a chunk's CRC, the amount of pixel data, the stream's checksum):
/// the general decoder then decides, so every other PNG decodes exactly as it did.
SDL_Surface* decodeCommonPng(const uint8_t* data, size_t size);

}  // namespace engine
