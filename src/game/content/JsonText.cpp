/*
 * Finds bytes that are not UTF-8, replaces them, turns offsets into lines and columns, and
 * explains JSON syntax faults. Validation has two stages: a vector pass, where the processor has
 * one, answers only whether the text is well formed, and a scalar walk finds the first bad offset
 * when the answer is no. The listing and replacing of bad bytes start from that offset. The syntax
 * scanner is separate: it walks the grammar once, with one cursor and one stored fault, and stops
 * at the first fault.
 */
#include "game/content/JsonText.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include <fmt/format.h>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace game {

namespace {

// One top bit per byte: a word of eight bytes is pure ASCII exactly when its AND with this is
// zero.
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at the start of the bytes, 0 for none.
std::size_t characterLength(const unsigned char* p, std::size_t left) {
    // Needs at least one byte, since the lead is read without looking at left. Further bytes are
    // read only after left has been checked.
    const unsigned char lead = p[0];
    if (lead < 0x80) return 1;
    if (lead < 0xC2) return 0;  // a continuation byte, or the lead of an overlong pair
    if (lead < 0xE0) return left >= 2 && isContinuation(p[1]) ? 2 : 0;
    if (lead < 0xF0) {
        if (left < 3 || !isContinuation(p[1]) || !isContinuation(p[2])) return 0;
        // After E0, a second byte below A0 would encode a value under U+0800, which fits in two
        // bytes.
        if (lead == 0xE0 && p[1] < 0xA0) return 0;  // overlong
        // ED followed by A0 or more would encode U+D800 to U+DFFF, which UTF-8 does not allow.
        if (lead == 0xED && p[1] > 0x9F) return 0;  // a surrogate
        return 3;
    }
    if (lead > 0xF4) return 0;
    // For example F0 9F 98 80 passes the checks and gives 4, while the same lead with only two
    // bytes after it gives 0.
    if (left < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3])) return 0;
    if (lead == 0xF0 && p[1] < 0x90) return 0;  // overlong
    if (lead == 0xF4 && p[1] > 0x8F) return 0;  // above U+10FFFF
    return 4;
}

}  // namespace

std::size_t JsonText::byteOrderMarkLength(std::string_view text) {
    return text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

namespace {

// The cursor rests on a character boundary whenever a stage begins, so a continuation byte met as
// a lead is a fault.
std::size_t firstInvalidScalar(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        // A word of ASCII at a time (keys, numbers, punctuation), jumping to the first byte
        // that is not.
        while (i + 8 <= size) {
            std::uint64_t word;
            // Copied and not read through a cast pointer, because the cursor need not be aligned
            // to eight.
            std::memcpy(&word, bytes + i, 8);
            const std::uint64_t high = word & kHighBits;
            if (high != 0) {
                // On a little-endian machine the lowest set bit belongs to the earliest byte in
                // memory. If the third byte is the first that is not ASCII, that bit is 23, and 23
                // / 8 moves the cursor on by 2.
                i += static_cast<std::size_t>(std::countr_zero(high)) / 8;
                break;
            }
            i += 8;
        }
        // A run of characters that are not ASCII, until the next byte that is. Three-byte
        // characters (kana, kanji) are the common ones: checked inline.
        while (i < size && bytes[i] >= 0x80) {
            const unsigned char lead = bytes[i];
            // The AND shows that both following bytes have the top bit, the OR that neither has
            // the next one. For E3 81 82 these are 80 and 83, so both tests hold. E0 and ED are
            // left to characterLength because their second byte has a narrower range.
            if ((lead & 0xF0) == 0xE0 && lead != 0xE0 && lead != 0xED && i + 3 <= size &&
                ((bytes[i + 1] & bytes[i + 2]) & 0xC0) == 0x80 && ((bytes[i + 1] | bytes[i + 2]) & 0x40) == 0) {
                i += 3;
                continue;
            }
            const std::size_t length = characterLength(bytes + i, size - i);
            if (length == 0) return i;
            i += length;
        }
        // The ASCII bytes of the last, short word.
        while (i < size && i + 8 > size && bytes[i] < 0x80) ++i;
    }
    return std::string_view::npos;
}

}  // namespace

