#include "config_patches.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_set>

#include "name_matching.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace harrowgate {
namespace {

enum class TokenKind : unsigned char { End, Word, String, Punct };

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool EqualsFoldingAscii(const char* text, std::string_view word) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (FoldAscii(text[i]) != FoldAscii(word[i])) return false;
    }
    return true;
}

// The game's keywords and class names compare with ASCII letters folded and nothing else.
bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && EqualsFoldingAscii(a.data(), b);
}

// A view into the text being read: words and strings are many, and most are never kept. Small
// enough to travel in two registers; a text's length is bounded far below 4 GB (see Lexer).
class Token {
  public:
    Token() = default;
    Token(TokenKind kind, std::string_view text, bool doubledQuotes = false)
        : data_(text.data()),
          size_(static_cast<std::uint32_t>(text.size())),
          kind_(kind),
          doubledQuotes_(doubledQuotes) {}

    TokenKind kind() const { return kind_; }
    std::string_view text() const { return {data_, size_}; }

    std::string Value() const {
        if (!doubledQuotes_) return std::string(text());
        std::string value;
        for (std::size_t i = 0; i < size_; ++i) {
            value.push_back(data_[i]);
            if (data_[i] == '"') ++i;
        }
        return value;
    }
    bool Is(char punct) const {
        return kind_ == TokenKind::Punct && size_ == 1 && data_[0] == punct;
    }
    bool IsWord(std::string_view word) const {
        return kind_ == TokenKind::Word && SameWord(text(), word);
    }

  private:
    const char* data_ = nullptr;
    std::uint32_t size_ = 0;
    TokenKind kind_ = TokenKind::End;
    bool doubledQuotes_ = false;  // a string whose "" stand for "
};

// What each byte is to the lexer, looked up once per byte: configs are read by the thousand.
enum CharClass : unsigned char { kOther = 0, kSpace = 1, kPunct = 2, kQuote = 4, kSlash = 8 };

constexpr std::array<unsigned char, 256> kCharClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (const char c : {' ', '\t', '\r', '\n', '\f', '\v'})
        classes[static_cast<unsigned char>(c)] = kSpace;
    for (const char c : {'{', '}', '[', ']', '=', ';', ':', ','})
        classes[static_cast<unsigned char>(c)] = kPunct;
    classes['"'] = kQuote;
    classes['/'] = kSlash;
    return classes;
}();

unsigned char ClassOf(char c) {
    return kCharClasses[static_cast<unsigned char>(c)];
}

bool IsPunct(char c) {
    return ClassOf(c) == kPunct;
}

// Splits class text into words, strings and punctuation, skipping what the game's preprocessor
// would take away: comments and lines that start with "#".
class Lexer {
  public:
    // A byte order mark, as some editors write one, would stick to the first word.
    // Texts are files of at most 64 MB and what their preprocessing may grow to; the cut at
    // 4 GB only keeps a token's length in 32 bits.
    explicit Lexer(std::string_view text)
        : text_(text.substr(0, std::numeric_limits<std::uint32_t>::max())),
          pos_(text.starts_with("\xEF\xBB\xBF") ? 3 : 0) {}

    const Token& Peek() {
        if (!hasPeeked_) {
            peeked_ = Scan();
            hasPeeked_ = true;
        }
        return peeked_;
    }
    // Straight from the scan unless peeked: a round through `peeked_` stalls on its copy.
    Token Next() {
        if (!hasPeeked_) return Scan();
        hasPeeked_ = false;
        return peeked_;
    }

  private:
    Token Scan() {
        SkipIgnored();
        if (pos_ >= text_.size()) return {};
        lineStart_ = false;
        const char c = text_[pos_];
        if (c == '"') return String();
        if (IsPunct(c)) return {TokenKind::Punct, text_.substr(pos_++, 1)};
        const std::size_t start = pos_;
        while (pos_ < text_.size()) {
            const unsigned char kind = ClassOf(text_[pos_]);
            if (kind != kOther && (kind != kSlash || CommentAt(pos_))) break;
            ++pos_;
        }
        return {TokenKind::Word, text_.substr(start, pos_ - start)};
    }

