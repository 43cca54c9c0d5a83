/*
 * Finds the Wine prefix that holds the game. A prefix from the command line, else from WINEPREFIX,
 * is taken as given; otherwise Run walks the places launchers keep prefixes and passes each to
 * Consider, which asks Disqualified to read its system.reg for the game's registry value. Choose
 * takes the qualifying prefix whose system.reg was written last and lists the rest as others; if
 * none qualifies, the prefixes lacking the value are tried again with each later edition's mark.
 * Every place looked at leaves a report line, and unexpected failures are also kept as problems.
 */
#include "prefix_search.h"

#include <sys/stat.h>
#include <yaml.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "game_location.h"
#include "name_matching.h"
#include "steam_vdf.h"
#include "wine_registry_file.h"

namespace harrowgate {
namespace {

namespace fs = std::filesystem;

// Caps a Steam library list at 1 MiB (1 << 20 bytes); a longer file is read only up to that size.
constexpr std::size_t kMaxConfigBytes = 1 << 20;
// Compared by content in Consider: this reason alone marks a prefix for the later-edition retry.
constexpr const char* kNotRegistered = "the game is not registered in it";

// The value of `key` in a mapping node; null when the node is no mapping or has no such key.
yaml_node_t* MappingValue(yaml_document_t& document, yaml_node_t* node, std::string_view key) {
    // Keys are compared as scalars and the first match wins; a null node passes through, so a
    // missing "game" also gives null for "prefix".
    if (node == nullptr || node->type != YAML_MAPPING_NODE) return nullptr;
    for (auto* pair = node->data.mapping.pairs.start; pair < node->data.mapping.pairs.top; ++pair) {
        const yaml_node_t* name = yaml_document_get_node(&document, pair->key);
        if (name != nullptr && name->type == YAML_SCALAR_NODE &&
            std::string_view(reinterpret_cast<const char*>(name->data.scalar.value),
                             name->data.scalar.length) == key) {
            return yaml_document_get_node(&document, pair->value);
        }
    }
    return nullptr;
}

struct LutrisGame {
    std::optional<std::string> prefix;  // game: prefix:, when it is there
    std::string error;                  // why the file cannot be read
};

// A Lutris game's settings (YAML, written by Lutris) and the Wine prefix they name. Read with
// libyaml: a C++ YAML library cost three quarters of a megabyte at every start, and this is
// the only YAML either program reads.
LutrisGame ReadLutrisGame(const fs::path& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return {std::nullopt, std::strerror(errno)};
    LutrisGame game;
    yaml_parser_t parser;
    yaml_parser_initialize(&parser);
    yaml_parser_set_input_file(&parser, in);
    yaml_document_t document;
    // Only the first YAML document is loaded; a parse failure reports the parser's problem with a
    // line counted from 1.
    if (yaml_parser_load(&parser, &document) == 0) {
        game.error = std::string(parser.problem != nullptr ? parser.problem : "not YAML") +
                     " at line " + std::to_string(parser.problem_mark.line + 1);
    } else {
        yaml_node_t* root = yaml_document_get_root_node(&document);
        const yaml_node_t* prefix =
            MappingValue(document, MappingValue(document, root, "game"), "prefix");
        // A prefix that is a list or a mapping is ignored, leaving no prefix rather than an error.
        if (prefix != nullptr && prefix->type == YAML_SCALAR_NODE) {
            game.prefix.emplace(reinterpret_cast<const char*>(prefix->data.scalar.value),
                                prefix->data.scalar.length);
        }
        yaml_document_delete(&document);
    }
    yaml_parser_delete(&parser);
    std::fclose(in);
    return game;
}

// Holds the input by reference, so it must not outlive it; both free functions below use it as a
// temporary.
class Search {
  public:
    explicit Search(const PrefixSearchInput& input) : input_(input) {}

    std::optional<PrefixPlace> Given() const {
        // The command line wins over WINEPREFIX; only ~ is expanded, and nothing is read from
        // disk.
        if (input_.commandLine)
            return PrefixPlace{Expanded(*input_.commandLine).string(), "--prefix"};
        if (input_.winePrefix)
            return PrefixPlace{Expanded(*input_.winePrefix).string(), "WINEPREFIX"};
        return std::nullopt;
    }

