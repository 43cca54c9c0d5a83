// Addon templates: text files naming the addons a game or mission needs. Saving lists the active
// non-official addons; loading switches every non-official addon off and the named ones on, and
// reports those it could not find.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "addon_catalogue.h"

namespace harrowgate {

enum class TemplateMode { Plain, Forced, Invalid };

// ".TXT" loads in plain mode, ".TXTF" in forced mode (any letter case); anything else is refused.
TemplateMode TemplateModeFor(const std::string& fileName);
// The name a template is saved under: ".TXT" appended unless it already ends so.
std::string TemplateSaveName(const std::string& chosen);

// One name per line, CR LF, official addons left out, then an empty line.
std::string WriteAddonTemplate(const std::vector<std::string>& activeNames);
// The names of a template, line by line up to the first blank line. Lines may end in CR LF, LF
// or CR.
std::vector<std::string> ParseAddonTemplate(std::string_view bytes);
// Splits one line: a space ends a name only right after a three-letter extension, so names may
// hold spaces ("my addon.pbo other.pbo" is one name).
std::vector<std::string> TemplateLineNames(std::string_view line);

// False for a name that could reach outside the managed folder or is no file name at all:
// templates are passed between players.
bool IsSafeAddonName(const std::string& name);

// True when `path` names a file that can be read.
bool FileExists(FileOps& files, const std::string& path);

// Called after each addon switched, so that a window can keep itself painted through a long
// load.
using KeepAlive = std::function<void()>;

// Switches off every non-official addon of `activeNames`.
void DeactivateAllAddons(AddonCatalogue& catalogue, const std::vector<std::string>& activeNames,
                         const KeepAlive& keepAlive = {});

// Switches on the template's addons in the managed folder and returns the missing list: CR LF
// before each name that could not be switched on, as the template wrote it.
std::string ActivateTemplateAddons(AddonCatalogue& catalogue, const std::vector<std::string>& names,
                                   TemplateMode mode, const KeepAlive& keepAlive = {});

}  // namespace harrowgate
