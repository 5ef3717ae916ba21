// Where an entry of a file list lives: a folder, the entry's own folder below
// it, and its name.
#pragma once

#include <string>

#include "trimlet_export.h"

namespace lib {

// folder + localDir + fileName, each folder text ending in a separator (an
// empty localDir adds nothing). The same rule names the file an entry is
// read from (folder: its root) and the file its result becomes (folder: the
// destination), so that a result keeps the entry's place below the folder.
TRIMLET_API std::string entryPath(const std::string& folder, const std::string& localDir, const std::string& fileName);

// The reason given for an entry refused by staysInFolder, before the path.
inline constexpr const char* kLeavesFolderMessage = "The result would leave the destination folder : ";

// Whether entryPath(folder, localDir, fileName) names a file below the
// folder: no ".." takes it out, and it is not the folder itself.
TRIMLET_API bool staysInFolder(const std::string& localDir, const std::string& fileName);

}  // namespace lib