    PrefixSearchResult Run() {
        // The order of the calls settles ties: Choose keeps the first of equal times, so a Lutris
        // prefix beats one under Games, and so on down.
        if (const auto given = Given()) return Only(*given);
        Lutris();
        Folders(Home("Games"), "Games");
        Folders(Home(".local/share/bottles/bottles"), "Bottles");
        Folders(Home(".var/app/com.usebottles.bottles/data/bottles/bottles"), "Bottles");
        Folders(Home("Games/Heroic/Prefixes"), "Heroic");
        Folders(Home("Games/Heroic/Prefixes/default"), "Heroic");
        Folders(Home(".PlayOnLinux/wineprefix"), "PlayOnLinux");
        Folders(Home(".cxoffice"), "CrossOver");
        Steam();
        Consider(Home(".wine"), "Wine");
        Choose();
        if (!result_.chosen) LaterMarks();
        return std::move(result_);
    }

  private:
    // A qualifying prefix with its system.reg's modification time.
    struct Qualified {
        PrefixPlace place;
        std::timespec written;
    };

    fs::path Home(const char* below) const { return fs::path(input_.home) / below; }

    // Paths as the player knows them, with ~ for the home folder.
    std::string Shown(const fs::path& path) const {
        // With home /home/a, /home/a/Games/x shows as ~/Games/x; /home/ab and the home folder
        // itself stay as they are.
        const std::string text = path.string();
        const std::string home = fs::path(input_.home).string();
        if (!home.empty() && text.starts_with(home + "/")) return "~" + text.substr(home.size());
        return text;
    }

    fs::path Expanded(const std::string& path) const {
        // Only "~" and "~/..." are expanded; "~user" is kept as written.
        if (path == "~") return input_.home;
        if (path.starts_with("~/")) return fs::path(input_.home) / path.substr(2);
        return path;
    }

    void Looked(const fs::path& path, const std::string& label, const std::string& why) {
        result_.looked.push_back(Shown(path) + " (" + label + "): " + why);
    }

    // Recorded twice: among the problems shown to the player and in the report of places looked
    // at.
    void Problem(const std::string& what) {
        result_.problems.push_back(what);
        result_.looked.push_back(what);
    }

    // Why `prefix` does not qualify, or nothing when it does; sets `written`.
    std::optional<std::string> Disqualified(const fs::path& prefix, const std::string& label,
                                            std::timespec& written) {
        // kGameKey without its final character, with the value MAIN.
        const std::string key = kGameKey;
        return Disqualified(prefix, label, {key.substr(0, key.size() - 1), "MAIN"}, written);
    }

    std::optional<std::string> Disqualified(const fs::path& prefix, const std::string& label,
                                            const RegistryMark& mark, std::timespec& written) {
        struct stat info {};
        if (::stat(prefix.c_str(), &info) != 0) {
            if (errno == ENOENT) return "not there";
            Problem(Shown(prefix) + " (" + label + ") cannot be read (" + std::strerror(errno) +
                    "); skipped");
            // An empty reason means skip without a report line: either the problem is already
            // recorded or the place was read before.
            return std::string();
        }
        if (!S_ISDIR(info.st_mode)) return "not a folder";
        // A place reached twice (through a link, or listed by two launchers) is read once.
        if (!seen_.insert({info.st_dev, info.st_ino}).second) return std::string();
        const fs::path registry = prefix / "system.reg";
        if (::stat(registry.c_str(), &info) != 0) {
            if (errno == ENOENT) return "no system.reg: not a Wine prefix";
            Problem(Shown(registry) + " cannot be read (" + std::strerror(errno) + "); skipped");
            return std::string();
        }
        if (!S_ISREG(info.st_mode)) {
            Problem(Shown(registry) + " is not a file; skipped");
            return std::string();
        }
        std::ifstream in(registry, std::ios::binary);
        if (!in) {
            Problem(Shown(registry) + " cannot be read; skipped");
            return std::string();
        }
        const auto value =
            FindWineRegistryValue(in, WineKeyViews(true, mark.key), mark.value, true);
        // A read cut short (bad stream) is not taken as absence of the value.
        if (in.bad()) {
            Problem(Shown(registry) + " could not be read to its end; skipped");
            return std::string();
        }
        if (!value) return kNotRegistered;
        // The same test the programs make: a text that fits the reader and is not empty.
        if (value->bytes.size() > 255 || value->bytes.size() < 2) {
            // A 1-byte or a 256-byte value lands here; 2 through 255 bytes pass.
            return "the game's folder is registered empty or too long";
        }
        // info now holds system.reg's stat, so written is the registry's time, not the folder's.
        written = info.st_mtim;
        return std::nullopt;
    }

