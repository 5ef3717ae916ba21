// Turns the paths a user names into the list of files to optimize: folders
// are scanned recursively with the masks, every file is taken once however
// many paths or links lead to it, and each gets the place its result goes.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "job.h"
#include "masks.h"

namespace trimlet_cli {

enum class Destination { StandardOutput, Folder, InPlace };

// A path that yields no file, with the reason.
struct Problem {
  std::string path;
  std::string reason;
};

class FileCollector {
 public:
  FileCollector(Masks masks, Destination destination, std::string outputDir);

  // A file (taken whatever the masks say) or a folder (scanned).
  void addPath(const std::string& path);
  // One entry of a list document: its root folder, its folder below the
  // root (may be empty) and its name.
  void addListEntry(const std::string& rootDir, const std::string& localDir, const std::string& name);

  std::vector<Job>& jobs() { return m_jobs; }
  const std::vector<Problem>& problems() const { return m_problems; }

 private:
  void scanFolder(const std::string& folder, const std::string& displayFolder, const std::string& relative);
  // `localDir` and `name`: where the file's result goes below the output
  // folder.
  void addFile(const std::string& path, const std::string& displayPath, const std::string& localDir,
               const std::string& name);

  Masks m_masks;
  Destination m_destination;
  std::string m_outputDir;
  std::vector<Job> m_jobs;
  std::vector<Problem> m_problems;
  std::set<std::string> m_seenFiles;
  std::set<std::string> m_seenFolders;
  std::set<std::string> m_targets;
};

}  // namespace trimlet_cli
