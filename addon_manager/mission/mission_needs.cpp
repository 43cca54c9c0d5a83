#include "mission_needs.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "class_preprocessor.h"
#include "config_patches.h"
#include "name_matching.h"
#include "official_patches.h"
#include "pbo_archive.h"

namespace harrowgate {
namespace {

constexpr std::size_t kHeadBytes = 4096;
constexpr const char* kMissionFile = "mission.sqm";

MissionAddonNames Failure(const std::string& label, const std::string& reason) {
    return {false, {}, label + ": " + reason, {}};
}

bool IsArchive(std::string_view head) {
    // Text never holds a NUL; every archive does, after its first name.
    return head.find('\0') != std::string_view::npos;
}

// The mission.sqm stored at the top level of an archive, in any letter case.
const PboEntry* TopLevelMission(const PboListing& listing) {
    for (const auto& entry : listing.entries) {
        if (EqualsIgnoringCase(entry.name, kMissionFile)) return &entry;
    }
    return nullptr;
}

// `where` names the text's file for its includes.
MissionAddonNames NamesOfText(std::string_view bytes, const std::string& label,
                              const std::string& where, ClassIncludes& includes) {
    std::string preprocessed;
    std::string_view text = bytes;
    if (!IsBinarizedClassFile(bytes)) {
        Preprocessed pre = PreprocessClassText(bytes, where, &includes);
        if (!pre.ok) return Failure(label, pre.error);
        preprocessed = std::move(pre.text);
        text = preprocessed;
    }
    ClassFileNames read = ReadMissionAddonNames(text);
    if (!read.ok) return Failure(label, read.error);
    if (read.names.empty() && !LooksLikeMissionText(text)) {
        return Failure(label, "not a mission: no class Mission, Intro, OutroWin or OutroLoose");
    }
    return {true, std::move(read.names), {}, includes.banks()};
}

MissionAddonNames NamesOf(ByteSource& source, const std::string& label, ClassIncludes& includes) {
    const FileContents head = source.Read(0, kHeadBytes);
    if (!head.ok) return Failure(label, head.error);
    if (IsArchive(head.bytes) && !IsBinarizedClassFile(head.bytes)) {
        PboListing listing = ReadPboListing(source);
        if (!listing.ok) return Failure(label, "a damaged archive: " + listing.error);
        const PboEntry* mission = TopLevelMission(listing);
        if (mission == nullptr) return Failure(label, "no mission.sqm in this archive");
        const FileContents text = ReadPboEntry(source, *mission);
        if (!text.ok) return Failure(label, "a damaged archive: " + text.error);
        const std::string where = ClassIncludes::InArchive(label, mission->name);
        const std::string inner = label + ", " + mission->name;
        includes.AddArchive(label, source, std::move(listing));
        return NamesOfText(text.bytes, inner, where, includes);
    }
    if (source.size() > kMaxPboFileBytes) return Failure(label, "too large for a mission.sqm");
    const FileContents text = source.Read(0, static_cast<std::size_t>(source.size()));
    if (!text.ok) return Failure(label, text.error);
    return NamesOfText(text.bytes, label, label, includes);
}

// `label` names the file for its includes, which `includes` looks up beside it.
bool IsMissionSource(ByteSource& source, const std::string& label, ClassIncludes& includes) {
    const FileContents head = source.Read(0, kHeadBytes);
    if (!head.ok) return false;
    // A binarized class file is read as a mission; reading it tells what it is.
    if (IsBinarizedClassFile(head.bytes)) return true;
    if (IsArchive(head.bytes)) {
        const PboListing listing = ReadPboListing(source);
        return listing.ok && TopLevelMission(listing) != nullptr;
    }
    if (source.size() > kMaxPboFileBytes) return false;
    const FileContents text = source.Read(0, static_cast<std::size_t>(source.size()));
    if (!text.ok) return false;
    // Its classes may be macros, or come from a file it includes.
    const Preprocessed pre = PreprocessClassText(text.bytes, label, &includes);
    return pre.ok && LooksLikeMissionText(pre.text);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder + "\\" + name;
}

std::string_view Stem(std::string_view fileName) {
    return fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : fileName;
}

// Sorts what is mostly sorted already, as listings are (by name, one run for each folder and
// pattern): the runs are merged, and only a range of many runs is sorted outright.
template <typename It, typename Less>
void SortRuns(It first, It last, Less less) {
    constexpr std::size_t kMostRuns = 16;
    std::vector<It> ends;
    for (It at = first; at != last;) {
        at = std::is_sorted_until(at, last, less);
        ends.push_back(at);
        if (ends.size() > kMostRuns) {
            std::sort(first, last, less);
            return;
        }
    }
    for (std::size_t run = 1; run < ends.size(); ++run) {
        std::inplace_merge(first, ends[run - 1], ends[run], less);
    }
}

bool IsConfigName(std::string_view entryName) {
    const std::string_view file = PboEntryFileName(entryName);
    return EqualsIgnoringCase(file, "config.cpp") || EqualsIgnoringCase(file, "config.bin");
}

void AddProblem(std::string& problems, const std::string& problem) {
    problems += (problems.empty() ? "" : "; ") + problem;
}

// The game loads addons from these two folders only: an archive among the missions declares
// nothing to it, even one named like a patch.
bool IsAddonFolder(std::size_t folder) {
    return !kAddonFolders[folder].holdsMissions;
}

}  // namespace

MissionAddonNames ReadMissionNeeds(FileOps& files, const std::string& missionPath,
                                   const std::string& gamePath) {
    std::string path = missionPath;
    if (files.FolderExists(missionPath)) {
        path = JoinPath(missionPath, kMissionFile);
        if (!files.StatFile(path)) return Failure(missionPath, "no mission.sqm in this folder");
    }
    std::string error;
    auto file = files.OpenFile(path, &error);
    if (!file) return Failure(path, error);
    FileSource source(std::move(file));
    ClassIncludes includes(&files, gamePath);
    return NamesOf(source, path, includes);
}

MissionAddonNames ReadMissionNeedsFrom(std::string_view bytes, const std::string& label) {
    MemorySource source(bytes);
    ClassIncludes includes(nullptr, {});
    return NamesOf(source, label, includes);
}

bool LooksLikeMission(std::string_view bytes) {
    MemorySource source(bytes);
    ClassIncludes includes(nullptr, {});
    return IsMissionSource(source, {}, includes);
}

bool IsMission(FileOps& files, const std::string& path) {
    if (files.FolderExists(path)) return files.StatFile(JoinPath(path, kMissionFile)).has_value();
    auto file = files.OpenFile(path);
    if (!file) return false;
    FileSource source(std::move(file));
    ClassIncludes includes(&files, {});
    return IsMissionSource(source, path, includes);
}

bool AddonFile::active() const {
    return EndsWithIgnoringCase(name, ".pbo");
}

std::string AddonFile::SubPath() const {
    return JoinPath(kAddonFolders[folder].subPath, name);
}

std::string AddonFile::ActiveName() const {
    if (!EndsWithIgnoringCase(name, ".pbx")) return name;
    return name.substr(0, name.size() - 1) + (name.back() == 'X' ? "O" : "o");
}

PatchIndex::PatchIndex(FileOps& files, std::string gamePath)
    : files_(files), gamePath_(std::move(gamePath)) {}

struct NamesRead {
    std::vector<std::string> names;
    std::string problem;
    bool damaged = false;
    // Other addon archives its configs included from, as (folder, file name).
    std::vector<std::pair<std::size_t, std::string>> includedFrom;
    std::optional<FileStamp> stamp;  // the archive's, as opened
    bool wantedFiles = false;        // read without the file layer, which an include needed
};

namespace {

void Append(NamesRead& read, std::vector<std::string> names) {
    if (read.names.empty()) {
        read.names = std::move(names);  // the one config most archives have
        return;
    }
    for (auto& name : names) {
        const bool known =
            std::any_of(read.names.begin(), read.names.end(),
                        [&](const std::string& n) { return EqualsIgnoringCase(n, name); });
        if (!known) read.names.push_back(std::move(name));
    }
}

// A config's names, binarized or text; text is preprocessed, its includes looked up beside it
// and in the addon archives.
// `includes` makes the lookup when a config first needs one, `where` names the config for it:
// most configs include nothing.
ClassFileNames ConfigNames(std::string_view bytes, const std::function<std::string()>& where,
                           const std::function<ClassIncludes&()>& includes) {
    // Without a directive there is nothing to preprocess: no copy is made.
    if (IsBinarizedClassFile(bytes) || bytes.find('#') == std::string_view::npos) {
        return ReadCfgPatchesNames(bytes);
    }
    // Its own copy: an include may read from the archive whose bytes `bytes` points into.
    const std::string text(bytes);
    const Preprocessed pre = PreprocessClassText(text, where(), &includes());
    if (!pre.ok) return {false, {}, pre.error};
    return ReadCfgPatchesNames(pre.text);
}

// Every config of an opened archive, in any folder of it; the configs' bytes together are
// bounded. Without `files` nothing outside the archive is looked up, and a config whose includes
// needed it ends the reading with `wantedFiles`.
// `room` is where packed configs are expanded, kept for the next.
NamesRead ReadOpenedArchiveNames(FileSource& source, const std::string& path, FileOps* files,
                                 const std::string& gamePath, std::string& room) {
    NamesRead read;
    PboListing listing = ReadPboListing(source);
    if (!listing.ok) {
        return {{}, path + ": a damaged archive: " + listing.error, true, {}, {}, false};
    }
    std::optional<ClassIncludes> lookup;
    const auto includes = [&]() -> ClassIncludes& {
        if (!lookup) lookup.emplace(files, gamePath).AddArchive(path, source, listing);
        return *lookup;
    };
    std::uint64_t total = 0;
    for (const auto& entry : listing.entries) {
        if (!IsConfigName(entry.name)) continue;
        total += std::max(entry.originalSize, entry.dataSize);
        if (total > kMaxPboFileBytes) {
            AddProblem(read.problem, path + ": configs too large to read");
            read.damaged = true;
            break;
        }
        const ByteView config = ViewPboEntry(source, entry, room);
        if (!config.ok) {
            AddProblem(read.problem, path + ": a damaged archive: " + config.error);
            read.damaged = true;
            continue;
        }
        ClassFileNames names = ConfigNames(
            config.bytes, [&] { return ClassIncludes::InArchive(path, entry.name); }, includes);
        if (lookup && lookup->wantedFiles()) {
            read.wantedFiles = true;
            return read;
        }
        if (!names.ok) {
            AddProblem(read.problem, path + ", " + entry.name + ": " + names.error);
            read.damaged = true;
        }
        Append(read, std::move(names.names));
    }
    if (lookup) {
        for (const auto& bank : lookup->banks()) {
            if (bank.found &&
                JoinPath(gamePath + kAddonFolders[bank.folder].subPath, bank.file) != path)
                read.includedFrom.emplace_back(bank.folder, bank.file);
        }
    }
    return read;
}

NamesRead ReadArchiveNames(FileOps& files, const std::string& gamePath, const std::string& path) {
    std::string error;
    auto file = files.OpenFile(path, &error);
    if (!file) return {{}, path + ": " + error, true, {}, {}, false};
    const FileStamp stamp = file->stamp();
    FileSource source(std::move(file));
    std::string room;
    NamesRead read = ReadOpenedArchiveNames(source, path, &files, gamePath, room);
    read.stamp = stamp;
    return read;
}

// Archives read while later ones are opened. The file layer stays on this thread (it keeps
// listings and folder handles); reading and parsing, most of the time, is shared with a second.
// Some files at a time are held open, far below any limit on open files; when that many wait,
// this thread reads one rather than sleep.
constexpr std::size_t kReadAheadFrom = 32;
constexpr std::size_t kOpenAhead = 64;

std::vector<std::optional<NamesRead>> ReadAhead(FileOps& files, const std::string& gamePath,
                                                const std::vector<const std::string*>& paths) {
    const std::size_t count = paths.size();
    std::vector<std::optional<NamesRead>> reads(count);
    if (count < kReadAheadFrom || std::thread::hardware_concurrency() < 2) return reads;
    struct Slot {
        std::unique_ptr<OpenedFile> file;
        std::string error;
        std::atomic<bool> opened{false};
    };
    std::vector<Slot> slots(count);
    std::atomic<std::size_t> next{0};  // the next to read, on either thread
    std::atomic<std::size_t> finished{0};
    // Each thread's room for packed configs; one too large is not kept.
    constexpr std::size_t kRoomKept = 1 << 20;
    const auto read = [&](std::size_t i, std::string& room) {
        Slot& slot = slots[i];
        slot.opened.wait(false);
        try {
            if (slot.file) {
                const FileStamp stamp = slot.file->stamp();
                FileSource source(std::move(slot.file));
                NamesRead names =
                    ReadOpenedArchiveNames(source, *paths[i], nullptr, gamePath, room);
                if (room.capacity() > kRoomKept) std::string().swap(room);
                names.stamp = stamp;
                if (!names.wantedFiles) reads[i] = std::move(names);
            } else if (!slot.error.empty()) {
                reads[i] = NamesRead{{}, *paths[i] + ": " + slot.error, true, {}, {}, false};
            }
        } catch (const std::exception&) {
            // Left to the reading on this thread, whose failures reach the caller.
        }
        finished.fetch_add(1);
    };
    const auto work = [&](std::string& room) {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) read(i, room);
    };
    std::string helperRoom;
    std::string room;
    std::thread helper;
    try {
        helper = std::thread(work, std::ref(helperRoom));
    } catch (const std::system_error&) {
        return reads;  // no second thread: each is read in turn
    }
    std::size_t opened = 0;
    const auto openTo = [&](std::size_t last) {
        for (; opened <= last && opened < count; ++opened) {
            slots[opened].file = files.OpenFile(*paths[opened], &slots[opened].error);
            slots[opened].opened.store(true);
            slots[opened].opened.notify_one();
        }
    };
    try {
        while (opened < count) {
            if (opened - finished.load() < kOpenAhead) {
                openTo(opened);
                continue;
            }
            const std::size_t i = next.fetch_add(1);
            if (i >= count) break;
            openTo(i);
            read(i, room);
        }
    } catch (...) {
        // The rest unopened, for the helper to pass over, before the failure goes on.
        for (; opened < count; ++opened) {
            slots[opened].opened.store(true);
            slots[opened].opened.notify_one();
        }
        helper.join();
        throw;
    }
    work(room);
    helper.join();
    return reads;
}

NamesRead ReadConfigNames(FileOps& files, const std::string& path, std::uint64_t size) {
    if (size > kMaxPboFileBytes) return {{}, path + ": too large to read", true, {}, {}};
    const FileContents config = files.ReadFile(path);
    if (!config.ok) return {{}, path + ": " + config.error, true, {}, {}};
    ClassIncludes lookup(&files, {});
    ClassFileNames names = ConfigNames(
        config.bytes, [&] { return path; }, [&]() -> ClassIncludes& { return lookup; });
    if (!names.ok) return {{}, path + ": " + names.error, true, {}, {}};
    return {std::move(names.names), {}, false, {}, {}};
}

}  // namespace

