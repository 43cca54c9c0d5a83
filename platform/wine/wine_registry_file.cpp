#include "wine_registry_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "name_matching.h"

namespace harrowgate {
namespace {

constexpr std::size_t kMaxLineBytes = 64 * 1024;
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegExpandSz = 2;
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;
constexpr std::uint32_t kRegMultiSz = 7;

// Physical lines, without their line ends, out of large blocks: a line is a view into the
// block, found with memchr, copied only where it crosses a block. Overlong lines are cut short
// and flagged, so a file without line breaks (binary junk) is never held whole.
class LineReader {
  public:
    // The block is not cleared first: only what was read into it is ever looked at. A short
    // text in memory gets a block its size, a file the full block.
    explicit LineReader(std::streambuf* buf)
        : buf_(buf),
          capacity_(buf->in_avail() > 0
                        ? std::clamp<std::size_t>(static_cast<std::size_t>(buf->in_avail()) + 1,
                                                  4096, kBlockBytes)
                        : kBlockBytes),
          data_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

    // The view stays valid until the next call.
    bool ReadLine(std::string_view& line, bool& overlong) {
        overlong = false;
        for (;;) {
            const char* start = data_.get() + begin_;
            const std::size_t available = end_ - begin_;
            if (const void* found = std::memchr(start, '\n', available)) {
                const std::size_t length = static_cast<const char*>(found) - start;
                begin_ += length + 1;
                atLineStart_ = true;
                if (skipping_) {
                    skipping_ = false;
                    continue;
                }
                overlong = length > kMaxLineBytes;
                line = Trimmed(std::string_view(start, overlong ? kMaxLineBytes : length));
                return true;
            }
            if (available >= kMaxLineBytes && !skipping_) {
                // Hand out the first part; the rest up to the next line end is dropped.
                line = std::string_view(start, kMaxLineBytes);
                overlong = true;
                skipping_ = true;
                begin_ = end_;
                return true;
            }
            if (skipping_) begin_ = end_;
            if (eof_ || !Fill()) {
                if (begin_ == end_ || skipping_) return false;
                line = Trimmed(std::string_view(data_.get() + begin_, end_ - begin_));
                begin_ = end_;
                return true;
            }
        }
    }

    // Moves to the next line that starts with "[", a key's header, looking only for the
    // bracket: the lines of other keys' values are not split at all. `mayMatch` (given the
    // header up to its first "]") passes over headers that certainly name another key without
    // splitting their lines either.
    template <typename MayMatch>
    void SkipToHeader(const MayMatch& mayMatch) {
        if (skipping_) return;  // the rest of an overlong line comes first
        for (;;) {
            const char* start = data_.get() + begin_;
            const std::size_t available = end_ - begin_;
            for (std::size_t at = 0; at < available;) {
                const void* found = std::memchr(start + at, '[', available - at);
                if (found == nullptr) break;
                const std::size_t offset = static_cast<const char*>(found) - start;
                if (offset == 0 ? atLineStart_ : start[offset - 1] == '\n') {
                    // No header that starts before this "]" can end between: each ends at one.
                    const void* close = std::memchr(start + offset, ']', available - offset);
                    const std::size_t end =
                        close ? static_cast<const char*>(close) - start : available;
                    if (close == nullptr ||
                        mayMatch(std::string_view(start + offset, end - offset))) {
                        begin_ += offset;
                        return;
                    }
                    at = end + 1;
                    continue;
                }
                at = offset + 1;
            }
            // Keep the last byte: it tells whether a bracket at the next block's start begins a
            // line.
            if (available > 0) {
                atLineStart_ = start[available - 1] == '\n';
                begin_ = end_;
            }
            if (eof_ || !Fill()) return;
        }
    }

  private:
    static constexpr std::size_t kBlockBytes = 256 * 1024;
    static_assert(kBlockBytes > 2 * kMaxLineBytes);

