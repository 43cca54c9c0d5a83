/*
 * Flattens the text into its quoted tokens, skipping braces, whitespace and // comments outside
 * quotes, then returns each nonempty token that directly follows a token equal to the key.
 */
#include "steam_vdf.h"

#include "name_matching.h"

namespace harrowgate {

std::vector<std::string> VdfValues(const std::string& text, const std::string& key) {
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (text[i] == '"') {
            std::string token;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // A backslash keeps the next byte as it is, so \" gives a quote and \n gives the
                // letter n.
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                token.push_back(text[i]);
            }
            ++i;
            tokens.push_back(std::move(token));
        } else {
            ++i;
        }
    }
    std::vector<std::string> values;
    // Nesting is ignored: tokens "path" "path" "x" give both "path" and "x".
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if (EqualsIgnoringCase(tokens[k], key) && !tokens[k + 1].empty()) {
            values.push_back(tokens[k + 1]);
        }
    }
    return values;
}

}  // namespace harrowgate
