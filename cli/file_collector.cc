/*
 * Builds the job list for a command-line run from the paths a user names and from list entries,
 * collecting problems and warnings instead of stopping. addPath sends a folder to scanFolder,
 * which walks it recursively with the masks and excludes, and sends a single file straight to
 * addFile; addListEntry also ends in addFile. Shared sets keyed by device and inode keep each
 * folder scanned once and each file-and-target pair taken once, and a set of target paths stops
 * two files from writing one result. The destination given to the constructor decides each job's
 * step: standard output, in place, or a copy below the output folder.
 */
#include "file_collector.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "batch/entry_path.h"
#include "batch/file_system.h"
#include "batch/replacement_file.h"
#include "io/lib_exception.h"
#include "io/native_path.h"

namespace trimlet_cli {

namespace fs = std::filesystem;

namespace {

// What a path leads to, links followed: one key per file on the system.
std::string identity(const std::string& path, const lib::FileStatus& status) {
#if defined(_WIN32)
  // The volume and the file's index on it, as the system gives them.
  (void)status;
  // When no stamp can be read, the path text itself is the key, so two names of that file are then
  // not recognized as one.
  const std::optional<lib::FileStamp> stamp = lib::FileStamp::of(path);
  if (!stamp) return path;
  return std::to_string(stamp->device) + ":" + std::to_string(stamp->inode);
#else
  (void)path;
  // Device and inode of the stat already made, joined as "device:inode"; the path is not needed.
  return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
#endif
}

// Avoids a doubled separator: "site/" and "a.html" give "site/a.html", and an empty folder gives
// just the name.
std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (lib::isPathSeparator(folder.back())) return folder + name;
  return folder + lib::kPathSeparator + name;
}

}  // namespace

bool looksLikeHtml(const std::string& path, const Masks& masks) {
  // A matching name decides without opening the file.
  if (masks.matches(lib::pathText(lib::nativePath(path).filename()))) return true;
  // Only the first 512 bytes are read; a file that cannot be opened reads as empty and so does not
  // look like HTML.
  std::ifstream in(lib::nativePath(path), std::ios::binary);
  char head[512];
  in.read(head, sizeof head);
  std::string_view start(head, static_cast<std::size_t>(in.gcount()));
  // A UTF-8 byte order mark is skipped before the blanks are.
  if (start.substr(0, 3) == "\xEF\xBB\xBF") start.remove_prefix(3);
  const std::size_t first = start.find_first_not_of(" \t\r\n\f");
  return first != std::string_view::npos && start[first] == '<';
}

FileCollector::FileCollector(Masks masks, Destination destination, std::string outputDir)
    : m_masks(std::move(masks)), m_destination(destination), m_outputDir(std::move(outputDir)) {
  // A destination below a scanned folder is not scanned: its files are
  // results, and would be results of results on the next run.
  lib::FileStatus status;
  // Keyed by identity, so the output folder is recognized however a scan reaches it; it is seeded
  // only when the folder already exists.
  if (m_destination == Destination::Folder && lib::statPath(m_outputDir, status) && S_ISDIR(status.st_mode)) {
    m_seenFolders.insert(identity(m_outputDir, status));
  }
}

void FileCollector::addPath(const std::string& path) {
  lib::FileStatus status;
  if (!lib::statPath(path, status)) {
    // errno is the one statPath left; a missing path gets a short message, anything else the
    // system's text.
    m_problems.push_back({path, errno == ENOENT ? "no such file or folder" : std::strerror(errno)});
    return;
  }
  if (S_ISDIR(status.st_mode)) {
    // Reset for each named folder, so the warnings below speak of that folder alone.
    m_taken = m_excluded = 0;
    scanFolder(path, path, "");
    // Nothing taken and nothing excluded means no file matched the masks at all; something
    // excluded but nothing taken means --exclude removed every match.
    if (m_taken == 0 && m_excluded == 0) {
      m_warnings.push_back("no file in " + path + " matches the masks (--mask)");
    } else if (m_taken == 0) {
      m_warnings.push_back("no file in " + path + " is left to optimize after --exclude");
    }
  } else if (S_ISREG(status.st_mode)) {
    // A named file is taken even when it fails this check; the warning only tells the user.
    if (!looksLikeHtml(path, m_masks)) {
      m_warnings.push_back(path + " does not look like HTML (its name does not match the masks and it does not " +
                           "begin with \"<\"); optimizing it anyway");
    }
    // With an empty folder part, its result goes directly below the output folder under its own
    // name.
    addFile(path, path, "", lib::pathText(lib::nativePath(path).filename()));
  } else {
    m_problems.push_back({path, "not a regular file or folder"});
  }
}