    static std::string_view Trimmed(std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    }
    // Moves the unfinished line to the front and reads behind it; false at the end.
    bool Fill() {
        std::memmove(data_.get(), data_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        if (end_ == capacity_) {
            // A line longer than a short block so far: grow, up to the full block.
            const std::size_t grown = std::min(capacity_ * 2, kBlockBytes);
            auto larger = std::make_unique_for_overwrite<char[]>(grown);
            std::memcpy(larger.get(), data_.get(), end_);
            data_ = std::move(larger);
            capacity_ = grown;
        }
        const auto got =
            buf_->sgetn(data_.get() + end_, static_cast<std::streamsize>(capacity_ - end_));
        if (got <= 0) {
            eof_ = true;
            return false;
        }
        end_ += static_cast<std::size_t>(got);
        return true;
    }

    std::streambuf* buf_;
    std::size_t capacity_;
    std::unique_ptr<char[]> data_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool skipping_ = false;
    bool atLineStart_ = true;  // where `begin_` is, when nothing before it is kept
};

// UTF-16 to the 8-bit encoding off Windows (UTF-8); a lone surrogate becomes "?" as the
// system's default character would.
std::string Utf16ToUtf8(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out.push_back('?');
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

// Decodes one UTF-8 sequence of raw file text into UTF-16; bytes that are not UTF-8 become
// U+FFFD.
void AppendRawChar(std::string_view text, std::size_t& i, std::u16string& out) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80           ? 0
                : (lead >> 5) == 0x6  ? 1
                : (lead >> 4) == 0xE  ? 2
                : (lead >> 3) == 0x1E ? 3
                                      : -1;
    char32_t cp = extra == 0   ? lead
                  : extra == 1 ? (lead & 0x1F)
                  : extra == 2 ? (lead & 0x0F)
                               : (lead & 0x07);
    ++i;
    for (int k = 0; k < extra; ++k, ++i) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            extra = -1;
            break;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    if (extra < 0 || cp > 0x10FFFF) {
        out.push_back(u'\uFFFD');
    } else if (cp >= 0x10000) {
        out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses Wine's escaped text from `i` up to the unescaped `terminator`, leaving `i` just past
// it. Returns nothing when the text ends first or with a dangling backslash.
std::optional<std::u16string> ParseEscaped(std::string_view text, std::size_t& i, char terminator) {
    std::u16string out;
    while (i < text.size()) {
        const char c = text[i];
        if (c == terminator) {
            ++i;
            return out;
        }
        if (c != '\\') {
            AppendRawChar(text, i, out);
            continue;
        }
        if (++i >= text.size()) return std::nullopt;
        const char e = text[i++];
        switch (e) {
            case 'a':
                out.push_back(u'\a');
                break;
            case 'b':
                out.push_back(u'\b');
                break;
            case 'e':
                out.push_back(u'\x1b');
                break;
            case 'f':
                out.push_back(u'\f');
                break;
            case 'n':
                out.push_back(u'\n');
                break;
            case 'r':
                out.push_back(u'\r');
                break;
            case 't':
                out.push_back(u'\t');
                break;
            case 'v':
                out.push_back(u'\v');
                break;
            case 'x': {
                char16_t value = 0;
                int digits = 0;
                while (digits < 4 && i < text.size() && HexDigit(text[i]) >= 0) {
                    value = static_cast<char16_t>(value * 16 + HexDigit(text[i++]));
                    ++digits;
                }
                out.push_back(digits ? value : u'x');
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    char16_t value = static_cast<char16_t>(e - '0');
                    for (int digits = 1;
                         digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7';
                         ++digits) {
                        value = static_cast<char16_t>(value * 8 + (text[i++] - '0'));
                    }
                    out.push_back(value);
                } else {
                    out.push_back(static_cast<unsigned char>(e));
                }
        }
    }
    return std::nullopt;
}

std::string StripTrailingBackslashes(std::string_view key) {
    while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
    return std::string(key);
}

std::vector<unsigned char> StringBytes(const std::u16string& units) {
    const std::string text = Utf16ToUtf8(units);
    return {text.begin(), text.end()};
}

bool IsStringType(std::uint32_t type) {
    return type == kRegSz || type == kRegExpandSz || type == kRegMultiSz;
}

// "xx,xx,..." bytes; whitespace is allowed around them because continuation lines are indented.
std::optional<std::vector<unsigned char>> ParseHexBytes(std::string_view text) {
    std::vector<unsigned char> bytes;
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    skipSpace();
    while (i < text.size()) {
        if (i + 1 >= text.size() || HexDigit(text[i]) < 0 || HexDigit(text[i + 1]) < 0)
            return std::nullopt;
        bytes.push_back(static_cast<unsigned char>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1])));
        i += 2;
        skipSpace();
        if (i < text.size()) {
            if (text[i] != ',') return std::nullopt;
            ++i;
            skipSpace();
        }
    }
    return bytes;
}

std::optional<RegistryValueData> ParseData(std::string_view data) {
    RegistryValueData value;
    std::size_t i = 0;
    if (data.starts_with("\"")) {
        value.type = kRegSz;
    } else if (data.starts_with("str(")) {
        const auto close = data.find("):\"");
        if (close == std::string_view::npos) return std::nullopt;
        value.type = static_cast<std::uint32_t>(
            std::strtoul(std::string(data.substr(4, close - 4)).c_str(), nullptr, 16));
        i = close + 2;
    } else if (data.starts_with("dword:")) {
        // Wine reads up to eight hex digits, "2a" as well as "0000002a".
        std::string_view digits = data.substr(6);
        while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
            digits.remove_suffix(1);
        if (digits.empty() || digits.size() > 8) return std::nullopt;
        std::uint32_t number = 0;
        for (char c : digits) {
            if (HexDigit(c) < 0) return std::nullopt;
            number = number * 16 + static_cast<std::uint32_t>(HexDigit(c));
        }
        value.type = kRegDword;
        for (int shift = 0; shift < 32; shift += 8)
            value.bytes.push_back(static_cast<unsigned char>(number >> shift));
        return value;
    } else if (data.starts_with("hex")) {
        std::size_t colon = data.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        value.type = kRegBinary;
        if (data.substr(3, 1) == "(") {
            value.type = static_cast<std::uint32_t>(
                std::strtoul(std::string(data.substr(4, colon - 4)).c_str(), nullptr, 16));
        }
        auto bytes = ParseHexBytes(data.substr(colon + 1));
        if (!bytes) return std::nullopt;
        if (IsStringType(value.type)) {
            std::u16string units;
            for (std::size_t k = 0; k + 1 < bytes->size(); k += 2) {
                units.push_back(static_cast<char16_t>((*bytes)[k] | ((*bytes)[k + 1] << 8)));
            }
            // An odd last byte is kept, as Wine keeps it, as a character of its own.
            if (bytes->size() % 2 != 0) units.push_back(bytes->back());
            value.bytes = StringBytes(units);
        } else {
            value.bytes = std::move(*bytes);
        }
        return value;
    } else {
        return std::nullopt;
    }
    ++i;  // the opening quote
    auto text = ParseEscaped(data, i, '"');
    if (!text) return std::nullopt;
    text->push_back(u'\0');
    value.bytes = StringBytes(*text);
    return value;
}

// Returns the key of a "[Key] stamp" line, or nothing for a malformed header.
std::optional<std::string> ParseSectionName(std::string_view line) {
    std::size_t i = 1;
    auto name = ParseEscaped(line, i, ']');
    if (!name) return std::nullopt;
    return Utf16ToUtf8(*name);
}

enum class HeaderMatch { Yes, No, Unsure };

inline char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c;
}
inline char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
}

