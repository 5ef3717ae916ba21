#include "batch/entry_path.h"

#include "batch/file_system.h"

namespace lib {

std::string entryPath(const std::string& folder, const std::string& localDir, const std::string& fileName) {
  return withSlash(folder) + (localDir.empty() ? std::string() : withSlash(localDir)) + fileName;
}

}  // namespace lib
