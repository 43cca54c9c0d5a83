#include "lzss.h"

#include <cstring>
#include <utility>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace harrowgate {
namespace {

constexpr std::size_t kChecksumSize = 4;

std::uint32_t ReadLittleEndian32(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return value;
}

// The sum of the bytes, and how many have their high bit set (a signed sum counts those 256
// lower). Sixteen at a time where it can: every packed file is summed once it is expanded.
std::pair<std::uint32_t, std::uint32_t> SumBytes(std::string_view bytes) {
    std::uint64_t sum = 0;
    std::uint64_t high = 0;
    std::size_t i = 0;
#if defined(__SSE2__) && defined(__x86_64__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowBit = _mm_set1_epi8(1);
    __m128i sums = zero;
    __m128i highs = zero;
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(chunk, zero));
        highs = _mm_add_epi64(highs,
                              _mm_sad_epu8(_mm_and_si128(_mm_srli_epi16(chunk, 7), lowBit), zero));
    }
    sum = static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
          static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(highs)) +
           static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(highs, highs)));
#endif
    for (; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        sum += byte;
        high += byte >> 7;
    }
    return {static_cast<std::uint32_t>(sum), static_cast<std::uint32_t>(high)};
}

}  // namespace

std::uint64_t MaxLzssExpansion(std::uint64_t packedSize) {
    // Best case: one flag byte and eight two-byte references of 18 bytes each, 144 bytes from 17.
    return packedSize / 17 * 144 + 144;
}

Expanded ExpandLzss(std::string_view packed, std::size_t size) {
    Expanded expanded;
    expanded.error = ExpandLzssInto(packed, size, expanded.bytes);
    expanded.ok = expanded.error.empty();
    if (!expanded.ok) expanded.bytes.clear();
    return expanded;
}

std::string ExpandLzssInto(std::string_view packed, std::size_t size, std::string& out) {
    if (size > MaxLzssExpansion(packed.size())) {
        return "claims more bytes than its compressed data can hold";
    }
    out.resize(size);
    char* const begin = out.data();
    std::size_t n = 0;  // bytes written
    std::size_t in = 0;
    while (n < size) {
        if (in >= packed.size()) return "compressed data ends early";
        const unsigned flags = static_cast<unsigned char>(packed[in++]);
        // Eight literals, as text mostly is, in one copy.
        if (flags == 0xFF && packed.size() - in >= 8 && size - n >= 8) {
            std::memcpy(begin + n, packed.data() + in, 8);
            n += 8;
            in += 8;
            continue;
        }
        for (unsigned bit = 0; bit < 8 && n < size; ++bit) {
            if (flags & (1u << bit)) {
                if (in >= packed.size()) return "compressed data ends early";
                begin[n++] = packed[in++];
                continue;
            }
            if (packed.size() - in < 2) return "compressed data ends early";
            const auto low = static_cast<unsigned char>(packed[in]);
            const auto high = static_cast<unsigned char>(packed[in + 1]);
            in += 2;
            const std::size_t distance = low | ((high & 0xF0u) << 4);
            const std::size_t length = (high & 0x0Fu) + 3;
            if (distance == 0) return "compressed data refers to itself";
            if (length > size - n) return "compressed data overruns its stated size";
            char* to = begin + n;
            if (distance <= n) {
                const char* from = to - distance;
                if (distance >= 8 && size - n >= 24) {
                    // Eight at a time never reads a byte this copy has yet to write; the few
                    // written past its end lie within the output and are written again later.
                    for (std::size_t i = 0; i < length; i += 8) std::memcpy(to + i, from + i, 8);
                } else {
                    // Forwards, byte by byte: a copy may overlap itself.
                    for (std::size_t i = 0; i < length; ++i) to[i] = from[i];
                }
            } else {
                // Positions before the start of the output read as spaces.
                for (std::size_t i = 0; i < length; ++i)
                    to[i] = n + i < distance ? ' ' : begin[n + i - distance];
            }
            n += length;
        }
    }
    if (packed.size() - in < kChecksumSize) return "compressed data lacks its checksum";
    if (packed.size() - in > kChecksumSize) return "compressed data runs on past its sum";
    const auto [sum, high] = SumBytes(std::string_view(begin, size));
    const std::uint32_t signedSum = sum - 256 * high;
    // Bytes are summed unsigned; a packer that summed them as signed chars is accepted too.
    const std::uint32_t stored = ReadLittleEndian32(packed.substr(in, kChecksumSize));
    if (stored != sum && stored != signedSum) return "compressed data fails its checksum";
    return {};
}

}  // namespace harrowgate