// Keys differ most in their last letters, which a header's escapes rarely reach: a key's last
// (up to) 8 letters after its last backslash.
std::string_view LastLetters(std::string_view key) {
    std::size_t tail = 0;
    while (tail < 8 && tail < key.size() && key[key.size() - 1 - tail] != '\\' &&
           key[key.size() - 1 - tail] != ']') {
        ++tail;
    }
    return key.substr(key.size() - tail);
}

// How many bytes before a header's "]" at `end` hold neither a backslash nor a line end, up to
// 14: an escape spans at most five bytes after its backslash, so 8 letters need 6 more.
std::size_t PlainBeforeBracket(std::string_view line, std::size_t end) {
    std::size_t plain = 0;
    while (plain < 14 && plain + 1 < end && line[end - 1 - plain] != '\\' &&
           line[end - 1 - plain] != '\n') {
        ++plain;
    }
    return plain;
}

// True when the last letters of a header whose "]" stands at `end` certainly differ from
// `letters`. `plain` is PlainBeforeBracket's answer, worked out here when first needed (npos
// until then): most headers differ in their very last letter.
bool LastLettersDiffer(std::string_view line, std::size_t end, std::string_view letters,
                       std::size_t& plain) {
    if (letters.empty()) return false;
    std::size_t k = 1;
    while (k <= letters.size() &&
           FoldAscii(line[end - k]) == FoldAscii(letters[letters.size() - k])) {
        ++k;
    }
    if (k > letters.size()) return false;
    if (plain == std::string_view::npos) plain = PlainBeforeBracket(line, end);
    return plain >= letters.size() + 6;
}