    // A doubled quote stands for one; a string ends at its line's end if its quote is missing, so
    // that one stray quote does not swallow the rest of the file.
    Token String() {
        bool doubled = false;
        const std::size_t start = ++pos_;
        while (pos_ < text_.size() && text_[pos_] != '\n') {
            if (text_[pos_] == '"') {
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    doubled = true;
                    pos_ += 2;
                    continue;
                }
                return {TokenKind::String, text_.substr(start, pos_++ - start), doubled};
            }
            ++pos_;
        }
        return {TokenKind::String, text_.substr(start, pos_ - start), doubled};
    }

    bool CommentAt(std::size_t at) const {
        return text_[at] == '/' && at + 1 < text_.size() &&
               (text_[at + 1] == '/' || text_[at + 1] == '*');
    }

    void SkipIgnored() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                lineStart_ = true;
                ++pos_;
            } else if (ClassOf(c) == kSpace) {
                ++pos_;
            } else if (c == '#' && lineStart_) {
                SkipDirective();
            } else if (CommentAt(pos_) && text_[pos_ + 1] == '/') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else if (CommentAt(pos_)) {
                const std::size_t end = text_.find("*/", pos_ + 2);
                pos_ = end == std::string_view::npos ? text_.size() : end + 2;
            } else {
                return;
            }
        }
    }

    // To the end of the line, and on over lines that end in a backslash.
    void SkipDirective() {
        while (pos_ < text_.size() && text_[pos_] != '\n') {
            if (text_[pos_] == '\\' && pos_ + 1 < text_.size() &&
                (text_[pos_ + 1] == '\n' ||
                 (text_[pos_ + 1] == '\r' && pos_ + 2 < text_.size() && text_[pos_ + 2] == '\n'))) {
                pos_ += text_[pos_ + 1] == '\r' ? 3 : 2;
                continue;
            }
            ++pos_;
        }
    }

    std::string_view text_;
    std::size_t pos_;
    bool lineStart_ = true;
    // Not an optional: GCC takes a read of one for a read of an unset one.
    Token peeked_;
    bool hasPeeked_ = false;
};

struct Frame {
    std::string_view className;  // empty for an array's braces; a view into the text walked
};

// Walks the text's classes and braces, calling `onClass` for each class body opened (with the
// frames around it) and `onWord` for each other word, which may take tokens from the lexer.
// `onClose` is given the text after each closing brace and ends the walk by returning false.
// Fails on unbalanced braces, a class header that does not end, or nesting beyond the limit.
template <typename OnClass, typename OnWord, typename OnClose>
std::string WalkClasses(std::string_view text, OnClass onClass, OnWord onWord, OnClose onClose) {
    Lexer lexer(text);
    std::vector<Frame> frames;
    frames.reserve(8);  // deeper is rare
    for (Token token = lexer.Next(); token.kind() != TokenKind::End; token = lexer.Next()) {
        if (token.IsWord("class")) {
            const Token name = lexer.Next();
            if (name.kind() != TokenKind::Word) return "a class without a name";
            Token after = lexer.Next();
            if (after.Is(':')) {
                if (lexer.Next().kind() != TokenKind::Word)
                    return "class " + name.Value() + ": no base";
                after = lexer.Next();
            }
            if (after.Is(';')) continue;  // a declaration only
            if (!after.Is('{')) return "class " + name.Value() + " has no body";
            if (frames.size() == kMaxClassDepth) return "classes nested too deeply";
            frames.push_back({name.text()});
            onClass(frames);
        } else if (token.Is('{')) {
            if (frames.size() == kMaxClassDepth) return "classes nested too deeply";
            frames.push_back({});
        } else if (token.Is('}')) {
            if (frames.empty()) return "a closing brace without its class";
            const auto after = static_cast<std::size_t>(token.text().data() - text.data()) + 1;
            if (!onClose(frames, text.substr(after))) return {};
            frames.pop_back();
        } else if (token.kind() == TokenKind::Word) {
            onWord(frames, token, lexer);
        }
    }
    if (!frames.empty()) {
        const std::string open(frames.front().className);
        return open.empty() ? "the text ends inside braces" : "the text ends inside class " + open;
    }
    return {};
}

