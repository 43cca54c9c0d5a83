// Case-insensitive name matching as the game's file system does it: letter case is ignored,
// and "*" and "?" patterns select files.
#pragma once

#include <string>
#include <string_view>

namespace harrowgate {

// ASCII letters only: the game's names are ASCII, and folding other bytes would split UTF-8.
std::string FoldCase(std::string_view text);
std::string UpperCase(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);

// "*" matches any run of characters, "?" exactly one; everything else matches itself,
// ignoring case.
bool MatchesPattern(std::string_view name, std::string_view pattern);

std::string_view TrimSpaces(std::string_view text);

}  // namespace harrowgate
