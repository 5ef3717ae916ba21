// File-name masks such as "*.html;*.htm": "*" stands for any run of
// characters, "?" for one; letters match in any case, and "*.*" matches
// every name, with a dot or without.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trimlet_cli {

class Masks {
 public:
  // Patterns separated by ";"; blanks around each are ignored.
  explicit Masks(std::string_view list);

  bool matches(std::string_view fileName) const;
  bool empty() const { return m_patterns.empty(); }

 private:
  std::vector<std::string> m_patterns;
};

}  // namespace trimlet_cli