bool PatchIndex::Unread(const Listed& file) const {
    return !file.stamped || !kept_.contains(file.key);
}

const PatchIndex::Kept& PatchIndex::Names(Listed& file, std::optional<NamesRead>* ahead) {
    const bool archive = file.folder != kGameConfig;
    if (!Unread(file)) {
        auto& kept = kept_.at(file.key);
        kept.seen = true;
        return kept;
    }
    ++filesRead_;
    NamesRead read = ahead != nullptr && ahead->has_value() ? std::move(**ahead)
                     : archive ? ReadArchiveNames(files_, gamePath_, file.file)
                               : ReadConfigNames(files_, file.file, file.stamp.size);
    if (!file.stamped) {
        // The stamp the archive had when opened; one that would not open is looked at.
        file.stamp = read.stamp ? *read.stamp : files_.StatFile(file.file).value_or(FileStamp{});
        file.key = KeyOf(file);
        file.stamped = true;
    }
    Kept kept{std::make_shared<const std::vector<std::string>>(std::move(read.names)),
              std::move(read.problem),
              read.damaged,
              true,
              {}};
    // Their keys are taken once the whole listing's are known.
    for (const auto& [folder, name] : read.includedFrom)
        kept.included.emplace_back(FileId(folder, name), std::string());
    auto& stored = kept_.insert_or_assign(file.key, std::move(kept)).first->second;
    if (!stored.included.empty()) includers_.push_back(file.key);
    return stored;
}

