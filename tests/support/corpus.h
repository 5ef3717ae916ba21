// The corpus of real web pages that the whole-corpus tests read
// (TRIMLET_CORPUS_DIR, set by the build). A clone without it skips those
// tests; configuring said so once, naming the folder. Continuous integration
// (CI set in the environment, as CI services do) has the corpus, so there a
// missing one fails the tests instead.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <gtest/gtest.h>

namespace trimlet_test {

inline bool corpusPresent() {
  std::error_code error;
  for (std::filesystem::directory_iterator it(TRIMLET_CORPUS_DIR, error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == ".html") return true;
  return false;
}

inline bool inContinuousIntegration() {
  const char* ci = std::getenv("CI");
  return ci && *ci && std::strcmp(ci, "false") != 0 && std::strcmp(ci, "0") != 0;
}

}  // namespace trimlet_test

// The first line of a test that reads the corpus.
#define TRIMLET_NEEDS_CORPUS()                                                                    \
  do {                                                                                            \
    if (!trimlet_test::corpusPresent()) {                                                         \
      if (trimlet_test::inContinuousIntegration())                                                \
        FAIL() << "no web pages in " TRIMLET_CORPUS_DIR " (CI is set: the corpus must be there)"; \
      GTEST_SKIP() << "no web pages in " TRIMLET_CORPUS_DIR;                                      \
    }                                                                                             \
  } while (false)
