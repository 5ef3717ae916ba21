/*
 * Joins an entry's folder, own folder and name into one path, and checks by text alone that the
 * join stays below its folder.
 */
#include "batch/entry_path.h"

#include <filesystem>

#include "batch/file_system.h"
#include "io/native_path.h"

namespace lib {

std::string entryPath(const std::string& folder, const std::string& localDir, const std::string& fileName) {
  return withSlash(folder) + (localDir.empty() ? std::string() : withSlash(localDir)) + fileName;
}

bool staysInFolder(const std::string& localDir, const std::string& fileName) {
  // Below a stand-in folder, as entryPath joins the texts.
  const std::string kFolder = "folder";
  const std::filesystem::path path = nativePath(kFolder + "/" + entryPath("", localDir, fileName)).lexically_normal();
  auto part = path.begin();
  // Example: localDir "../x" normalizes to "x/a", which is not under "folder"; fileName "." leaves
  // "folder/" with an empty last part; both are refused.
  return !fileName.empty() && part != path.end() && *part == kFolder && ++part != path.end() && !part->empty();
}

}  // namespace lib
