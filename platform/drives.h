// The drives a user picks folders from: drive letters where the system has them; elsewhere the
// root, the Wine prefix's drive letters and the mounted volumes a user would pick (home,
// removable media). One backend per system.
#pragma once

#include <string>
#include <vector>

#include "file_ops.h"

namespace harrowgate {

struct Drive {
    std::string label;    // as the selector shows it: "c: [SYSTEM]", "c: (Wine)"
    std::string root;     // with a trailing separator: "C:\", "/home/ann/"
    std::string toolTip;  // where it is on this system, for a Wine drive; else empty
    bool operator==(const Drive&) const = default;
};

// `location` names where the Wine prefix came from, for its drives' labels.
std::vector<Drive> SystemDrives(FileOps& files, const std::string& location = "Wine");

}  // namespace harrowgate