// Compares a "[Key] stamp" header with a key name without decoding it, as long as it holds
// plain ASCII and doubled backslashes, as Wine writes nearly every key: most headers differ
// within their first few characters. Anything else is left to a full decode.
HeaderMatch CompareHeader(std::string_view line, std::string_view wanted) {
    if (const void* close = std::memchr(line.data(), ']', line.size())) {
        const std::size_t end = static_cast<const char*>(close) - line.data();
        std::size_t plain = std::string_view::npos;
        if (LastLettersDiffer(line, end, LastLetters(wanted), plain)) return HeaderMatch::No;
    }
    std::size_t at = 0;  // in `wanted`
    for (std::size_t i = 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == ']') return at == wanted.size() ? HeaderMatch::Yes : HeaderMatch::No;
        if (c == '\\') {
            if (i + 1 >= line.size() || line[i + 1] != '\\') return HeaderMatch::Unsure;
            ++i;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            return HeaderMatch::Unsure;
        }
        if (at < wanted.size() && FoldAscii(c) == FoldAscii(wanted[at])) {
            ++at;
        } else if (at != wanted.size() || c != '\\') {
            return HeaderMatch::No;  // past the key, only trailing backslashes may follow
        }
    }
    return HeaderMatch::Unsure;
}

// Where a plain header's key stands against `wanted` in the order Wine saves keys: below 0
// before it, 0 the same key, above 0 after it; nothing where escapes or other letters would need
// decoding first (the order then stays unknown and nothing is skipped).
std::optional<int> KeyOrder(std::string_view line, std::string_view wanted) {
    constexpr int kEnd = -2;
    constexpr int kSeparator = -1;
    std::size_t i = 1;
    std::size_t j = 0;
    for (;;) {
        int h = 0;
        if (i >= line.size()) return std::nullopt;
        if (line[i] == ']') {
            h = kEnd;
        } else if (line[i] == '\\') {
            if (i + 1 >= line.size() || line[i + 1] != '\\') return std::nullopt;
            h = kSeparator;
            i += 2;
        } else if (static_cast<unsigned char>(line[i]) >= 0x80) {
            return std::nullopt;
        } else {
            h = static_cast<unsigned char>(UpperAscii(line[i++]));
        }
        int w = kEnd;
        if (j < wanted.size()) {
            if (static_cast<unsigned char>(wanted[j]) >= 0x80) return std::nullopt;
            w = wanted[j] == '\\' ? kSeparator : static_cast<unsigned char>(UpperAscii(wanted[j]));
            ++j;
        }
        // A name that ends sorts before a longer one; a key before its subkeys.
        if (h != w) return h < w ? -1 : 1;
        if (h == kEnd) return 0;
    }
}

bool HeaderMatches(std::string_view line, const std::string& wanted) {
    switch (CompareHeader(line, wanted)) {
        case HeaderMatch::Yes:
            return true;
        case HeaderMatch::No:
            return false;
        case HeaderMatch::Unsure:
            break;
    }
    const auto name = ParseSectionName(line);
    return name && EqualsIgnoringCase(StripTrailingBackslashes(*name), wanted);
}

}  // namespace