    void Consider(const fs::path& prefix, const std::string& label) {
        std::timespec written{};
        const auto why = Disqualified(prefix, label, written);
        if (!why) {
            qualified_.push_back({{prefix.string(), label}, written});
        } else if (!why->empty()) {
            Looked(prefix, label, *why);
            // Kept for LaterMarks, which retries only these prefixes.
            if (*why == kNotRegistered) unregistered_.push_back({prefix.string(), label});
        }
    }

    // Only when no prefix registers the retail game: the later editions' own records, each mark
    // over every prefix before the next, so that an earlier edition wins as it does on Windows.
    void LaterMarks() {
        for (const auto& mark : input_.laterMarks) {
            // Cleared so every unregistered prefix can be read again for this mark; the first pass
            // marked them all seen.
            seen_.clear();
            for (const auto& place : unregistered_) {
                std::timespec written{};
                if (!Disqualified(place.path, place.label, mark, written)) {
                    qualified_.push_back({place, written});
                }
            }
            // qualified_ is empty on entry, so only this mark's matches compete; the first mark
            // that yields a prefix ends the search.
            Choose();
            if (result_.chosen) {
                result_.looked.push_back(Shown(result_.chosen->path) + " (" +
                                         result_.chosen->label + "): holds " + mark.key + "\\" +
                                         mark.value);
                return;
            }
        }
    }

    // Each folder below `parent` is a candidate.
    void Folders(const fs::path& parent, const std::string& launcher) {
        std::error_code error;
        std::vector<fs::path> folders;
        // Any error ends the listing; a missing parent counts as "nothing there", other errors as
        // a problem.
        for (fs::directory_iterator it(parent, error), end; !error && it != end;
             it.increment(error)) {
            folders.push_back(it->path());
        }
        if (error && error != std::errc::no_such_file_or_directory) {
            Problem(Shown(parent) + " (" + launcher + ") cannot be read (" + error.message() +
                    "); skipped");
            return;
        }
        if (folders.empty()) {
            Looked(parent, launcher, "nothing there");
            return;
        }
        // Sorted so the report and the tie order do not depend on the directory's own order.
        std::sort(folders.begin(), folders.end());
        for (const auto& folder : folders) {
            Consider(folder, launcher + ": " + folder.filename().string());
        }
    }

    // Lutris names a game's file by its slug and the time it was added: ofp-1700000000.yml.
    static std::string Slug(const fs::path& config) {
        // ofp-1700000000.yml has stem ofp-1700000000 with its dash at 3, and 14 - 3 = 11 > 8 with
        // only digits after it, so the slug is ofp; ofp-2 keeps its tail, since at least eight
        // digits must follow the dash.
        std::string name = config.stem().string();
        const auto dash = name.find_last_of('-');
        if (dash != std::string::npos && name.size() - dash > 8 &&
            name.find_first_not_of("0123456789", dash + 1) == std::string::npos) {
            name.resize(dash);
        }
        return name;
    }

    void Lutris() {
        for (const char* below : {".config/lutris/games", ".local/share/lutris/games"}) {
            std::error_code error;
            std::vector<fs::path> games;
            // A missing or unreadable folder yields no games and is reported as "no games there";
            // only .yml files count.
            for (fs::directory_iterator it(Home(below), error), end; !error && it != end;
                 it.increment(error)) {
                if (it->path().extension() == ".yml") games.push_back(it->path());
            }
            if (games.empty()) Looked(Home(below), "Lutris", "no games there");
            std::sort(games.begin(), games.end());
            for (const auto& game : games) {
                const LutrisGame read = ReadLutrisGame(game);
                if (!read.error.empty()) {
                    Problem(Shown(game) + " (Lutris) cannot be read (" + read.error + "); skipped");
                } else if (read.prefix) {
                    Consider(Expanded(*read.prefix), "Lutris: " + Slug(game));
                }
            }
        }
    }