std::string PatchIndex::KeyOf(const Listed& file) {
    // Without the last letter, so that a switched addon keeps what was read of it.
    std::string key;
    key.reserve(64);  // one allocation for the usual names and numbers
    if (file.folder == kGameConfig) key += "game|";
    key += file.folder == kGameConfig ? file.name : file.id;
    const auto append = [&key](auto number) {
        std::array<char, 24> digits{};
        key += '|';
        key.append(digits.data(),
                   std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr);
    };
    append(file.stamp.size);
    append(file.stamp.modified);
    return key;
}

std::string PatchIndex::FileId(std::size_t folder, const std::string& name) {
    return IdOfStem(folder, FoldCase(Stem(name)));
}

std::string PatchIndex::IdOfStem(std::size_t folder, std::string_view foldedStem) {
    std::string id = std::to_string(folder);
    id += '|';
    id += foldedStem;
    return id;
}

std::vector<PatchIndex::Found> PatchIndex::FindConfigFiles(bool stamped) {
    std::vector<Found> found;
    found.reserve(found_.size());
    for (std::size_t folder = 0; folder < kAddonFolders.size(); ++folder) {
        if (!IsAddonFolder(folder)) continue;
        const std::string path = gamePath_ + kAddonFolders[folder].subPath;
        for (const char* pattern : {"*.pbo", "*.pbx"}) {
            if (!stamped) {
                for (auto& name : files_.ListFiles(path, pattern).names) {
                    found.push_back({folder, {std::move(name), {}}, false});
                }
                continue;
            }
            for (auto& file : files_.ListStampedFiles(path, pattern).files) {
                found.push_back({folder, std::move(file)});
            }
        }
    }
    for (const char* config : kGameConfigs) {
        if (const auto stamp = files_.StatFile(gamePath_ + config)) {
            found.push_back({kGameConfig, {config, *stamp}});
        }
    }
    return found;
}

