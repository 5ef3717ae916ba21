// The built trimlet, run as a user runs it, and what the engine itself makes
// of a text with the shipped settings, which the tool's results must equal.
#pragma once

#include <string>
#include <vector>

#include "process_runner.h"
#include "rules/trimcore.h"
#include "temp_dir.h"

namespace trimlet_test {

#if defined(_WIN32)
inline const std::string kTrimletProgram = std::string(TRIMLET_BIN_DIR) + "/trimlet.exe";
#else
inline const std::string kTrimletProgram = std::string(TRIMLET_BIN_DIR) + "/trimlet";
#endif

inline ProcessResult trimlet(std::vector<std::string> args, const std::string& input = "",
                             const ProcessLimits& limits = {}) {
  args.insert(args.begin(), kTrimletProgram);
  return runProcess(args, input, limits);
}

inline std::string engineResult(const std::string& input) {
  HTML::Trimcore rules;
  rules.loadFromFile(std::string(TRIMLET_BIN_DIR) + "/cfg.xml");
  TempDir dir;
  rules.process(input, dir / "out.html");
  return readFile(dir / "out.html");
}

}  // namespace trimlet_test
