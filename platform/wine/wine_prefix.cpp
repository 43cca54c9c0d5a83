/*
 * Keeps the process-wide choice of Wine prefix and the report of where one was sought, each in a
 * function-local static created on first use. WinePrefixPath and WinePrefixLabel answer from a
 * choice made by UseWinePrefix when there is one, else from a non-empty WINEPREFIX, else from the
 * home folder's .wine. The report is built by the stored function only on the first
 * PrefixSearchReport call and then kept, and setting a new function clears it.
 */
#include "wine_prefix.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace harrowgate {
namespace {

struct Choice {
    std::string path;
    std::string label;
};

std::optional<Choice>& Chosen() {
    static std::optional<Choice> chosen;
    return chosen;
}

struct Report {
    std::function<std::vector<std::string>()> make;
    std::optional<std::vector<std::string>> made;
};

Report& TheReport() {
    static Report report;
    return report;
}

const char* EnvironmentPrefix() {
    const char* prefix = std::getenv("WINEPREFIX");
    // An empty WINEPREFIX counts as unset, so it falls through to ~/.wine and the label "Wine".
    return (prefix != nullptr && *prefix != '\0') ? prefix : nullptr;
}

}  // namespace

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/";
}

std::string WinePrefixPath() {
    if (Chosen()) return Chosen()->path;
    if (const char* prefix = EnvironmentPrefix()) return prefix;
    return HomeFolder() + "/.wine";
}

std::string WinePrefixLabel() {
    if (Chosen()) return Chosen()->label;
    return EnvironmentPrefix() != nullptr ? "WINEPREFIX" : "Wine";
}

void UseWinePrefix(std::string path, std::string label) {
    Chosen() = Choice{std::move(path), std::move(label)};
}

void SetPrefixSearchReport(std::function<std::vector<std::string>()> looked) {
    TheReport() = Report{std::move(looked), std::nullopt};
}

const std::vector<std::string>& PrefixSearchReport() {
    Report& report = TheReport();
    if (!report.made) report.made = report.make ? report.make() : std::vector<std::string>();
    return *report.made;
}

}  // namespace harrowgate
