// Turns the paths a user names into the list of files to optimize: folders
// are scanned recursively with the masks, every file is taken once however
// many paths or links lead to it, and each gets the place its result goes.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "excludes.h"
#include "job.h"
#include "masks.h"

namespace trimlet_cli {

enum class Destination { StandardOutput, Folder, InPlace };

// A path that yields no file, with the reason.
struct Problem {
  std::string path;
  std::string reason;
};

// Whether a file named on the command line looks like HTML: its name matches
// the masks, or its first bytes (after a byte order mark and blanks) are "<".
bool looksLikeHtml(const std::string& path, const Masks& masks);

class FileCollector {
 public:
  FileCollector(Masks masks, Destination destination, std::string outputDir);

  // Paths below each scanned folder to leave out.
  void setExcludes(Excludes excludes) { m_excludes = std::move(excludes); }

  // A file (taken whatever the masks say) or a folder (scanned).
  void addPath(const std::string& path);
  // One entry of a list document: its root folder, its folder below the
  // root (may be empty) and its name.
  void addListEntry(const std::string& rootDir, const std::string& localDir, const std::string& name);

  std::vector<Job>& jobs() { return m_jobs; }
  const std::vector<Problem>& problems() const { return m_problems; }
  // What the user may not have meant: a folder where no file matches the
  // masks, a named file that does not look like HTML. The run goes on.
  const std::vector<std::string>& warnings() const { return m_warnings; }

 private:
  void scanFolder(const std::string& folder, const std::string& displayFolder, const std::string& relative);
  // `localDir` and `name`: where the file's result goes below the output
  // folder.
  void addFile(const std::string& path, const std::string& displayPath, const std::string& localDir,
               const std::string& name);

  Masks m_masks;
  Excludes m_excludes;
  std::vector<std::string> m_warnings;
  // Files the current folder scan takes, and files or folders it leaves out.
  long long m_taken = 0, m_excluded = 0;
  Destination m_destination;
  std::string m_outputDir;
  std::vector<Job> m_jobs;
  std::vector<Problem> m_problems;
  std::set<std::string> m_seenFiles;
  std::set<std::string> m_seenFolders;
  std::set<std::string> m_targets;
};

}  // namespace trimlet_cli
