// Case-insensitive name matching as the game's file system does it: letter case is ignored,
// and "*" and "?" patterns select files.
#pragma once

#include <string>
#include <string_view>

namespace harrowgate {

// Letter case folded as Windows compares names, on whole UTF-8 characters (Latin, Greek and
// Cyrillic letters beyond ASCII too); bytes that are no UTF-8 stay as they are.
std::string FoldCase(std::string_view text);
std::string UpperCase(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);

// "*" matches any run of characters, "?" exactly one; everything else matches itself,
// ignoring case.
bool MatchesPattern(std::string_view name, std::string_view pattern);

std::string_view TrimSpaces(std::string_view text);

// Appends one character in UTF-8.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace harrowgate