// A binarized file's tree, or why it cannot be read.
ClassFileNames FromRap(std::string_view bytes, ClassFileNames (*namesOf)(const ClassBody&),
                       bool (*keepTop)(std::string_view)) {
    // Patch names and mission lists lie in the file's top-level classes and just below.
    const RapTree tree = ReadRap(bytes, 1, keepTop);
    if (!tree.ok) return {false, {}, tree.error};
    return namesOf(tree.root);
}

constexpr std::array<const char*, 4> kMissionClasses{"Mission", "Intro", "OutroWin", "OutroLoose"};

bool IsMissionClass(std::string_view name) {
    for (const char* mission : kMissionClasses) {
        if (SameWord(name, mission)) return true;
    }
    return false;
}

// Runs over the rest of every config read, so it looks at sixteen places at once where it can:
// those whose first and last letters match, either case (a byte with 0x20 set), are compared.
bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    if (word.empty()) return true;
    if (text.size() < word.size()) return false;
    const std::size_t last = word.size() - 1;
    const std::size_t places = text.size() - last;  // where the word could start
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i first = _mm_set1_epi8(static_cast<char>(word.front() | 0x20));
    const __m128i end = _mm_set1_epi8(static_cast<char>(word.back() | 0x20));
    for (; at + 16 <= places; at += 16) {
        const __m128i starts = _mm_or_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at)), caseBit);
        const __m128i ends = _mm_or_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + last)), caseBit);
        auto candidates = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, end))));
        for (; candidates != 0; candidates &= candidates - 1) {
            if (EqualsFoldingAscii(text.data() + at + std::countr_zero(candidates), word))
                return true;
        }
    }
#endif
    for (; at < places; ++at) {
        if (EqualsFoldingAscii(text.data() + at, word)) return true;
    }
    return false;
}

bool IsPatchesClass(std::string_view name) {
    return SameWord(name, "CfgPatches");
}

class UniqueNames {
  public:
    // A binarized file may hold any byte; a line end would split a name in a report or template.
    void Add(std::string name) {
        if (name.empty() || name.find_first_of("\r\n") != std::string::npos) return;
        // Most files declare a handful: a look along them costs less than a set.
        if (names_.size() < kLookAlong) {
            for (const auto& known : names_) {
                if (EqualsIgnoringCase(known, name)) return;
            }
            if (names_.empty()) names_.reserve(4);
            names_.push_back(std::move(name));
            if (names_.size() == kLookAlong) {
                for (const auto& known : names_) seen_.insert(FoldCase(known));
            }
            return;
        }
        if (seen_.insert(FoldCase(name)).second) names_.push_back(std::move(name));
    }
    std::vector<std::string> Take() { return std::move(names_); }

  private:
    static constexpr std::size_t kLookAlong = 16;
    std::unordered_set<std::string> seen_;
    std::vector<std::string> names_;
};

// The words and strings of an array whose "{" was just read, to its matching "}".
std::string ReadArray(Lexer& lexer, UniqueNames& names) {
    std::size_t depth = 1;
    for (;;) {
        Token token = lexer.Next();
        if (token.kind() == TokenKind::End) return "the text ends inside an addon list";
        if (token.Is('{')) {
            if (++depth > kMaxClassDepth) return "an addon list nested too deeply";
        } else if (token.Is('}')) {
            if (--depth == 0) return {};
        } else if (token.kind() == TokenKind::String || token.kind() == TokenKind::Word) {
            names.Add(token.Value());
        }
    }
}

}  // namespace

