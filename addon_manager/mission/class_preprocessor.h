// The preprocessor the game runs over class text (mission.sqm, description.ext, config.cpp)
// before reading it: #include, #define with and without arguments (#, ##), #undef, #ifdef,
// #ifndef, #if, #else, #endif, comments and continued lines. Bounded for hostile text: how deep
// includes go, how many there are, how far macros expand and how much text they make.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace harrowgate {

struct IncludedFile {
    bool found = false;
    std::string text;
    std::string where;  // names the file: its own includes are looked up beside it
};

// Where included files come from: beside the including file, in an addon archive and so on.
class IncludeSource {
  public:
    virtual ~IncludeSource() = default;
    // `path` as written between the quotes of an #include in the file `from` names.
    virtual IncludedFile Open(const std::string& from, const std::string& path) = 0;
};

struct PreprocessLimits {
    std::size_t includeDepth = 16;
    std::size_t includes = 1000;
    std::size_t inputBytes = 64u << 20;  // the text and every file it includes, together
    std::size_t outputBytes = 16u << 20;
    std::size_t steps = 2000000;  // macros expanded
};

struct Preprocessed {
    bool ok = true;
    std::string text;
    std::string error;
    std::vector<std::string> missingIncludes;  // as written, each once
};

// `where` names the text's own file for the includes it makes; `includes` may be null, when
// every include is missing.
Preprocessed PreprocessClassText(std::string_view text, const std::string& where,
                                 IncludeSource* includes, const PreprocessLimits& limits = {});

}  // namespace harrowgate