#if defined(__x86_64__) && defined(__GNUC__)
// firstInvalidUtf8 tests this macro; where it is not defined, the scalar walk does the whole job.
#define VORNIK_UTF8_BLOCKS 1

// Sixteen bytes at a time with SSSE3's byte shuffles as tables (the "lookup" method of Keiser
// and Lemire): each byte with the one, two and three before it tells whether a character is
// cut short, too long, overlong, a surrogate or above U+10FFFF. It says only whether the text
// is well formed; the place of a fault is found by the scalar walk.
namespace blocks {

// Each bit stands for a kind of fault in a pair of neighbouring bytes. Three tables are looked up,
// and a bit survives their AND only if both halves of the first byte and the high half of the
// second allow that fault.
constexpr std::uint8_t kTooShort = 1 << 0;
constexpr std::uint8_t kTooLong = 1 << 1;
constexpr std::uint8_t kOverlong3 = 1 << 2;
constexpr std::uint8_t kTooLarge = 1 << 3;
constexpr std::uint8_t kSurrogate = 1 << 4;
constexpr std::uint8_t kOverlong2 = 1 << 5;
constexpr std::uint8_t kTooLarge1000 = 1 << 6;
// Shares a bit with kTooLarge1000 without confusion: both need a lead from F0 up and a second byte
// of 80 to 8F, and the lead's low half is 0 here and 5 or more there. Either way the pair is a
// fault.
constexpr std::uint8_t kOverlong4 = 1 << 6;
// Not a fault by itself, as longer characters contain such pairs. It is the top bit so that
// blockErrors can cancel it against the 0x80 it computes from the leads.
constexpr std::uint8_t kTwoContinuations = 1 << 7;
// These kinds do not depend on the low half of the first byte, so they are set in each entry of
// that table.
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoContinuations;

// The first argument is the entry for index 0, so the tables read from left to right by the value
// of the half byte.
__attribute__((target("ssse3"))) inline __m128i table(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3,
                                                      std::uint8_t b4, std::uint8_t b5, std::uint8_t b6, std::uint8_t b7,
                                                      std::uint8_t b8, std::uint8_t b9, std::uint8_t b10, std::uint8_t b11,
                                                      std::uint8_t b12, std::uint8_t b13, std::uint8_t b14, std::uint8_t b15) {
    return _mm_setr_epi8(static_cast<char>(b0), static_cast<char>(b1), static_cast<char>(b2), static_cast<char>(b3),
                         static_cast<char>(b4), static_cast<char>(b5), static_cast<char>(b6), static_cast<char>(b7),
                         static_cast<char>(b8), static_cast<char>(b9), static_cast<char>(b10), static_cast<char>(b11),
                         static_cast<char>(b12), static_cast<char>(b13), static_cast<char>(b14), static_cast<char>(b15));
}

// The shift works on 16-bit lanes and lets bits of the neighbouring byte in; the mask removes them
// and keeps the index within 0 to 15.
__attribute__((target("ssse3"))) inline __m128i high(__m128i bytes) {
    return _mm_and_si128(_mm_srli_epi16(bytes, 4), _mm_set1_epi8(0x0F));
}

// For E0 80 the three lookups share only kOverlong3, a fault. For C3 A9 they share nothing. For C3
// 41 they share kTooShort, because the lead is followed by ASCII.
__attribute__((target("ssse3"))) inline __m128i specialCases(__m128i input, __m128i prev1) {
    const __m128i byte1High = _mm_shuffle_epi8(
        table(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoContinuations,
              kTwoContinuations, kTwoContinuations, kTwoContinuations, kTooShort | kOverlong2, kTooShort,
              kTooShort | kOverlong3 | kSurrogate, kTooShort | kTooLarge | kTooLarge1000 | kOverlong4),
        high(prev1));
    constexpr std::uint8_t kLarge = kCarry | kTooLarge | kTooLarge1000;
    const __m128i byte1Low = _mm_shuffle_epi8(
        table(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry, kCarry | kTooLarge, kLarge,
              kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge | kSurrogate, kLarge, kLarge),
        _mm_and_si128(prev1, _mm_set1_epi8(0x0F)));
    // What a continuation byte in second place can mean whatever its exact range; the rows for 8,
    // 9, A and B add the faults that depend on it.
    constexpr std::uint8_t kContinuation = kTooLong | kOverlong2 | kTwoContinuations;
    const __m128i byte2High = _mm_shuffle_epi8(
        table(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
              kContinuation | kOverlong3 | kTooLarge1000 | kOverlong4, kContinuation | kOverlong3 | kTooLarge,
              kContinuation | kSurrogate | kTooLarge, kContinuation | kSurrogate | kTooLarge, kTooShort, kTooShort, kTooShort,
              kTooShort),
        high(input));
    return _mm_and_si128(_mm_and_si128(byte1High, byte1Low), byte2High);
}

__attribute__((target("ssse3"))) inline __m128i blockErrors(__m128i input, __m128i previous) {
    // The byte before each byte; the first position takes the last byte of the previous block, so
    // characters that cross blocks are checked too.
    const __m128i prev1 = _mm_alignr_epi8(input, previous, 15);
    const __m128i special = specialCases(input, prev1);
    const __m128i prev2 = _mm_alignr_epi8(input, previous, 14);
    const __m128i prev3 = _mm_alignr_epi8(input, previous, 13);
    // The third and fourth bytes of a character are continuations, which the pair tables
    // alone take for two continuations in a row.
    const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    // The saturating subtraction leaves the top bit set only for bytes from F0 up, as the one
    // above does from E0 up: E3 - 60 gives 83, C3 - 60 gives 63.
    const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m128i must23 = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
    // Equal top bits cancel. In E3 81 82 the last byte has the pair bit and a three-byte lead two
    // places back, giving 0. In E3 81 41 only the lead asks for a continuation, and in 41 81 82
    // only the pair bit is there; both leave 80.
    return _mm_xor_si128(must23, special);
}

// Bytes that leave a character unfinished at the end of a block.
__attribute__((target("ssse3"))) inline __m128i unfinished(__m128i input) {
    // Only the last three positions can be non-zero after the subtraction: a lead from F0 up in
    // the third last, from E0 up in the second last, from C0 up in the last. E3 in last place
    // gives E3 - BF = 24, so two more bytes are still due.
    const __m128i limits = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                                         static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
    return _mm_subs_epu8(input, limits);
}

// The state carried from one block to the next.
struct Pass {
    // Faults are only ever added by OR, so a fault stays visible until it is tested, however many
    // good blocks follow.
    __m128i errors;
    __m128i previous;
    __m128i previousUnfinished;
};

__attribute__((target("ssse3"))) inline void check(Pass& pass, __m128i input) {
    // The mask gathers the top bit of the sixteen bytes; zero means that none of them is outside
    // ASCII.
    if (_mm_movemask_epi8(input) == 0) {
        // ASCII: only a character left unfinished by the block before can be wrong.
        pass.errors = _mm_or_si128(pass.errors, pass.previousUnfinished);
        pass.previousUnfinished = _mm_setzero_si128();
    } else {
        // The carried unfinished bytes are not needed on this path, since blockErrors looks back
        // into the previous block itself.
        pass.errors = _mm_or_si128(pass.errors, blockErrors(input, pass.previous));
        pass.previousUnfinished = unfinished(input);
    }
    // Needed after an ASCII block as well, or the next block would be compared with bytes that do
    // not precede it.
    pass.previous = input;
}

// Zero bytes compare as FF, so the mask is FFFF only when none of the sixteen holds a fault.
__attribute__((target("ssse3"))) inline bool clean(__m128i errors) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(errors, _mm_setzero_si128())) == 0xFFFF;
}