    void Steam() {
        // Libraries are remembered by device and inode across all three installs, so one reached
        // by two paths is searched once.
        std::set<std::pair<dev_t, ino_t>> libraries;
        for (const char* below :
             {".steam/steam/steamapps", ".local/share/Steam/steamapps",
              ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps"}) {
            const fs::path steamapps = Home(below);
            // Each install's own folder is a library even without libraryfolders.vdf.
            std::vector<fs::path> found = {steamapps.parent_path()};
            const fs::path vdf = steamapps / "libraryfolders.vdf";
            struct stat info {};
            if (::stat(vdf.c_str(), &info) == 0) {
                std::ifstream in(vdf, std::ios::binary);
                // If the read comes up short, the whole install is skipped, its own library
                // included.
                std::string text(std::min<std::size_t>(info.st_size, kMaxConfigBytes), '\0');
                if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
                    Problem(Shown(vdf) + " (Steam) cannot be read; skipped");
                    continue;
                }
                for (const auto& path : SteamLibraryPaths(text)) found.push_back(Expanded(path));
            }
            for (const auto& library : found) {
                if (::stat(library.c_str(), &info) != 0) {
                    // A missing default library is only reported as looked at; a missing library
                    // named in the list is a problem.
                    if (library == steamapps.parent_path()) {
                        Looked(library, "Steam", "not there");
                    } else {
                        Problem("the Steam library " + Shown(library) + " named in " + Shown(vdf) +
                                " is not there; skipped");
                    }
                    continue;
                }
                if (!libraries.insert({info.st_dev, info.st_ino}).second) continue;
                Proton(library / "steamapps" / "compatdata");
            }
        }
    }

    // Proton keeps a prefix per game: compatdata/<app id>/pfx.
    void Proton(const fs::path& compatdata) {
        std::error_code error;
        std::vector<fs::path> games;
        for (fs::directory_iterator it(compatdata, error), end; !error && it != end;
             it.increment(error)) {
            games.push_back(it->path());
        }
        // A missing or unreadable compatdata gives the same report line as an empty one.
        if (games.empty()) Looked(compatdata, "Steam", "no Proton prefixes there");
        std::sort(games.begin(), games.end());
        // Each app id's pfx folder is the candidate, labelled with that id.
        for (const auto& game : games) Consider(game / "pfx", "Steam: " + game.filename().string());
    }

    // The newest registry wins: the installation the player used last.
    void Choose() {
        if (qualified_.empty()) return;
        // Compared by seconds, then nanoseconds; max_element returns the first of equal maxima.
        const auto newest = std::max_element(
            qualified_.begin(), qualified_.end(), [](const Qualified& a, const Qualified& b) {
                return std::pair(a.written.tv_sec, a.written.tv_nsec) <
                       std::pair(b.written.tv_sec, b.written.tv_nsec);
            });
        result_.chosen = newest->place;
        for (const auto& other : qualified_) {
            // Every other qualifying place is listed as others, in the order considered.
            if (&other != &*newest) result_.others.push_back(other.place);
        }
    }

    // A prefix named by the player is used whatever it holds; why it may not do is kept.
    PrefixSearchResult Only(const PrefixPlace& given) {
        std::timespec written{};
        const fs::path prefix = given.path;
        // The check runs only to report why the prefix may not do; its result never changes the
        // choice.
        if (const auto why = Disqualified(prefix, given.label, written); why && !why->empty()) {
            Looked(prefix, given.label, *why);
        }
        result_.chosen = given;
        return std::move(result_);
    }

    // Borrowed from the caller for the search's lifetime.
    const PrefixSearchInput& input_;
    PrefixSearchResult result_;
    // Reset for each later mark in LaterMarks.
    std::set<std::pair<dev_t, ino_t>> seen_;
    std::vector<Qualified> qualified_;
    std::vector<PrefixPlace> unregistered_;
};

}  // namespace

PrefixSearchResult SearchGamePrefix(const PrefixSearchInput& input) {
    // A fresh Search per call, so no state carries over between runs.
    return Search(input).Run();
}

std::optional<PrefixPlace> GivenPrefix(const PrefixSearchInput& input) {
    // Reads nothing from disk: only the two given settings are looked at.
    return Search(input).Given();
}

std::vector<std::string> SteamLibraryPaths(const std::string& vdf) {
    // Every value stored under a "path" key in libraryfolders.vdf text, as VdfValues finds them.
    return VdfValues(vdf, "path");
}

}  // namespace harrowgate