std::vector<PatchIndex::Listed> PatchIndex::ListConfigFiles(const std::vector<Found>& found) {
    // Each folder's addons by name without extension, so that the key of an addon switched
    // on or off stays; the game's configs after them.
    struct Place {
        std::size_t folder;
        std::string stem;  // folded
        std::size_t found;
    };
    std::vector<Place> order;
    order.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i].folder != kGameConfig)
            order.push_back({found[i].folder, FoldCase(Stem(found[i].file.name)), i});
    }
    SortRuns(order.begin(), order.end(), [&](const Place& a, const Place& b) {
        if (a.folder != b.folder) return a.folder < b.folder;
        const int stems = a.stem.compare(b.stem);
        return stems != 0 ? stems < 0 : found[a.found].file.name < found[b.found].file.name;
    });
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i].folder == kGameConfig) order.push_back({kGameConfig, {}, i});
    }
    std::vector<std::string> folders(kAddonFolders.size());
    for (std::size_t folder = 0; folder < kAddonFolders.size(); ++folder)
        folders[folder] = gamePath_ + kAddonFolders[folder].subPath + "\\";
    std::vector<Listed> listed;
    listed.reserve(found.size());
    for (auto& place : order) {
        const Found& file = found[place.found];
        Listed entry{file.folder,  file.file.name, {}, {}, file.file.stamp,
                     file.stamped, place.found,    {}, {}};
        if (file.folder != kGameConfig) {
            entry.id = IdOfStem(file.folder, place.stem);
            entry.stem = std::move(place.stem);
            entry.file.reserve(folders[file.folder].size() + file.file.name.size());
            entry.file += folders[file.folder];
            entry.file += file.file.name;
        } else {
            entry.file = gamePath_ + file.file.name;
        }
        if (entry.stamped) entry.key = KeyOf(entry);
        listed.push_back(std::move(entry));
    }
    return listed;
}