std::optional<RegistryValueData> FindWineRegistryValue(std::istream& in,
                                                       const std::vector<std::string>& keyPaths,
                                                       const std::string& valueName,
                                                       bool stopWhenPassed) {
    std::vector<std::string> wanted;
    for (const auto& key : keyPaths) wanted.push_back(StripTrailingBackslashes(key));
    // Per key: whether the value was seen, and what it parsed to (nothing when it could not be).
    struct Answer {
        bool seen = false;
        std::optional<RegistryValueData> value;
    };
    std::vector<Answer> found(wanted.size());
    // A key's views (Wow6432Node and the plain key) end alike: their letters are tried once.
    std::vector<std::string_view> letters;
    for (const auto& key : wanted) {
        const std::string_view last = LastLetters(key);
        if (std::find(letters.begin(), letters.end(), last) == letters.end())
            letters.push_back(last);
    }

    if (in.rdbuf() == nullptr) return std::nullopt;
    LineReader reader(in.rdbuf());
    std::string_view line;
    bool overlong = false;
    constexpr std::size_t kNoSection = ~std::size_t{0};
    std::size_t section = kNoSection;  // index into `wanted` of the section being read
    for (;;) {
        // Stopping early needs every header's place in the order; a full read needs only those
        // that may name a wanted key.
        if (section == kNoSection)
            reader.SkipToHeader([&](std::string_view header) {
                if (stopWhenPassed) return true;
                std::size_t plain = std::string_view::npos;
                return std::any_of(letters.begin(), letters.end(), [&](std::string_view last) {
                    return !LastLettersDiffer(header, header.size(), last, plain);
                });
            });
        if (!reader.ReadLine(line, overlong)) break;
        if (line.starts_with("[")) {
            section = kNoSection;
            if (overlong) continue;
            // A key may stand twice in a hand-edited file: as Wine does, the later one's values
            // win, so the whole file is read.
            bool allPassed = stopWhenPassed;
            for (std::size_t k = 0; k < wanted.size(); ++k) {
                if (HeaderMatches(line, wanted[k])) {
                    section = k;
                    allPassed = false;
                } else if (allPassed && !found[k].seen) {
                    const auto order = KeyOrder(line, wanted[k]);
                    allPassed = order && *order > 0;
                }
            }
            if (allPassed) break;
            continue;
        }
        // A link key holds no values of its own: Wine opens its target instead. Links are not
        // followed here (the game's keys never lie behind one); their target's path is not
        // taken for a value either.
        if (section != kNoSection && line.starts_with("#link")) {
            found[section] = {};
            section = kNoSection;
            continue;
        }
        if (section == kNoSection || (!line.starts_with("\"") && !line.starts_with("@"))) continue;

        std::size_t i = 1;
        std::string name;
        if (line[0] == '"') {
            auto parsed = ParseEscaped(line, i, '"');
            if (!parsed) continue;
            name = Utf16ToUtf8(*parsed);
        }
        bool broken = overlong;
        // Binary values continue over lines that end in a backslash. Past the cap the rest is
        // read and dropped: no value that long fits the reader's buffer anyway.
        std::string logical(line);
        // "=" may stand between spaces, as Wine allows them.
        const auto equals = line.find_first_not_of(" \t", i);
        const auto data = equals == std::string_view::npos || line[equals] != '='
                              ? std::string_view::npos
                              : line.find_first_not_of(" \t", equals + 1);
        bool continued = data != std::string_view::npos && line.substr(data).starts_with("hex") &&
                         line.ends_with("\\");
        if (continued) logical.pop_back();
        std::string_view next;
        while (continued && reader.ReadLine(next, overlong)) {
            continued = next.ends_with("\\");
            if (continued) next.remove_suffix(1);
            broken = broken || overlong || logical.size() + next.size() > kMaxLineBytes;
            if (!broken) logical += next;
        }
        if (!EqualsIgnoringCase(name, valueName) || data == std::string_view::npos) continue;
        found[section] = {
            true, broken ? std::nullopt : ParseData(std::string_view(logical).substr(data))};
    }
    // The first key given that holds the value answers, even when its value is unreadable.
    for (auto& answer : found) {
        if (answer.seen) return answer.value;
    }
    return std::nullopt;
}

std::vector<std::string> WineKeyViews(bool machine, const std::string& subKey) {
    const auto separator = subKey.find('\\');
    const std::string first = subKey.substr(0, separator);
    if (!machine || separator == std::string::npos || !EqualsIgnoringCase(first, "Software")) {
        return {subKey};
    }
    return {"Software\\Wow6432Node" + subKey.substr(separator), subKey};
}

}  // namespace harrowgate