ClassFileNames CfgPatchesNamesOf(const ClassBody& root) {
    UniqueNames names;
    for (const auto& top : root.classes) {
        if (!SameWord(top.name, "CfgPatches")) continue;
        for (const auto& patch : top.classes) names.Add(patch.name);
    }
    return {true, names.Take(), {}};
}

ClassFileNames MissionAddonNamesOf(const ClassBody& root) {
    UniqueNames names;
    for (const auto& top : root.classes) {
        if (!IsMissionClass(top.name)) continue;
        for (const auto& [name, value] : top.values) {
            if (!SameWord(name, "addOns") && !SameWord(name, "addOnsAuto")) continue;
            for (auto& text : StringsOf(value)) names.Add(std::move(text));
        }
    }
    return {true, names.Take(), {}};
}

ClassFileNames ReadCfgPatchesNames(std::string_view text) {
    if (IsBinarizedClassFile(text)) return FromRap(text, CfgPatchesNamesOf, IsPatchesClass);
    UniqueNames names;
    bool complete = false;
    const auto inPatches = [](const std::vector<Frame>& frames) {
        return SameWord(frames[0].className, "CfgPatches");
    };
    const std::string error = WalkClasses(
        text,
        [&](const std::vector<Frame>& frames) {
            if (frames.size() == 2 && inPatches(frames))
                names.Add(std::string(frames[1].className));
        },
        [](const std::vector<Frame>&, const Token&, Lexer&) {},
        [&](const std::vector<Frame>& frames, std::string_view rest) {
            if (frames.size() != 1 || !inPatches(frames)) return true;
            complete = true;
            // What follows is other classes (vehicles, weapons…), unless CfgPatches comes again.
            return ContainsIgnoringCase(rest, "CfgPatches");
        });
    if (!error.empty() && !complete) return {false, {}, error};
    return {true, names.Take(), {}};
}

ClassFileNames ReadMissionAddonNames(std::string_view text) {
    if (IsBinarizedClassFile(text)) return FromRap(text, MissionAddonNamesOf, IsMissionClass);
    UniqueNames names;
    std::string arrayError;
    const std::string error = WalkClasses(
        text, [](const std::vector<Frame>&) {},
        [&](const std::vector<Frame>& frames, const Token& word, Lexer& lexer) {
            if (frames.size() != 1 || !IsMissionClass(frames[0].className) || !arrayError.empty() ||
                !(word.IsWord("addOns") || word.IsWord("addOnsAuto"))) {
                return;
            }
            for (const char punct : {'[', ']', '='}) {
                if (!lexer.Peek().Is(punct)) return;
                lexer.Next();
            }
            if (!lexer.Peek().Is('{')) return;
            lexer.Next();
            arrayError = ReadArray(lexer, names);
        },
        [](const std::vector<Frame>&, std::string_view) { return true; });
    if (!arrayError.empty()) return {false, {}, arrayError};
    if (!error.empty()) return {false, {}, error};
    return {true, names.Take(), {}};
}

bool LooksLikeMissionText(std::string_view text) {
    if (IsBinarizedClassFile(text)) {
        const RapTree tree = ReadRap(text, 1, IsMissionClass);
        return std::any_of(tree.root.classes.begin(), tree.root.classes.end(),
                           [](const ClassBody& top) { return IsMissionClass(top.name); });
    }
    Lexer lexer(text);
    std::size_t depth = 0;
    for (Token token = lexer.Next(); token.kind() != TokenKind::End; token = lexer.Next()) {
        if (token.Is('{')) {
            ++depth;
        } else if (token.Is('}')) {
            if (depth > 0) --depth;
        } else if (depth == 0 && token.IsWord("class")) {
            const Token name = lexer.Next();
            if (name.kind() != TokenKind::Word || !IsMissionClass(name.text())) continue;
            if (lexer.Peek().Is(':')) {
                lexer.Next();
                if (lexer.Peek().kind() == TokenKind::Word) lexer.Next();
            }
            if (lexer.Peek().Is('{')) return true;
        }
    }
    return false;
}

}  // namespace harrowgate