// Each addon's key by its FileId, made only when some file included from another archive:
// most never do.
class PatchIndex::CurrentKeys {
  public:
    explicit CurrentKeys(const std::vector<Listed>& listed) : listed_(listed) {}
    const std::string& Of(const std::string& id) {
        if (!made_) {
            for (const auto& file : listed_) {
                if (file.folder != kGameConfig) keys_.emplace(file.id, file.key);
            }
            made_ = true;
        }
        const auto found = keys_.find(id);
        return found != keys_.end() ? found->second : none_;
    }

  private:
    const std::vector<Listed>& listed_;
    std::unordered_map<std::string, std::string> keys_;
    bool made_ = false;
    const std::string none_;
};

void PatchIndex::Refresh() {
    // The first listing leaves each archive's stamp to its opening: one look at each file less.
    const bool first = !refreshed_;
    std::vector<Found> found = FindConfigFiles(!first);
    // Unchanged names, sizes and times: what was read and looked up still stands.
    if (!first && found == found_) return;
    refreshed_ = true;
    found_ = std::move(found);
    addons_.clear();
    std::vector<Listed> listed = ListConfigFiles(found_);
    // What a config included from another archive is read again when that archive changed.
    // Every file is stamped here but on the first listing, when nothing is kept.
    CurrentKeys keys(listed);
    std::erase_if(kept_, [&](const auto& entry) {
        for (const auto& [id, key] : entry.second.included) {
            if (keys.Of(id) != key) return true;
        }
        return false;
    });
    for (auto& entry : kept_) entry.second.seen = false;
    includers_.clear();
    stems_.clear();
    addons_.reserve(listed.size());
    stems_.reserve(listed.size());
    kept_.reserve(listed.size());
    gameNames_.clear();
    gameProblems_.clear();
    std::vector<std::size_t> unread;  // into `listed`
    std::vector<const std::string*> paths;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (listed[i].folder == kGameConfig || !Unread(listed[i])) continue;
        unread.push_back(i);
        paths.push_back(&listed[i].file);
    }
    std::vector<std::optional<NamesRead>> read = ReadAhead(files_, gamePath_, paths);
    std::vector<std::optional<NamesRead>*> ahead(listed.size(), nullptr);
    for (std::size_t i = 0; i < unread.size(); ++i) ahead[unread[i]] = &read[i];
    for (std::size_t i = 0; i < listed.size(); ++i) {
        Listed& file = listed[i];
        const bool game = file.folder == kGameConfig;
        const bool stamped = file.stamped;
        const Kept& kept = Names(file, ahead[i]);
        if (!stamped) {
            found_[file.found].file.stamp = file.stamp;
            found_[file.found].stamped = true;
        }
        if (!game) {
            addons_.push_back({AddonFile{file.folder, std::move(file.name)}, kept.names,
                               kept.problem, kept.damaged});
            stems_.push_back(std::move(file.stem));
            continue;
        }
        gameNames_.insert(gameNames_.end(), kept.names->begin(), kept.names->end());
        if (!kept.problem.empty()) gameProblems_.push_back(kept.problem);
    }
    if (!includers_.empty()) {
        CurrentKeys stamped(listed);  // every key is known now
        for (const auto& key : includers_) {
            for (auto& [id, stamp] : kept_.at(key).included) stamp = stamped.Of(id);
        }
    }
    std::erase_if(kept_, [](const auto& entry) { return !entry.second.seen; });
    BuildLookups();
}