void FileCollector::addListEntry(const std::string& rootDir, const std::string& localDir, const std::string& name) {
  const std::string path = lib::entryPath(rootDir, localDir, name);
  // With an output folder, an entry whose folder or name would lead outside it is refused, and the
  // message names where its result would have gone.
  if (m_destination == Destination::Folder && !lib::staysInFolder(localDir, name)) {
    m_problems.push_back(
        {path, lib::kLeavesFolderMessage + ("\"" + lib::entryPath(m_outputDir, localDir, name) + "\"")});
    return;
  }
  addFile(path, path, localDir, name);
}

void FileCollector::scanFolder(const std::string& folder, const std::string& displayFolder,
                               const std::string& relative) {
  lib::FileStatus status;
  // A folder that cannot be examined is skipped without a problem; only addPath reports unreadable
  // named paths.
  if (!lib::statPath(folder, status)) return;
  // A folder reached twice (through a link, or a link loop) is scanned once.
  if (!m_seenFolders.insert(identity(folder, status)).second) return;

  std::error_code error;
  fs::directory_iterator it(lib::nativePath(folder), error);
  if (error) {
    m_problems.push_back({displayFolder, "cannot read the folder: " + error.message()});
    return;
  }
  std::vector<std::string> files, folders;
  // increment with an error code ends the loop on failure instead of throwing; the partial read is
  // reported after the loop.
  for (; it != fs::directory_iterator(); it.increment(error)) {
    const std::string name = lib::pathText(it->path().filename());
    const std::string path = joined(folder, name);
    lib::FileStatus entry;
    if (!lib::statPath(path, entry)) continue;  // a dangling link, or gone since
    if (S_ISDIR(entry.st_mode)) {
      // Excludes see the path below the scanned folder, e.g. "docs/" plus "old" gives "docs/old".
      // Files that fail the masks are neither taken nor counted as excluded.
      if (m_excludes.excludes(relative + name, true)) {
        ++m_excluded;
      } else {
        folders.push_back(name);
      }
    } else if (S_ISREG(entry.st_mode) && m_masks.matches(name)) {
      if (m_excludes.excludes(relative + name, false)) {
        ++m_excluded;
      } else {
        ++m_taken;
        files.push_back(name);
      }
    }
  }
  if (error) m_problems.push_back({displayFolder, "cannot read the whole folder: " + error.message()});

  // Files of a folder come before its sub-folders, each in name order.
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  for (const std::string& name : files) addFile(joined(folder, name), joined(displayFolder, name), relative, name);
  for (const std::string& name : folders)
    scanFolder(joined(folder, name), joined(displayFolder, name), relative + name + "/");
}

void FileCollector::addFile(const std::string& path, const std::string& displayPath, const std::string& localDir,
                            const std::string& name) {
  lib::FileStatus status;
  // errno is the one statPath left.
  if (!lib::statPath(path, status)) {
    m_problems.push_back({displayPath, std::strerror(errno)});
    return;
  }
  // In place a file is optimized once, whatever names lead to it; elsewhere
  // every name gets its result, and a name given twice counts once.
  const std::string target =
      m_destination == Destination::Folder ? lib::entryPath(m_outputDir, localDir, name) : std::string();
  // The newline separates identity from target; with an empty target (in place or standard output)
  // the key is the identity alone.
  if (!m_seenFiles.insert(identity(path, status) + "\n" + target).second) return;

  Job job;
  job.displayPath = displayPath;
  // The size at collection time, used only for progress estimates.
  job.size = static_cast<long long>(status.st_size);
  switch (m_destination) {
    case Destination::StandardOutput:
      job.step.source = path;
      break;
    case Destination::InPlace:
      job.step = HTML::FileOptimizer::Job::inPlaceOf(path);
      break;
    case Destination::Folder:
      try {
        // copyOf may throw; the file then becomes a problem instead of a job.
        job.step = HTML::FileOptimizer::Job::copyOf(path, m_outputDir, localDir, name);
      } catch (const lib::LibException& e) {
        m_problems.push_back({displayPath, e.getMessage()});
        return;
      }
      // When two different files map to one target, the one collected first keeps it and the later
      // one is refused.
      if (!m_targets.insert(job.step.target).second) {
        m_problems.push_back({displayPath, "another file already goes to " + job.step.target});
        return;
      }
      break;
  }
  m_jobs.push_back(std::move(job));
}

}  // namespace trimlet_cli
