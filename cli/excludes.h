// Patterns that leave files and folders out of a folder scan, matched the
// way rsync and ripgrep match their globs against the path below the scanned
// folder ("/" between names, letters in their own case):
// - "*" stands for any run of characters but "/", "?" for one such
//   character, "**" for any run of characters, "/" included; "**/" stands
//   for any number of folders, none included; "[...]" for one character of
//   a class ("[a-z]" a range, "[!...]" or "[^...]" any but those; never
//   "/"), and a backslash takes the character after it as it is;
// - a pattern without "/" (a trailing one aside) matches a name at any
//   depth; one with a "/" matches the whole path from the scanned folder
//   (a leading "/" just anchors it there);
// - a trailing "/" matches folders only. A folder left out is not scanned.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trimlet_cli {

class Excludes {
 public:
  Excludes() = default;
  explicit Excludes(const std::vector<std::string>& patterns);

  // `path`: below the scanned folder, names joined by "/", no leading or
  // trailing "/".
  bool excludes(std::string_view path, bool isFolder) const;
  bool empty() const { return m_patterns.empty(); }

 private:
  struct Pattern {
    std::string glob;
    bool anchored = false;
    bool foldersOnly = false;
  };
  std::vector<Pattern> m_patterns;
};

// Whether `path` matches `glob` whole, with the meaning of "*", "?", "**",
// "**/", classes and backslashes given above.
bool pathGlobMatch(std::string_view glob, std::string_view path);

}  // namespace trimlet_cli