void PatchIndex::BuildLookups() {
    declaring_.clear();
    namedLike_.clear();
    gameDeclares_.clear();
    // Every folded name in one block, looked up through views into it: one allocation for them
    // all, where a table of strings would make one for each longer name.
    folded_.clear();
    std::vector<std::pair<std::size_t, std::size_t>> names;  // addon, end in folded_
    std::vector<std::size_t> stemEnds;
    names.reserve(2 * addons_.size());
    stemEnds.reserve(addons_.size());
    for (std::size_t i = 0; i < addons_.size(); ++i) {
        for (const auto& name : *addons_[i].names) {
            folded_ += FoldCase(name);
            names.emplace_back(i, folded_.size());
        }
        folded_ += stems_[i];
        stemEnds.push_back(folded_.size());
    }
    declaring_.reserve(names.size());
    namedLike_.reserve(addons_.size());
    const std::string_view all(folded_);
    std::size_t from = 0;
    auto name = names.begin();
    for (std::size_t i = 0; i < addons_.size(); ++i) {
        for (; name != names.end() && name->first == i; ++name) {
            declaring_.emplace(all.substr(from, name->second - from), i);
            from = name->second;
        }
        namedLike_.emplace(all.substr(from, stemEnds[i] - from), i);
        from = stemEnds[i];
    }
    for (const auto& game : gameNames_) gameDeclares_.insert(FoldCase(game));
}

