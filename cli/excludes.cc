#include "excludes.h"

#include <algorithm>
#include <bitset>

namespace trimlet_cli {

namespace {

// One piece of a glob: a character, a class of characters, "?", "*", "**"
// or "**/".
struct GlobPiece {
  enum Kind { Char, Class, One, Star, AnyRun, AnyFolders } kind = Char;
  char c = 0;
  // For a class: the bytes it matches ("/" never).
  std::bitset<256> members;
};

// A class from the "[" at `at`: "[abc]", ranges "[a-z]", "[!...]" or
// "[^...]" for every byte but those, a "]" right after the opening (or its
// "!") stands for itself, "\" takes the next byte as it is. Returns the
// position after its "]", or npos when the class is not closed (the "["
// then stands for itself).
std::size_t readClass(std::string_view glob, std::size_t at, std::bitset<256>& members) {
  std::size_t i = at + 1;
  const bool negated = i < glob.size() && (glob[i] == '!' || glob[i] == '^');
  if (negated) ++i;
  const std::size_t first = i;
  members.reset();
  while (i < glob.size() && (glob[i] != ']' || i == first)) {
    unsigned char low = static_cast<unsigned char>(glob[i]);
    if (low == '\\' && i + 1 < glob.size()) low = static_cast<unsigned char>(glob[++i]);
    ++i;
    unsigned char high = low;
    if (i + 1 < glob.size() && glob[i] == '-' && glob[i + 1] != ']') {
      high = static_cast<unsigned char>(glob[i + 1]);
      if (high == '\\' && i + 2 < glob.size()) high = static_cast<unsigned char>(glob[++i + 1]);
      i += 2;
    }
    for (unsigned b = low; b <= high; ++b) members.set(b);
  }
  if (i >= glob.size()) return std::string_view::npos;
  if (negated) members.flip();
  members.reset('/');
  return i + 1;
}

std::vector<GlobPiece> globPieces(std::string_view glob) {
  std::vector<GlobPiece> pieces;
  for (std::size_t i = 0; i < glob.size();) {
    GlobPiece piece;
    if (glob.substr(i, 3) == "**/") {
      piece.kind = GlobPiece::AnyFolders;
      i += 3;
    } else if (glob.substr(i, 2) == "**") {
      piece.kind = GlobPiece::AnyRun;
      i += 2;
    } else if (glob[i] == '*') {
      piece.kind = GlobPiece::Star;
      ++i;
    } else if (glob[i] == '?') {
      piece.kind = GlobPiece::One;
      ++i;
    } else if (glob[i] == '[' && readClass(glob, i, piece.members) != std::string_view::npos) {
      piece.kind = GlobPiece::Class;
      i = readClass(glob, i, piece.members);
    } else {
      if (glob[i] == '\\' && i + 1 < glob.size()) ++i;
      piece.c = glob[i++];
    }
    pieces.push_back(piece);
  }
  return pieces;
}

}  // namespace

bool pathGlobMatch(std::string_view glob, std::string_view path) {
  const std::vector<GlobPiece> pieces = globPieces(glob);
  // match[j]: the glob from the current piece on matches path[j..]; filled
  // from the last piece back, so the work stays pieces times path length.
  std::vector<char> next(path.size() + 1, 0), match(path.size() + 1, 0);
  next[path.size()] = 1;
  for (std::size_t p = pieces.size(); p-- > 0;) {
    const GlobPiece& piece = pieces[p];
    std::fill(match.begin(), match.end(), 0);
    // For "**/": some "/" at or after the position ends the folders skipped.
    bool folderEndLater = false;
    for (std::size_t j = path.size() + 1; j-- > 0;) {
      const bool more = j < path.size();
      switch (piece.kind) {
        case GlobPiece::Char:
          match[j] = more && path[j] == piece.c && next[j + 1];
          break;
        case GlobPiece::Class:
          match[j] = more && piece.members.test(static_cast<unsigned char>(path[j])) && next[j + 1];
          break;
        case GlobPiece::One:
          match[j] = more && path[j] != '/' && next[j + 1];
          break;
        case GlobPiece::Star:
          match[j] = next[j] || (more && path[j] != '/' && match[j + 1]);
          break;
        case GlobPiece::AnyRun:
          match[j] = next[j] || (more && match[j + 1]);
          break;
        case GlobPiece::AnyFolders:
          // Nothing, or names each followed by "/".
          if (more && path[j] == '/' && next[j + 1]) folderEndLater = true;
          match[j] = next[j] || folderEndLater;
          break;
      }
    }
    std::swap(next, match);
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
