/*
 * Runs the game's preprocessor over class text. A Preprocessor's File strips comments and joins
 * continued lines with CleanText, then sends each line to Directive or, while the innermost open
 * condition holds, through Expand into one shared output. Directive keeps a stack of Condition
 * entries and a map of macros, and recurses into File for each #include the IncludeSource finds.
 * Expand hands each defined name to Invoke, which fills the body through Substitute and rescans it
 * while the name sits on a stack that stops it expanding inside itself. Fail keeps only the first
 * error, which ends the reading, and Result then returns no text.
 */
#include "class_preprocessor.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "name_matching.h"

namespace harrowgate {
namespace {

// Push refuses a condition beyond this many open at once, counted across the text and every file
// it includes.
constexpr std::size_t kMaxConditions = 256;
// Each macro body or argument expanded inside another adds one level; Expand fails past this.
constexpr std::size_t kMaxExpansionDepth = 64;

bool IsIdentifierStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentifierPart(char c) {
    return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// '\n' is not a blank, so a trim never crosses a line.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::size_t IdentifierEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && IsIdentifierPart(text[at])) ++at;
    return at;
}

// A string runs to its closing quote (a doubled quote closes and reopens it) or its line's end.
std::size_t StringEnd(std::string_view text, std::size_t at) {
    // Skips the opening quote. Example: in "a""b" the first string ends at index 3, just past its
    // second quote, and the third quote opens a second string, so the pair is copied as two
    // strings back to back.
    ++at;
    while (at < text.size() && text[at] != '"' && text[at] != '\n') ++at;
    // An unclosed string stops at its '\n' without taking it, leaving the line end to the caller.
    return at < text.size() && text[at] == '"' ? at + 1 : at;
}

// Continued lines joined and comments taken away, strings kept whole; a block comment leaves
// its line ends, so that directives stay on lines of their own.
std::string CleanText(std::string_view text) {
    // A UTF-8 byte order mark is dropped so that it cannot hide a directive's '#' on the first
    // line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // A backslash just before a line end removes both and joins the next line onto this one;
        // the CRLF form removes three bytes.
        if (c == '\\' && text.substr(i + 1, 1) == "\n") {
            i += 2;
        } else if (c == '\\' && text.substr(i + 1, 2) == "\r\n") {
            i += 3;
        } else if (c == '"') {
            const std::size_t end = StringEnd(text, i);
            out.append(text.substr(i, end - i));
            i = end;
        } else if (text.substr(i, 2) == "//") {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (text.substr(i, 2) == "/*") {
            // An unclosed block comment runs to the end of the text.
            const std::size_t end = text.find("*/", i + 2);
            const std::size_t stop = end == std::string_view::npos ? text.size() : end + 2;
            // The space keeps the words on either side apart, and the counted line ends keep every
            // later line where it was, so a directive after the comment still starts its own line.
            out.push_back(' ');
            out.append(std::count(text.begin() + i, text.begin() + stop, '\n'), '\n');
            i = stop;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

// An argument as a string of the class text: its quotes doubled.
void Stringize(std::string_view arg, std::string& out) {
    // Example: the argument say "hi" becomes "say ""hi""", each doubled quote reading back as one.
    out.push_back('"');
    for (const char c : arg) {
        out.push_back(c);
        if (c == '"') out.push_back('"');
    }
    out.push_back('"');
}

// One #define: `function` is set only when '(' directly followed the name, and `body` is rescanned
// on every use.
struct Macro {
    bool function = false;
    std::vector<std::string> params;
    std::string body;
};

// One open #if, #ifdef or #ifndef. `parentTaking` records whether lines were kept where it opened,
// so #else can turn `taking` on only inside a kept region; `elseSeen` makes a second #else do
// nothing.
struct Condition {
    bool parentTaking = true;
    bool taking = true;
    bool elseSeen = false;
};

class Preprocessor {
  public:
    Preprocessor(IncludeSource* includes, const PreprocessLimits& limits)
        : includes_(includes), limits_(limits) {}

    bool File(std::string_view text, const std::string& where, std::size_t depth);
    Preprocessed Result() {
        // On error the output so far is dropped, but the missing includes are still reported.
        if (!error_.empty()) return {false, {}, error_, std::move(missing_)};
        return {true, std::move(out_), {}, std::move(missing_)};
    }

  private:
    // Only the first error is kept; later failures, often caused by the first, cannot overwrite
    // it.
    bool Fail(std::string error) {
        if (error_.empty()) error_ = std::move(error);
        return false;
    }
    // Counts every macro invocation over the whole run, nested ones and those in included files
    // alike.
    bool Step() { return ++steps_ <= limits_.steps || Fail("macros that expand without end"); }
    // Measures the whole string given; when that is out_, the whole output so far.
    bool Fits(const std::string& text) {
        return text.size() <= limits_.outputBytes ||
               Fail("expands beyond " + std::to_string(limits_.outputBytes) + " bytes");
    }
    bool Taking() const { return conditions_.empty() || conditions_.back().taking; }

    bool Directive(std::string_view line, const std::string& where, std::size_t depth);
    bool Include(std::string_view rest, const std::string& where, std::size_t depth);
    void Define(std::string_view rest);
    bool Push(bool holds);
    bool Expand(std::string_view text, std::string& out, std::size_t depth);
    bool Invoke(const std::string& name, const Macro& macro, std::string_view text, std::size_t& at,
                std::string& out, std::size_t depth);
    bool Substitute(const Macro& macro, const std::vector<std::string_view>& args, std::string& out,
                    std::size_t depth);

    IncludeSource* includes_;
    PreprocessLimits limits_;
    std::unordered_map<std::string, Macro> macros_;
    // Macros whose replacement is being rescanned, innermost last; a name found here is copied as
    // it stands, so a macro that names itself stops after one round.
    std::vector<std::string> expanding_;
    std::vector<Condition> conditions_;
    std::string out_;
    std::string error_;
    // Compared exactly, so the same path written in another case is listed again.
    std::vector<std::string> missing_;
    std::size_t steps_ = 0;
    // Counts every #include reached in kept lines, whether found or missing.
    std::size_t includeCount_ = 0;
    std::size_t inputBytes_ = 0;
};

bool Preprocessor::File(std::string_view text, const std::string& where, std::size_t depth) {
    inputBytes_ += text.size();
    if (inputBytes_ > limits_.inputBytes) return Fail("includes more text than any mission holds");
    const std::string clean = CleanText(text);
    // Conditions opened by an including file lie below this mark and are left to it.
    const std::size_t outerConditions = conditions_.size();
    std::string_view rest = clean;
    while (!rest.empty() && error_.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const std::string_view trimmed = TrimBlanks(line);
        // Directives are read even in skipped lines, since #else and #endif must still be seen to
        // end the skipping.
        if (trimmed.starts_with('#')) {
            Directive(trimmed.substr(1), where, depth);
        } else if (Taking() && !trimmed.empty()) {
            // Until a macro is defined no word can expand: a long mission.sqm goes as it is.
            if (macros_.empty()) {
                out_.append(line);
            } else {
                Expand(line, out_, 0);
            }
            // Empty and skipped lines add nothing, so output lines do not line up with input
            // lines.
            out_.push_back('\n');
            // A failed check leaves its message in error_, which ends the loop.
            Fits(out_);
        }
    }
    // A file's conditions end with it, closed or not.
    conditions_.resize(std::min(conditions_.size(), outerConditions));
    return error_.empty();
}

bool Preprocessor::Directive(std::string_view line, const std::string& where, std::size_t depth) {
    line = TrimBlanks(line);
    const std::size_t nameEnd = IdentifierEnd(line, 0);
    const std::string_view name = line.substr(0, nameEnd);
    const std::string_view rest = TrimBlanks(line.substr(nameEnd));
    if (name == "ifdef" || name == "ifndef") {
        const std::string macro(rest.substr(0, IdentifierEnd(rest, 0)));
        // Only the first word is looked up; with no name the lookup is of an empty name, which
        // #define never adds, so #ifdef fails and #ifndef holds.
        return Push(macros_.contains(macro) == (name == "ifdef"));
    }
    if (name == "if") {
        std::string value;
        // Expanded only in kept lines, so skipped #if lines cost no steps; there `value` stays
        // empty and Push discards the result anyway.
        if (Taking() && !Expand(rest, value, 0)) return false;
        // Only the leading number counts, base 0: 0x10 reads as 16, 010 as 8. No operators are
        // evaluated, so 0 || 1 reads as 0, and an undefined name left as a word gives 0 as well.
        return Push(std::strtol(value.c_str(), nullptr, 0) != 0);
    }
    if (name == "else") {
        if (!conditions_.empty() && !conditions_.back().elseSeen) {
            Condition& condition = conditions_.back();
            condition.elseSeen = true;
            // Example: in a kept region an #if that failed becomes kept at #else and one that held
            // becomes skipped; in a skipped region parentTaking keeps it skipped either way.
            condition.taking = condition.parentTaking && !condition.taking;
        }
        return true;
    }
    if (name == "endif") {
        // An #endif with nothing open is ignored.
        if (!conditions_.empty()) conditions_.pop_back();
        return true;
    }
    // #include, #define, #undef and unknown directives do nothing in skipped lines.
    if (!Taking()) return true;
    if (name == "include") return Include(rest, where, depth);
    if (name == "define") Define(rest);
    if (name == "undef") macros_.erase(std::string(rest.substr(0, IdentifierEnd(rest, 0))));
    return true;
}

bool Preprocessor::Push(bool holds) {
    if (conditions_.size() == kMaxConditions) return Fail("conditions nested too deeply");
    // Example: a held #ifdef inside a skipped region pushes {false, false, false}, and its #else
    // stays skipped.
    conditions_.push_back({Taking(), Taking() && holds, false});
    return true;
}

bool Preprocessor::Include(std::string_view rest, const std::string& where, std::size_t depth) {
    // Only the "path" and <path> forms are read; anything else, or a path that never closes, is
    // passed over without an error.
    if (rest.size() < 2 || (rest[0] != '"' && rest[0] != '<')) return true;
    const std::size_t close = rest.find(rest[0] == '"' ? '"' : '>', 1);
    if (close == std::string_view::npos) return true;
    const std::string path(rest.substr(1, close - 1));
    // Counted before the lookup, so missing includes use up the limit too.
    if (++includeCount_ > limits_.includes) return Fail("more includes than any mission makes");
    IncludedFile file;
    // With no IncludeSource the default, not found, stands, and every include lands in missing_.
    if (includes_ != nullptr) file = includes_->Open(where, path);
    if (!file.found) {
        if (std::find(missing_.begin(), missing_.end(), path) == missing_.end())
            missing_.push_back(path);
        return true;
    }
    // The top text is depth 0, so with includeDepth 16 a file at depth 15 cannot include another.
    // EqualsIgnoringCase only picks the message.
    if (depth + 1 >= limits_.includeDepth) {
        return Fail(EqualsIgnoringCase(file.where, where)
                        ? file.where + " includes itself"
                        : "includes nested deeper than " + std::to_string(limits_.includeDepth) +
                              " (a file that includes itself?), at " + file.where);
    }
    // The included text goes into out_ in place of the #include line, and macros it defines stay
    // defined for the includer.
    return File(file.text, file.where, depth + 1);
}

void Preprocessor::Define(std::string_view rest) {
    const std::size_t nameEnd = IdentifierEnd(rest, 0);
    if (nameEnd == 0) return;
    Macro macro;
    std::size_t at = nameEnd;
    // Arguments only when the parenthesis follows the name without a space.
    if (at < rest.size() && rest[at] == '(') {
        macro.function = true;
        const std::size_t close = rest.find(')', at);
        // A parameter list without ')' drops the whole definition, and any earlier macro of that
        // name stays.
        if (close == std::string_view::npos) return;
        std::string_view params = rest.substr(at + 1, close - at - 1);
        // Splitting stops once only blanks remain, so (a,) gives one parameter and () none.
        while (!TrimBlanks(params).empty()) {
            const std::size_t comma = std::min(params.find(','), params.size());
            macro.params.emplace_back(TrimBlanks(params.substr(0, comma)));
            params.remove_prefix(std::min(comma + 1, params.size()));
        }
        at = close + 1;
    }
    macro.body = std::string(TrimBlanks(rest.substr(at)));
    // A later #define of the same name replaces the earlier one.
    macros_[std::string(rest.substr(0, nameEnd))] = std::move(macro);
}

bool Preprocessor::Expand(std::string_view text, std::string& out, std::size_t depth) {
    if (depth > kMaxExpansionDepth) return Fail("macros nested too deeply");
    for (std::size_t at = 0; at < text.size() && error_.empty();) {
        const char c = text[at];
        if (c == '"') {
            const std::size_t end = StringEnd(text, at);
            out.append(text.substr(at, end - at));
            at = end;
        } else if (IsIdentifierPart(c)) {
            const std::size_t end = IdentifierEnd(text, at);
            const std::string name(text.substr(at, end - at));
            const auto macro = IsIdentifierStart(c) ? macros_.find(name) : macros_.end();
            at = end;
            const bool busy =
                std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end();
            if (macro == macros_.end() || busy) {
                out += name;
            } else if (!Invoke(name, macro->second, text, at, out, depth)) {
                return false;
            }
        } else {
            out.push_back(c);
            ++at;
        }
        if (!Fits(out)) return false;
    }
    return error_.empty();
}

// True when ## follows `at`, blanks aside.
bool PastedAfter(std::string_view body, std::size_t at) {
    while (at < body.size() && IsBlank(body[at])) ++at;
    return body.substr(at, 2) == "##";
}

// The arguments of a call whose "(" is at `at`, split at top-level commas; false when the
// parenthesis does not close.
bool SplitArguments(std::string_view text, std::size_t& at, std::vector<std::string_view>& args) {
    // Only parentheses nest, so a comma inside braces or brackets still splits arguments.
    std::size_t depth = 0;
    std::size_t start = at + 1;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Commas and parentheses inside a string do not count; the -1 lets the loop's ++i land
            // just past the string.
            i = StringEnd(text, i) - 1;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (c == ')' || (c == ',' && depth == 0)) {
            args.push_back(TrimBlanks(text.substr(start, i - start)));
            start = i + 1;
            if (c == ')') {
                at = i + 1;
                return true;
            }
        }
    }
    return false;
}

bool Preprocessor::Invoke(const std::string& name, const Macro& macro, std::string_view text,
                          std::size_t& at, std::string& out, std::size_t depth) {
    // Counts a step before anything else, even for a bare function-like name.
    if (!Step()) return false;
    std::string replaced;
    if (macro.function) {
        std::size_t open = at;
        while (open < text.size() && IsBlank(text[open])) ++open;
        std::vector<std::string_view> args;
        if (open >= text.size() || text[open] != '(' || !SplitArguments(text, open, args)) {
            out += name;  // a function-like macro's name alone is left as it stands
            return true;
        }
        // `at` moves past the argument list only once the call is confirmed; otherwise the caller
        // carries on right after the name.
        at = open;
        if (!Substitute(macro, args, replaced, depth)) return false;
    } else {
        replaced = macro.body;
    }
    // The name stays on expanding_ only while its replacement is rescanned, so a later use on the
    // same line expands again.
    expanding_.push_back(name);
    const bool expanded = Expand(replaced, out, depth + 1);
    expanding_.pop_back();
    return expanded;
}

// The body with each parameter replaced: by its argument expanded, its argument as written
// beside ##, or its argument quoted after #.
bool Preprocessor::Substitute(const Macro& macro, const std::vector<std::string_view>& args,
                              std::string& out, std::size_t depth) {
    static constexpr std::string_view kNone;
    const std::string_view body = macro.body;
    // Gives a parameter's argument, kNone (empty) when the call passed too few, or null for a word
    // that is no parameter; extra arguments are never used.
    const auto argumentOf = [&](std::string_view word) -> const std::string_view* {
        for (std::size_t i = 0; i < macro.params.size(); ++i) {
            if (macro.params[i] == word) return i < args.size() ? &args[i] : &kNone;
        }
        return nullptr;
    };
    bool pasting = false;
    for (std::size_t at = 0; at < body.size() && error_.empty();) {
        const char c = body[at];
        // ## joins its two sides by dropping the blanks around it; `pasting` makes the next word
        // take its argument as written.
        if (body.substr(at, 2) == "##") {
            while (!out.empty() && IsBlank(out.back())) out.pop_back();
            at += 2;
            while (at < body.size() && IsBlank(body[at])) ++at;
            pasting = true;
            continue;
        }
        // Stringizes only when a parameter name follows, blanks allowed between; otherwise the '#'
        // is copied as an ordinary character.
        if (c == '#') {
            std::size_t word = at + 1;
            while (word < body.size() && IsBlank(body[word])) ++word;
            const std::size_t end = IdentifierEnd(body, word);
            const std::string_view* arg = argumentOf(body.substr(word, end - word));
            if (end > word && arg != nullptr) {
                Stringize(*arg, out);
                at = end;
                continue;
            }
        }
        if (c == '"') {
            const std::size_t end = StringEnd(body, at);
            out.append(body.substr(at, end - at));
            at = end;
        } else if (IsIdentifierStart(c)) {
            const std::size_t end = IdentifierEnd(body, at);
            const std::string_view word = body.substr(at, end - at);
            const std::string_view* arg = argumentOf(word);
            if (arg == nullptr) {
                out.append(word);
            } else if (pasting || PastedAfter(body, end)) {
                out.append(*arg);  // beside ##, as written
            } else if (!Expand(*arg, out, depth + 1)) {
                return false;
            }
            at = end;
        } else {
            out.push_back(c);
            ++at;
        }
        // A word, a string or a single character ends the pasting.
        pasting = false;
        if (!Fits(out)) return false;
    }
    return error_.empty();
}

}  // namespace

Preprocessed PreprocessClassText(std::string_view text, const std::string& where,
                                 IncludeSource* includes, const PreprocessLimits& limits) {
    // Without a directive no macro exists, and the readers skip comments themselves.
    if (text.find('#') == std::string_view::npos) return {true, std::string(text), {}, {}};
    // A new Preprocessor per call, so no macro, condition or count carries over between texts.
    Preprocessor preprocessor(includes, limits);
    preprocessor.File(text, where, 0);
    return preprocessor.Result();
}

}  // namespace harrowgate