std::vector<std::string> PatchIndex::Problems(bool includeBinarized) const {
    std::vector<std::string> problems = gameProblems_;
    for (const auto& addon : addons_) {
        if (!addon.problem.empty() && (addon.damaged || includeBinarized)) {
            problems.push_back(addon.problem);
        }
    }
    return problems;
}

bool PatchIndex::GameDeclares(std::string_view patch) const {
    return gameDeclares_.contains(FoldCase(patch));
}

namespace {

std::vector<const AddonDeclarations*> ActiveFirst(
    const std::unordered_multimap<std::string_view, std::size_t>& lookup,
    const std::vector<AddonDeclarations>& addons, std::string_view patch) {
    const auto [first, last] = lookup.equal_range(FoldCase(patch));
    std::vector<std::size_t> indexes;
    for (auto it = first; it != last; ++it) indexes.push_back(it->second);
    // In the order of the listing, as a table of equal keys does not keep it.
    std::sort(indexes.begin(), indexes.end());
    std::vector<const AddonDeclarations*> found;
    found.reserve(indexes.size());
    for (const std::size_t i : indexes) found.push_back(&addons[i]);
    std::stable_partition(found.begin(), found.end(),
                          [](const AddonDeclarations* addon) { return addon->file.active(); });
    return found;
}

}  // namespace

std::vector<const AddonDeclarations*> PatchIndex::Declaring(std::string_view patch) const {
    return ActiveFirst(declaring_, addons_, patch);
}

std::vector<const AddonDeclarations*> PatchIndex::NamedLike(std::string_view patch) const {
    return ActiveFirst(namedLike_, addons_, patch);
}

bool MissionNeeds::AnyMissing() const {
    return std::any_of(needs.begin(), needs.end(),
                       [](const NeededAddon& need) { return need.state == NeedState::Missing; });
}