__attribute__((target("ssse3"))) bool wellFormed(const unsigned char* bytes, std::size_t size) {
    // A previous block of zeros acts as ASCII in front of the text, so a continuation byte at the
    // very start is caught as too long.
    Pass pass{_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        check(pass, _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)));
        // A fault found early ends the pass: the scalar walk then finds its place.
        if ((i & 1023) == 0 && !clean(pass.errors)) return false;
    }
    // The rest is padded with zeros, which are ASCII, so a character cut off by the end of the
    // text shows as too short. With 20 bytes, 4 are copied and 12 stay zero. With an exact
    // multiple of 16 the block is all zeros and still brings in what the last full block left
    // unfinished.
    alignas(16) unsigned char last[16] = {};
    std::memcpy(last, bytes + i, size - i);
    check(pass, _mm_load_si128(reinterpret_cast<const __m128i*>(last)));
    return clean(_mm_or_si128(pass.errors, pass.previousUnfinished));
}

}  // namespace blocks

// The same with AVX2, thirty-two bytes at a time; the tables are the same in both halves.
namespace wide {

using blocks::kCarry;
using blocks::kOverlong2;
using blocks::kOverlong3;
using blocks::kOverlong4;
using blocks::kSurrogate;
using blocks::kTooLarge;
using blocks::kTooLarge1000;
using blocks::kTooLong;
using blocks::kTooShort;
using blocks::kTwoContinuations;

// The 256-bit shuffle looks up each half in its own sixteen entries, so both halves need the same
// table.
__attribute__((target("avx2"))) inline __m256i twice(__m128i table) { return _mm256_broadcastsi128_si256(table); }

__attribute__((target("avx2"))) inline __m256i high(__m256i bytes) {
    return _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0F));
}

