#include "lzss.h"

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

Expanded Failure(std::string error) {
    return {false, {}, std::move(error)};
}

}  // namespace

std::uint64_t MaxLzssExpansion(std::uint64_t packedSize) {
    // Best case: one flag byte and eight two-byte references of 18 bytes each, 144 bytes from 17.
    return packedSize / 17 * 144 + 144;
}

Expanded ExpandLzss(std::string_view packed, std::size_t size) {
    if (size > MaxLzssExpansion(packed.size())) {
        return Failure("claims more bytes than its compressed data can hold");
    }
    std::string out(size, '\0');
    std::size_t n = 0;  // bytes written
    std::size_t in = 0;
    while (n < size) {
        if (in >= packed.size()) return Failure("compressed data ends early");
        const unsigned flags = static_cast<unsigned char>(packed[in++]);
        for (unsigned bit = 0; bit < 8 && n < size; ++bit) {
            if (flags & (1u << bit)) {
                if (in >= packed.size()) return Failure("compressed data ends early");
                out[n++] = packed[in++];
                continue;
            }
            if (packed.size() - in < 2) return Failure("compressed data ends early");
            const auto low = static_cast<unsigned char>(packed[in]);
            const auto high = static_cast<unsigned char>(packed[in + 1]);
            in += 2;
            const std::size_t distance = low | ((high & 0xF0u) << 4);
            const std::size_t length = (high & 0x0Fu) + 3;
            if (distance == 0) return Failure("compressed data refers to itself");
            if (length > size - n) return Failure("compressed data overruns its stated size");
            char* to = out.data() + n;
            if (distance <= n) {
                // Forwards, byte by byte: a copy may overlap itself.
                const char* from = to - distance;
                for (std::size_t i = 0; i < length; ++i) to[i] = from[i];
            } else {
                // Positions before the start of the output read as spaces.
                for (std::size_t i = 0; i < length; ++i)
                    to[i] = n + i < distance ? ' ' : out[n + i - distance];
            }
            n += length;
        }
    }
    if (packed.size() - in < kChecksumSize) return Failure("compressed data lacks its checksum");
    if (packed.size() - in > kChecksumSize) return Failure("compressed data runs on past its sum");
    std::uint32_t sum = 0;
    std::uint32_t high = 0;  // bytes a signed sum counts 256 lower
    for (const char c : out) {
        const auto byte = static_cast<unsigned char>(c);
        sum += byte;
        high += byte >> 7;
    }
    const std::uint32_t signedSum = sum - 256 * high;
    // Bytes are summed unsigned; a packer that summed them as signed chars is accepted too.
    const std::uint32_t stored = ReadLittleEndian32(packed.substr(in, kChecksumSize));
    if (stored != sum && stored != signedSum) return Failure("compressed data fails its checksum");
    return {true, std::move(out), {}};
}

}  // namespace harrowgate
