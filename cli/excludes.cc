#include "excludes.h"

#include <algorithm>

namespace trimlet_cli {

bool pathGlobMatch(std::string_view glob, std::string_view path) {
  // match[j]: the glob from the current position matches path[j..]; filled
  // from the glob's end back, so the work stays glob length times path length.
  std::vector<char> next(path.size() + 1, 0), match(path.size() + 1, 0);
  next[path.size()] = 1;
  std::size_t end = glob.size();
  while (end > 0) {
    // The piece that ends at `end`: "**/", "**", "*", "?" or one character.
    std::size_t start = end - 1;
    enum { Char, One, Star, AnyRun, AnyFolders } kind = Char;
    if (glob[start] == '/' && start >= 2 && glob.substr(start - 2, 3) == "**/") {
      start -= 2;
      kind = AnyFolders;
    } else if (glob[start] == '*' && start >= 1 && glob[start - 1] == '*') {
      start -= 1;
      kind = AnyRun;
    } else if (glob[start] == '*') {
      kind = Star;
    } else if (glob[start] == '?') {
      kind = One;
    }
    std::fill(match.begin(), match.end(), 0);
    // For "**/": some "/" at or after the position ends the folders skipped.
    bool folderEndLater = false;
    for (std::size_t j = path.size() + 1; j-- > 0;) {
      const bool more = j < path.size();
      switch (kind) {
        case Char:
          match[j] = more && path[j] == glob[start] && next[j + 1];
          break;
        case One:
          match[j] = more && path[j] != '/' && next[j + 1];
          break;
        case Star:
          match[j] = next[j] || (more && path[j] != '/' && match[j + 1]);
          break;
        case AnyRun:
          match[j] = next[j] || (more && match[j + 1]);
          break;
        case AnyFolders:
          // Nothing, or names each followed by "/".
          if (more && path[j] == '/' && next[j + 1]) folderEndLater = true;
          match[j] = next[j] || folderEndLater;
          break;
      }
    }
    std::swap(next, match);
    end = start;
  }
  return next[0];
}

Excludes::Excludes(const std::vector<std::string>& patterns) {
  for (std::string glob : patterns) {
    Pattern pattern;
    if (!glob.empty() && glob.back() == '/') {
      pattern.foldersOnly = true;
      while (!glob.empty() && glob.back() == '/') glob.pop_back();
    }
    pattern.anchored = glob.find('/') != std::string::npos;
    while (!glob.empty() && glob.front() == '/') glob.erase(0, 1);
    if (glob.empty()) continue;
    pattern.glob = std::move(glob);
    m_patterns.push_back(std::move(pattern));
  }
}

bool Excludes::excludes(std::string_view path, bool isFolder) const {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  for (const Pattern& pattern : m_patterns) {
    if (pattern.foldersOnly && !isFolder) continue;
    if (pathGlobMatch(pattern.glob, pattern.anchored ? path : name)) return true;
  }
  return false;
}

}  // namespace trimlet_cli