namespace {

NeededAddon Answer(const PatchIndex& index, const std::string& name) {
    NeededAddon need;
    need.name = name;
    if (index.GameDeclares(name)) {
        need.state = NeedState::Game;
        return need;
    }
    auto providers = index.Declaring(name);
    if (providers.empty() && GameProvidesPatch(name)) {
        need.state = NeedState::Game;
        need.byGameList = true;
        return need;
    }
    if (providers.empty() && !(providers = index.NamedLike(name)).empty()) need.byFileName = true;
    if (providers.empty()) return need;
    need.provider = providers.front()->file;
    // An official archive switched on is the game's own; one switched off must still be on.
    const bool official = IsOfficialAddon(need.provider->name);
    need.state = !need.provider->active() ? NeedState::Inactive
                 : official               ? NeedState::Game
                                          : NeedState::Active;
    return need;
}

void AddBanks(MissionNeeds& report, const std::vector<BankUse>& banks) {
    for (const auto& bank : banks) {
        NeededAddon need;
        need.included = true;
        if (!bank.found) {
            need.name = bank.name;
            report.needs.push_back(std::move(need));
            continue;
        }
        const AddonFile file{bank.folder, bank.file};
        bool named = false;
        for (auto& other : report.needs) {
            if (other.provider != file) continue;
            other.included = true;
            named = true;
        }
        if (named) continue;
        need.name = std::string(Stem(bank.file));
        need.provider = file;
        need.state = !file.active()               ? NeedState::Inactive
                     : IsOfficialAddon(file.name) ? NeedState::Game
                                                  : NeedState::Active;
        report.needs.push_back(std::move(need));
    }
}

}  // namespace

MissionNeeds CheckMissionNeeds(PatchIndex& index, const std::vector<std::string>& names,
                               const std::vector<BankUse>& banks) {
    index.Refresh();
    MissionNeeds report;
    for (const auto& name : names) report.needs.push_back(Answer(index, name));
    AddBanks(report, banks);
    report.problems = index.Problems(false);
    return report;
}

const char* NeedStateName(NeedState state) {
    switch (state) {
        case NeedState::Active:
            return "active";
        case NeedState::Inactive:
            return "inactive";
        case NeedState::Game:
            return "game";
        case NeedState::Missing:
            break;
    }
    return "missing";
}

std::string NeedLine(const NeededAddon& need) {
    std::string line = need.name + "\t" + (need.provider ? need.provider->SubPath() : "-") + "\t" +
                       NeedStateName(need.state);
    if (need.byFileName) line += "\t(by file name)";
    if (need.byGameList) line += "\t(by the game's list)";
    if (need.included) line += "\t(included)";
    return line;
}

std::vector<std::string> TemplateNamesFor(const MissionNeeds& report, std::size_t folder) {
    std::vector<std::string> names;
    for (const auto& need : report.needs) {
        if (!need.provider || need.provider->folder != folder) continue;
        std::string name = need.provider->ActiveName();
        const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
            return EqualsIgnoringCase(n, name);
        });
        if (!known) names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string> MissingNames(const MissionNeeds& report) {
    std::vector<std::string> names;
    for (const auto& need : report.needs) {
        if (need.state == NeedState::Missing) names.push_back(need.name);
    }
    return names;
}

SwitchOnOutcome SwitchOnNeededAddons(FileOps& files, const std::string& gamePath,
                                     const MissionNeeds& report) {
    SwitchOnOutcome outcome;
    for (const auto& need : report.needs) {
        if (!need.provider || need.provider->active()) continue;
        const AddonFile& file = *need.provider;
        const auto done = [&](const AddonFile& other) { return other == file; };
        if (std::any_of(outcome.switchedOn.begin(), outcome.switchedOn.end(), done)) continue;
        const std::string folder = gamePath + kAddonFolders[file.folder].subPath;
        const FileResult renamed =
            files.Rename(JoinPath(folder, file.name), JoinPath(folder, file.ActiveName()));
        if (renamed.ok) {
            outcome.switchedOn.push_back(file);
        } else {
            const std::string failure = file.SubPath() + ": " + renamed.error;
            if (std::find(outcome.failed.begin(), outcome.failed.end(), failure) ==
                outcome.failed.end()) {
                outcome.failed.push_back(failure);
            }
        }
    }
    return outcome;
}

}  // namespace harrowgate
