/*
 * Splits a ";"-separated mask list into trimmed patterns and tests a file name against each in
 * turn. A name passes at the first pattern that matches it in full, ignoring letter case.
 */
#include "masks.h"

#include "ascii.h"

namespace trimlet_cli {

namespace {

// Glob matching with one remembered "*" to back up to: linear in practice.
bool globMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || trimlet::asciiLower(pattern[p]) == trimlet::asciiLower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // After a mismatch the remembered star takes one more character and matching resumes just
      // after it. For example, "a*c" against "abbc" retries at the second "b", then at the last
      // "c", and succeeds.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

Masks::Masks(std::string_view list) {
  while (!list.empty()) {
    const std::size_t end = list.find(';');
    const std::string_view pattern = trimmed(list.substr(0, end));
    // Empty pieces are dropped, so "*.html;; *.htm " gives two patterns.
    if (!pattern.empty()) m_patterns.emplace_back(pattern);
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
}

bool Masks::matches(std::string_view fileName) const {
  for (const std::string& pattern : m_patterns) {
    if (pattern == "*.*" || globMatch(pattern, fileName)) return true;
  }
  return false;
}

}  // namespace trimlet_cli