template <int N>
__attribute__((target("avx2"))) inline __m256i shifted(__m256i input, __m256i previous) {
    // The bytes N places earlier: the last of the previous block come in front.
    return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - N);
}

// Filled once per wellFormed call and handed down, so the loop does not set the tables up again
// for each block.
struct Tables {
    __m256i byte1High;
    __m256i byte1Low;
    __m256i byte2High;
};

// Follows blocks::blockErrors step by step, and the lookups of specialCases are written out here;
// a change to the rules in one has to be made in the other.
__attribute__((target("avx2"))) inline __m256i blockErrors(const Tables& tables, __m256i input, __m256i previous) {
    const __m256i prev1 = shifted<1>(input, previous);
    const __m256i byte1High = _mm256_shuffle_epi8(tables.byte1High, high(prev1));
    const __m256i byte1Low = _mm256_shuffle_epi8(tables.byte1Low, _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)));
    const __m256i byte2High = _mm256_shuffle_epi8(tables.byte2High, high(input));
    const __m256i special = _mm256_and_si256(_mm256_and_si256(byte1High, byte1Low), byte2High);
    const __m256i third = _mm256_subs_epu8(shifted<2>(input, previous), _mm256_set1_epi8(static_cast<char>(0xE0 - 0x80)));
    const __m256i fourth = _mm256_subs_epu8(shifted<3>(input, previous), _mm256_set1_epi8(static_cast<char>(0xF0 - 0x80)));
    const __m256i must23 = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
    return _mm256_xor_si256(must23, special);
}

__attribute__((target("avx2"))) inline __m256i unfinished(__m256i input) {
    // Only the end of the whole block counts, so the three limits stand once in the upper half and
    // not at the end of each half.
    const __m256i limits = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                            -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                                            static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
    return _mm256_subs_epu8(input, limits);
}

__attribute__((target("avx2"))) inline bool clean(__m256i errors) { return _mm256_testz_si256(errors, errors) != 0; }

struct Pass {
    __m256i errors;
    __m256i previous;
    __m256i previousUnfinished;
};

__attribute__((target("avx2"))) inline void check(Pass& pass, const Tables& tables, __m256i input) {
    if (_mm256_movemask_epi8(input) == 0) {
        pass.errors = _mm256_or_si256(pass.errors, pass.previousUnfinished);
        pass.previousUnfinished = _mm256_setzero_si256();
    } else {
        pass.errors = _mm256_or_si256(pass.errors, blockErrors(tables, input, pass.previous));
        pass.previousUnfinished = unfinished(input);
    }
    pass.previous = input;
}

