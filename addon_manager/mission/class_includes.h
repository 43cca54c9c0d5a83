// Finds the files class text includes, as the game does: beside the including file, in its
// archive or folder, else in an addon archive (a bank) that the path's first part names by its
// file name or by its "prefix" property. A switched-off archive answers too; which archives
// answered is kept, since the game needs them switched on.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "class_preprocessor.h"
#include "file_ops.h"
#include "pbo_archive.h"

namespace harrowgate {

struct BankUse {
    std::string name;        // the path's first part as the include writes it, or a lone name
    bool found = false;      // false: no archive answers to that name, or no file has it
    std::size_t folder = 0;  // index into kAddonFolders, when found
    std::string file;        // as on disk, .pbo or .pbx
};

class ClassIncludes final : public IncludeSource {
  public:
    // `gamePath` empty: no bank is looked up.
    ClassIncludes(FileOps* files, std::string gamePath)
        : files_(files), gamePath_(std::move(gamePath)) {}

    // An archive whose files include one another, read already; `source` outlives this.
    void AddArchive(const std::string& path, ByteSource& source, PboListing listing);
    // How `where` names a file `entry` of the archive `path`.
    static std::string InArchive(const std::string& path, const std::string& entry);

    IncludedFile Open(const std::string& from, const std::string& path) override;

    const std::vector<BankUse>& banks() const { return banks_; }
    // Without a file layer: whether an include had to be looked for beyond the archives added,
    // so that what was read misses it.
    bool wantedFiles() const { return wantedFiles_; }

  private:
    struct Archive {
        std::unique_ptr<ByteSource> owned;
        ByteSource* source = nullptr;
        PboListing listing;
    };
    struct Bank {
        std::size_t folder = 0;
        std::string file;
        std::string path;                   // below the game's folder
        std::optional<std::string> prefix;  // folded, read when first needed
    };

    Archive* ArchiveAt(const std::string& path);
    IncludedFile FromArchive(const std::string& path, const std::string& entry);
    IncludedFile FromBank(const std::string& path);
    std::optional<Bank> BankNamed(const std::string& stem);
    void ListBanks();
    void Use(const std::string& name, const Bank* bank);

    FileOps* files_;
    std::string gamePath_;
    std::map<std::string, Archive> archives_;
    std::vector<Bank> bankFiles_;
    bool banksListed_ = false;
    std::vector<BankUse> banks_;
    bool wantedFiles_ = false;
};

}  // namespace harrowgate
