// What both registry dumpers share: a case is "ROOT|VIEW|KEY|VALUE", an answer is the status
// and, on success, the bytes in hex.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace harrowgate::wine {

inline std::vector<std::string> CaseFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1) {
        fields.push_back(line.substr(start, bar - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

// The answer of a successful query, under the reader's limit of 255 bytes.
inline std::string Answer(const std::string& bytes) {
    if (bytes.size() > 255) return "234";
    std::string hex = "0 ";
    for (unsigned char c : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", c);
        hex += digits;
    }
    return hex;
}

}  // namespace harrowgate::wine