__attribute__((target("avx2"))) bool wellFormed(const unsigned char* bytes, std::size_t size) {
    constexpr std::uint8_t kLarge = kCarry | kTooLarge | kTooLarge1000;
    constexpr std::uint8_t kContinuation = kTooLong | kOverlong2 | kTwoContinuations;
    // The same entries in the same order as the tables in blocks::specialCases; the two must stay
    // equal, or the verdict would depend on the processor.
    const Tables tables{
        twice(blocks::table(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoContinuations,
                            kTwoContinuations, kTwoContinuations, kTwoContinuations, kTooShort | kOverlong2, kTooShort,
                            kTooShort | kOverlong3 | kSurrogate, kTooShort | kTooLarge | kTooLarge1000 | kOverlong4)),
        twice(blocks::table(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
                            kCarry | kTooLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge,
                            kLarge | kSurrogate, kLarge, kLarge)),
        twice(blocks::table(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                            kContinuation | kOverlong3 | kTooLarge1000 | kOverlong4, kContinuation | kOverlong3 | kTooLarge,
                            kContinuation | kSurrogate | kTooLarge, kContinuation | kSurrogate | kTooLarge, kTooShort,
                            kTooShort, kTooShort, kTooShort)),
    };
    Pass pass{_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        check(pass, tables, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i)));
        // Holds once per 1024 bytes, that is every 32 blocks, so the loop seldom pays for the test
        // yet a faulty text is not read to its end.
        if ((i & 1023) == 0 && !clean(pass.errors)) return false;
    }
    alignas(32) unsigned char last[32] = {};
    std::memcpy(last, bytes + i, size - i);
    check(pass, tables, _mm256_load_si256(reinterpret_cast<const __m256i*>(last)));
    return clean(_mm256_or_si256(pass.errors, pass.previousUnfinished));
}

}  // namespace wide
#endif

std::size_t JsonText::firstInvalidUtf8(std::string_view text) {
#ifdef VORNIK_UTF8_BLOCKS
    // Asked once per process. The vector functions carry their own target attribute, so they are
    // compiled in regardless and must not be called without this answer.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // Without AVX2 the SSSE3 pass is tried. With neither the condition is false, which leads to
    // the scalar walk just as a fault does.
    if (avx2 ? wide::wellFormed(bytes, text.size()) : ssse3 && blocks::wellFormed(bytes, text.size())) {
        return std::string_view::npos;
    }
#endif
    return firstInvalidScalar(text);
}

std::vector<std::size_t> JsonText::invalidUtf8(std::string_view text) {
    std::vector<std::size_t> offsets;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // For a well-formed text the start is npos, which is not below the size, so the loop does not
    // run.
    for (std::size_t i = firstInvalidUtf8(text); i < text.size();) {
        const std::size_t length = characterLength(bytes + i, text.size() - i);
        if (length == 0) {
            offsets.push_back(i);
            // Moves on by a single byte, so a broken character counts once per bad byte: E3 81 41
            // gives offsets 0 and 1, and 41 is then read as a character of its own.
            ++i;
        } else {
            i += length;
        }
    }
    return offsets;
}

// Copies the good stretches between bad bytes. For "a", FF, "b" the one offset is 1: "a" is
// copied, the replacement added, from becomes 2 and the tail "b" follows.
std::string JsonText::replacingInvalidUtf8(std::string_view text) {
    std::string replaced;
    replaced.reserve(text.size() + 16);
    std::size_t from = 0;
    for (const std::size_t offset : invalidUtf8(text)) {
        replaced.append(text.substr(from, offset - from));
        replaced.append(kReplacement);
        from = offset + 1;
    }
    // When the last byte was bad, from equals the size and the tail is empty.
    replaced.append(text.substr(std::min(from, text.size())));
    return replaced;
}

// Columns count characters and not bytes, because continuation bytes are skipped. In "a", a line
// feed, E3 81 82 and "b", the offset 5 of "b" gives column 2 of its line. An offset beyond the
// text is taken as its end.
JsonText::Position JsonText::positionOf(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    Position position;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++position.line;
            position.column = 1;
        } else if (!isContinuation(byte)) {
            ++position.column;
        }
    }
    return position;
}

namespace {

// A scanner over the whole grammar that stops at the first fault and says what an author
// would fix. It runs only on texts the parser has already refused.
class SyntaxScanner {
public:
    // Keeps a view and no copy, so the text must outlive the scanner.
    explicit SyntaxScanner(std::string_view text) : text_(text) {}

