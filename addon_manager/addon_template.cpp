/*
 * Turns a list of addon names into template text and back, and applies a parsed template to the
 * catalogue. A load first runs DeactivateAllAddons, then ActivateTemplateAddons, which checks each
 * name with IsSafeAddonName before any rename and collects the names it could not switch on.
 */
#include "addon_template.h"

#include <algorithm>
#include <cstdlib>

#include "name_matching.h"

namespace harrowgate {

TemplateMode TemplateModeFor(const std::string& fileName) {
    if (EndsWithIgnoringCase(fileName, ".TXT")) return TemplateMode::Plain;
    if (EndsWithIgnoringCase(fileName, ".TXTF")) return TemplateMode::Forced;
    return TemplateMode::Invalid;
}

std::string TemplateSaveName(const std::string& chosen) {
    return EndsWithIgnoringCase(chosen, ".TXT") ? chosen : chosen + ".TXT";
}

std::string WriteAddonTemplate(const std::vector<std::string>& activeNames) {
    std::string text;
    for (const auto& name : activeNames) {
        if (!IsOfficialAddon(name)) text += name + "\r\n";
    }
    return text + "\r\n";
}

std::vector<std::string> TemplateLineNames(std::string_view line) {
    std::vector<std::string> names;
    std::size_t pos = 1;  // 1-based, as the rule was first written
    // pos 0 marks the end of the line; otherwise pos is the 1-based start of the next name.
    while (pos != 0) {
        const std::size_t found = line.find(' ', pos - 1);
        const std::size_t space = found == std::string_view::npos ? 0 : found + 1;
        // The character three before the space; position 0 does not exist and is no ".".
        const std::size_t dot = space > 4 ? space - 4 : 4 - space;
        std::string_view name;
        // For "a.pbo b c.pbo", the first space (1-based 6) has '.' at 2, so "a.pbo" is taken. The
        // next space (8) has 'b' at 4, so the rest, "b c.pbo", becomes one name.
        if (space != 0 && dot >= 1 && dot <= line.size() && line[dot - 1] == '.') {
            name = line.substr(pos - 1, space - pos);
            pos = space + 1;
        } else {
            name = line.substr(std::min(pos - 1, line.size()));
            pos = 0;
        }
        name = TrimSpaces(name);
        if (!name.empty()) names.emplace_back(name);
    }
    return names;
}

std::vector<std::string> ParseAddonTemplate(std::string_view bytes) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = TrimSpaces(bytes.substr(start, end - start));
        // A blank line ends the template, and lines after it are ignored; WriteAddonTemplate ends
        // its text with one.
        if (line.empty()) break;
        for (auto& name : TemplateLineNames(line)) names.push_back(std::move(name));
        // CR LF is skipped as one line ending, a lone CR or LF as one.
        start = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    return names;
}

bool IsSafeAddonName(const std::string& name) {
    // Refuses empty, "." and "..", control characters and any separator or reserved character, so
    // a name stays a single file inside the managed folder.
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 ||
               std::string_view("\\/:<>\"|?*").find(c) != std::string_view::npos;
    });
}

bool FileExists(FileOps& files, const std::string& path) {
    return files.FileExists(path);
}

void DeactivateAllAddons(AddonCatalogue& catalogue, const std::vector<std::string>& activeNames,
                         const KeepAlive& keepAlive) {
    for (const auto& name : activeNames) {
        if (!IsOfficialAddon(name)) catalogue.SetAddonState(0, name);
        // Called for every name, official ones included.
        if (keepAlive) keepAlive();
    }
}

std::string ActivateTemplateAddons(AddonCatalogue& catalogue, const std::vector<std::string>& names,
                                   TemplateMode mode, const KeepAlive& keepAlive) {
    std::string missing;
    for (const auto& name : names) {
        if (keepAlive) keepAlive();
        bool located = false;
        if (IsSafeAddonName(name)) {
            if (FileExists(catalogue.files(), catalogue.ManagedFolder() + "\\" + name)) {
                // In plain mode, a name already present counts as located without a rename. In
                // forced mode, only a successful SetAddonState counts.
                located = mode == TemplateMode::Plain || catalogue.SetAddonState(1, name);
            } else {
                // Absent under its own name, the switched-off spelling is tried: "A.pbo" is looked
                // for as "A.pbx" and renamed back to "A.pbo".
                located = catalogue.SetAddonState(1, name.substr(0, name.size() - 1) + "x");
            }
        }
        // Refused names also land here, as the template wrote them.
        if (!located) missing += "\r\n" + name;
    }
    return missing;
}

}  // namespace harrowgate
