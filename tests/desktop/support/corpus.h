// The corpus of real web pages some desktop tests copy (TRIMLET_CORPUS_DIR,
// set by the build). A clone without it skips those tests; configuring said
// so once, naming the folder. With CI set in the environment, as CI services
// do, a missing corpus fails them instead.
#pragma once

#include <QDir>
#include <QtTest>

namespace trimdesk_test {

inline bool CorpusPresent() {
  return !QDir(QStringLiteral(TRIMLET_CORPUS_DIR)).entryList({QStringLiteral("*.html")}, QDir::Files).isEmpty();
}

inline bool InContinuousIntegration() {
  const QByteArray ci = qgetenv("CI");
  return !ci.isEmpty() && ci != "false" && ci != "0";
}

}  // namespace trimdesk_test

// The first line of a test function that copies corpus pages.
#define TRIMDESK_NEEDS_CORPUS()                                                                \
  do {                                                                                         \
    if (!trimdesk_test::CorpusPresent()) {                                                     \
      if (trimdesk_test::InContinuousIntegration())                                            \
        QFAIL("no web pages in " TRIMLET_CORPUS_DIR " (CI is set: the corpus must be there)"); \
      QSKIP("no web pages in " TRIMLET_CORPUS_DIR);                                            \
    }                                                                                          \
  } while (false)
