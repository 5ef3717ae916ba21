// Runs the optimizing pass over a text through a real file, as the batch
// does, and returns what it wrote.
#pragma once

#include <functional>
#include <string>

#include "rules/trimcore.h"
#include "scanner/file_string_provider_full_read.h"
#include "temp_dir.h"

namespace trimlet_test {

// A rule set with every switch off and empty tables.
inline void plainRules(HTML::Trimcore& rules) {
  rules.setCompressComments(false);
  rules.setDeleteComments(false);
  rules.setConvertColors(false);
  rules.setDeleteQuotes(false);
}

inline std::string optimize(HTML::Trimcore& rules, const std::string& input) {
  TempDir dir;
  const std::string in = dir / "in.html";
  const std::string out = dir / "out.html";
  writeFile(in, input);
  cpp_ptk::FileStringProviderFullRead source(in);
  rules.process(source, out);
  return readFile(out);
}

inline std::string optimize(const std::function<void(HTML::Trimcore&)>& setup, const std::string& input) {
  HTML::Trimcore rules;
  plainRules(rules);
  if (setup) setup(rules);
  return optimize(rules, input);
}

}  // namespace trimlet_test