    std::optional<JsonText::Fault> fault() {
        skipBlank();
        if (at_ >= text_.size()) return faultAt(0, "the document is empty: it must be one object, {...}");
        // A comment in front of the document has already set the fault and left the cursor on its
        // '/', so value fails at once and that fault is returned.
        if (!value()) return fault_;
        skipBlank();
        if (fault_) return fault_;
        if (at_ < text_.size()) {
            return faultAt(at_, "text after the end of the document: the document is one value, remove what follows it");
        }
        return std::nullopt;
    }

private:
    // The offset lets a missing or wrong closing bracket be explained by the place where its
    // partner was opened.
    struct Opened {
        char bracket;
        std::size_t offset;
    };

    std::optional<JsonText::Fault> faultAt(std::size_t offset, std::string reason) {
        fault_ = JsonText::Fault{offset, std::move(reason)};
        return fault_;
    }
    // Returns false so that a walking method can record a fault and give up in one statement.
    bool fail(std::size_t offset, std::string reason) {
        faultAt(offset, std::move(reason));
        return false;
    }

    std::string placeOf(std::size_t offset) const {
        const JsonText::Position position = JsonText::positionOf(text_, offset);
        return fmt::format("line {}, column {}", position.line, position.column);
    }

    // The zero returned at the end matches no token, so callers compare without checking bounds,
    // and test the cursor itself where the end needs a message of its own.
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    // Blanks between tokens; a comment there is the fault.
    void skipBlank() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++at_;
            } else {
                // A '/' that starts no comment is left in place for the caller to report as an
                // unexpected character. An earlier fault is not overwritten.
                if (c == '/' && !fault_ && at_ + 1 < text_.size() && (text_[at_ + 1] == '/' || text_[at_ + 1] == '*')) {
                    faultAt(at_, "comments are not allowed in JSON: remove the comment");
                }
                return;
            }
        }
    }

    // Walks one value and everything inside it, with a stack of the open brackets.
    bool value() {
        // Open brackets are kept in this vector and not in recursive calls, so nesting does not
        // use up the call stack.
        std::vector<Opened> open;
        for (;;) {
            skipBlank();
            if (fault_) return false;
            // A value is due here.
            const std::size_t start = at_;
            const char c = peek();
            if (c == '{' || c == '[') {
                open.push_back({c, at_++});
                skipBlank();
                if (fault_) return false;
                const char next = peek();
                if ((c == '{' && next == '}') || (c == '[' && next == ']')) {
                    ++at_;
                    open.pop_back();
                } else if (c == '{') {
                    // key consumes the name and its ':', so the next round of the outer loop
                    // stands where the member's value is due.
                    if (!key(open.back())) return false;
                    continue;
                } else {
                    if (at_ >= text_.size()) return unclosed(open.back());
                    continue;
                }
            } else if (!scalar(start, open)) {
                return false;
            }
            // After a value: the end of the document, a separator or a closing bracket.
            for (;;) {
                // The outermost value is complete once nothing is open; a scalar as the whole
                // document gets here at once. Whether the root is an object is not judged here.
                if (open.empty()) return true;
                skipBlank();
                if (fault_) return false;
                const Opened& inner = open.back();
                const char closing = inner.bracket == '{' ? '}' : ']';
                const char next = peek();
                if (next == closing) {
                    ++at_;
                    open.pop_back();
                    // The closed object or list is itself a value of the one around it, so the
                    // same check for a separator or bracket runs again.
                    continue;
                }
                if (at_ >= text_.size()) return unclosed(inner);
                if (next == ',') {
                    // Remembered so that a trailing comma is reported at the comma and not at the
                    // bracket: in "[1,]" the fault is at offset 2.
                    const std::size_t comma = at_++;
                    skipBlank();
                    if (fault_) return false;
                    if (peek() == '}' || peek() == ']') {
                        return fail(comma, fmt::format("trailing comma: remove the ',' before '{}'", peek()));
                    }
                    if (at_ >= text_.size()) return unclosed(inner);
                    if (inner.bracket == '{' && !key(inner)) return false;
                    // Leaves the inner loop only: after the comma, and the key in an object, the
                    // outer loop reads the next value.
                    break;
                }
                if (next == '}' || next == ']') {
                    return fail(at_, fmt::format("'{}' does not close the '{}' opened at {}", next, inner.bracket,
                                                 placeOf(inner.offset)));
                }
                if (next == ':' && inner.bracket == '[') {
                    return fail(at_, "':' inside a list: a list holds values separated by ',', members belong in {...}");
                }
                // The fault is placed where the next item starts: in {"a":1 "b":2} that is offset
                // 7, the quote before b.
                return fail(at_, inner.bracket == '{' ? "missing ',' between this member and the one before"
                                                      : "missing ',' between this element and the one before");
            }
        }
    }

    // Points at the opening bracket, because the end of the text says nothing about which bracket
    // lacks its partner.
    bool unclosed(const Opened& opened) {
        return fail(opened.offset, fmt::format("this '{}' is never closed: add '{}' where it ends", opened.bracket,
                                               opened.bracket == '{' ? '}' : ']'));
    }

    // A member's key and its ':'; the value follows.
    bool key(const Opened& object) {
        skipBlank();
        if (fault_) return false;
        const char c = peek();
        if (c == '"') {
            if (!string()) return false;
        } else if (c == '\'') {
            return fail(at_, "key in single quotes: JSON keys are written in double quotes, \"name\"");
        } else if (at_ >= text_.size()) {
            return unclosed(object);
        } else if (isWordCharacter(c)) {
            return fail(at_, fmt::format("key {} not in quotes: JSON keys are written in double quotes, \"{}\"", word(at_),
                                         word(at_)));
        } else {
            return fail(at_, fmt::format("a key in double quotes is due here, not '{}'", character(at_)));
        }
        skipBlank();
        if (fault_) return false;
        // The end of the text is tested inside this branch, as peek gives a zero there, which is
        // not ':' either.
        if (peek() != ':') {
            if (at_ >= text_.size()) return unclosed(object);
            return fail(at_, "missing ':' after the key");
        }
        ++at_;
        return true;
    }

    bool scalar(std::size_t start, const std::vector<Opened>& open) {
        const char c = peek();
        if (c == '"') return string();
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        if (c == '\'') return fail(at_, "text in single quotes: JSON strings are written in double quotes");
        // Reached for texts such as {"a": with nothing after it; the innermost open bracket is
        // then reported as unclosed.
        if (at_ >= text_.size()) return open.empty() ? fail(start, "the document is empty") : unclosed(open.back());
        if (c == ',' || c == '}' || c == ']') return fail(at_, fmt::format("a value is missing before '{}'", c));
        if (isWordCharacter(c)) {
            const std::string_view name = word(at_);
            // The whole word must match, so "nullx" and "True" are reported as unknown words.
            if (name == "true" || name == "false" || name == "null") {
                at_ += name.size();
                return true;
            }
            return fail(at_, fmt::format("unknown word {}: a value is a string in double quotes, a number, an object, "
                                         "a list, true, false or null",
                                         name));
        }
        return fail(at_, fmt::format("a value is due here, not '{}'", character(at_)));
    }

    bool string() {
        const std::size_t opened = at_++;
        while (at_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c == '\n' || c == '\r') {
                // Reported at the opening quote, since the missing quote belongs somewhere between
                // there and the line break.
                return fail(opened, "this string is not closed before the end of its line: end it with '\"' (a line "
                                    "break inside a string is written \\n)");
            }
            if (c < 0x20) {
                return fail(at_, c == '\t' ? std::string("raw tab in a string: write it as \\t")
                                           : fmt::format("raw control character U+{:04X} in a string: write it as \\u{:04x}", c, c));
            }
            if (c == '\\') {
                // escape moves the cursor past the sequence itself, so an escaped quote is not
                // taken for the end of the string.
                if (!escape()) return false;
                continue;
            }
            ++at_;
        }
        return fail(opened, "this string is never closed: end it with '\"'");
    }

    bool escape() {
        const std::size_t backslash = at_++;
        const char c = peek();
        if (std::string_view("\"\\/bfnrt").find(c) != std::string_view::npos && c != '\0') {
            ++at_;
            return true;
        }
        if (c != 'u') {
            return fail(backslash, fmt::format("unknown escape \\{}: a backslash is written \\\\", at_ < text_.size() ? character(at_) : ""));
        }
        ++at_;
        const auto unit = hexUnit();
        if (!unit) return fail(backslash, "\\u must be followed by four hexadecimal digits");
        if (*unit >= 0xD800 && *unit <= 0xDBFF) {
            // The first half of a character above U+FFFF: its second half must follow.
            if (peek() == '\\' && at_ + 1 < text_.size() && text_[at_ + 1] == 'u') {
                at_ += 2;
                const auto low = hexUnit();
                if (low && *low >= 0xDC00 && *low <= 0xDFFF) return true;
            }
            return fail(backslash, "\\ud800 to \\udbff must be followed by a second half, \\udc00 to \\udfff");
        }
        return true;
    }

    // Reads four digits from the cursor: for 00e9 the value goes 0, 0, 14, then 14 * 16 + 9 = 233.
    // On failure the digits already passed stay consumed, which does no harm because the callers
    // then report a fault.
    std::optional<unsigned> hexUnit() {
        unsigned unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = peek();
            unsigned digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<unsigned>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
            unit = unit * 16 + digit;
            ++at_;
        }
        return unit;
    }

    bool number() {
        const std::size_t start = at_;
        if (peek() == '-') ++at_;
        if (peek() == '0') {
            ++at_;
            // After a leading 0 only a fraction or exponent may follow: "0.5" goes on, "012" stops
            // here.
            if (isDigit(peek())) return fail(start, fmt::format("the number {} starts with 0: write it without the leading zero", word(start)));
        } else if (isDigit(peek())) {
            while (isDigit(peek())) ++at_;
        } else {
            return fail(start, fmt::format("{} is not a number", word(start)));
        }
        if (peek() == '.') {
            ++at_;
            if (!isDigit(peek())) return fail(start, fmt::format("the number {} needs a digit after its '.'", word(start)));
            while (isDigit(peek())) ++at_;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++at_;
            if (peek() == '+' || peek() == '-') ++at_;
            if (!isDigit(peek())) return fail(start, fmt::format("the number {} needs digits after its exponent", word(start)));
            while (isDigit(peek())) ++at_;
        }
        // Catches what clings to a complete number: "1.2.3" is read as 1.2, then the second '.'
        // makes the whole word the fault. The size of the number is not checked.
        if (isWordCharacter(peek()) || peek() == '.') return fail(start, fmt::format("{} is not a number", word(start)));
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    // Wider than JSON needs, so that unquoted names and malformed numbers appear whole in the
    // message.
    static bool isWordCharacter(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
               c == '+' || c == '-' || c == '.';
    }
    // The run of word characters from offset, as the author wrote it (at most 40 bytes).
    std::string_view word(std::size_t offset) const {
        std::size_t end = offset;
        while (end < text_.size() && end - offset < 40 && isWordCharacter(text_[end])) ++end;
        // Gives at least one byte when one is there, so the message still shows something if no
        // word character stands at the offset.
        return text_.substr(offset, std::max<std::size_t>(end - offset, 1));
    }
    // The whole character at offset, however many bytes it takes.
    std::string_view character(std::size_t offset) const {
        // Continuation bytes are taken along, so a message never shows half of a well-formed
        // character.
        std::size_t end = offset + 1;
        while (end < text_.size() && isContinuation(static_cast<unsigned char>(text_[end]))) ++end;
        return text_.substr(offset, end - offset);
    }

    std::string_view text_;
    // Only moves forward, and tokens are consumed as they are accepted.
    std::size_t at_ = 0;
    std::optional<JsonText::Fault> fault_;
};

}  // namespace

// Returns nothing when the grammar holds, which leaves the caller to explain the refusal in
// another way.
std::optional<JsonText::Fault> JsonText::syntaxFault(std::string_view text) { return SyntaxScanner(text).fault(); }

}  // namespace game
