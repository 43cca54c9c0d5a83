#include <string>
#include <string_view>
#include <unordered_set>

#include "class_preprocessor.h"
#include "config_patches.h"
#include "fuzz_targets.h"
#include "lzss.h"
#include "mission_needs.h"
#include "name_matching.h"
#include "pbo_archive.h"
#include "rap_reader.h"

namespace harrowgate::fuzz {
namespace {

// A name comes from the text it was read from: a word as it stands, a string with its doubled
// quotes made single.
bool TakenFrom(const std::string& name, std::string_view text) {
    if (text.find(name) != std::string_view::npos) return true;
    std::string quoted;
    for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text.find(quoted) != std::string_view::npos;
}

void CheckNames(const std::vector<std::string>& names, std::string_view text) {
    std::unordered_set<std::string> seen;
    for (const auto& name : names) {
        Check(!name.empty(), "every name has a letter");
        Check(name.find('\n') == std::string::npos, "no name holds a line end");
        Check(TakenFrom(name, text), "every name is a part of the text");
        Check(seen.insert(FoldCase(name)).second, "each name once, in any letter case");
    }
}

void CheckClassText(std::string_view text) {
    const ClassFileNames patches = ReadCfgPatchesNames(text);
    Check(patches.ok || (!patches.error.empty() && patches.names.empty()), "an error says why");
    CheckNames(patches.names, text);
    const ClassFileNames mission = ReadMissionAddonNames(text);
    Check(mission.ok || (!mission.error.empty() && mission.names.empty()), "an error says why");
    CheckNames(mission.names, text);
}

std::size_t CountClasses(const ClassBody& body) {
    std::size_t count = 1;
    for (const auto& inner : body.classes) count += CountClasses(inner);
    return count;
}

// Binarized: every string and class the tree holds was in the bytes, so it is no larger than
// they are, and every name read is one of its strings.
void CheckRap(std::string_view input) {
    const RapTree tree = ReadRap(input);
    Check(tree.ok != !tree.error.empty(), "a tree fails exactly when it says why");
    if (!tree.ok) return;
    Check(CountClasses(tree.root) <= input.size(), "no more classes than bytes");
    for (const auto& name : CfgPatchesNamesOf(tree.root).names) {
        Check(input.find(name) != std::string_view::npos, "every patch name is in the bytes");
    }
}

// Includes that answer with the text itself or with another of the input's lines, so that
// includes loop and nest; macros that grow the text as the input tells.
class InputIncludes final : public IncludeSource {
  public:
    explicit InputIncludes(std::string_view input) : input_(input) {}
    IncludedFile Open(const std::string&, const std::string& path) override {
        if (path.empty() || path[0] == 'x') return {};
        const std::size_t at = static_cast<unsigned char>(path[0]) % (input_.size() + 1);
        return {true, std::string(input_.substr(at)), path};
    }

  private:
    std::string_view input_;
};

void CheckPreprocessor(std::string_view input) {
    PreprocessLimits limits;
    limits.outputBytes = 1u << 16;
    limits.steps = 20000;
    InputIncludes includes(input);
    const Preprocessed pre = PreprocessClassText(input, "fuzz.sqm", &includes, limits);
    Check(pre.ok != !pre.error.empty(), "preprocessing fails exactly when it says why");
    if (!pre.ok) return;
    Check(pre.text.size() <= limits.outputBytes + input.size() + 1,
          "the text grows no further than its limit");
    if (input.find('#') == std::string_view::npos) {
        Check(pre.text == input, "text without a directive stands as it is");
    }
    const ClassFileNames names = ReadMissionAddonNames(pre.text);
    Check(names.ok || names.names.empty(), "an error gives no names");
}

void CheckArchive(std::string_view input) {
    MemorySource source(input);
    const PboListing listing = ReadPboListing(source);
    Check(listing.ok != !listing.error.empty(), "a listing fails exactly when it says why");
    Check(listing.entries.size() <= kMaxPboEntries, "the entry limit holds");
    for (const auto& entry : listing.entries) {
        Check(!entry.name.empty() && entry.name.size() <= kMaxPboNameLength, "names are bounded");
        Check(entry.offset + entry.dataSize <= input.size(), "every file lies in the archive");
        const FileContents read = ReadPboEntry(source, entry);
        if (!read.ok) {
            Check(!read.error.empty() && read.bytes.empty(),
                  "a failed read says why, gives nothing");
            continue;
        }
        const std::uint64_t stated = entry.Compressed() ? entry.originalSize : entry.dataSize;
        Check(read.bytes.size() == stated ||
                  (entry.Ambiguous() && read.bytes.size() == entry.dataSize),
              "a file is exactly its stated size, or its data's when its fields disagree");
        Check(read.bytes.size() <= kMaxPboFileBytes, "a file is within the size limit");
        Check(read.bytes.size() <= MaxLzssExpansion(entry.dataSize) || !entry.Compressed(),
              "no more is expanded than the data can hold");
        CheckClassText(read.bytes);
    }
}

}  // namespace

int MissionInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckArchive(input);
    CheckClassText(input);
    CheckRap(input);
    CheckPreprocessor(input);

    const MissionAddonNames needs = ReadMissionNeedsFrom(input, "fuzz.pbo");
    if (needs.ok) {
        std::unordered_set<std::string> seen;
        for (const auto& name : needs.names) {
            Check(!name.empty() && seen.insert(FoldCase(name)).second, "needs are unique names");
        }
    } else {
        Check(needs.error.starts_with("fuzz.pbo") && needs.names.empty(),
              "an error names the file");
    }
    if (needs.ok) Check(LooksLikeMission(input), "what reads as a mission looks like one");

    // The expander alone, for a size the first two bytes state.
    if (size >= 2) {
        const std::size_t stated = data[0] | (std::size_t{data[1]} << 8);
        const Expanded expanded = ExpandLzss(input.substr(2), stated);
        Check(expanded.ok ? expanded.bytes.size() == stated : expanded.bytes.empty(),
              "the expander writes exactly the stated size or nothing");
    }
    return 0;
}

}  // namespace harrowgate::fuzz
