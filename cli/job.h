// One file of a command-line run and what became of it.
#pragma once

#include <string>

#include "batch/file_optimizer.h"

namespace trimlet_cli {

struct Job {
  // The engine's step for the file. Its source is empty for standard input,
  // its target empty for standard output; the runner sets its dry run.
  HTML::FileOptimizer::Job step;
  // The name shown to the user.
  std::string displayPath;
  // The size found when the file was collected, for progress estimates.
  long long size = 0;
};

struct Outcome {
  enum State {
    Pending,
    Done,
    Failed,   // the file could not be optimized; nothing was changed
    Refused,  // the check found the meaning would change; see `reason`
  };
  State state = Pending;
  long long originalSize = -1;
  long long newSize = -1;
  std::string reason;
  // Whether the target got (or, in a dry run or a check, would get) other
  // bytes; a target already holding the result is not written.
  bool changed = true;
};

}  // namespace trimlet_cli
