// Runs the optimizing pass over a text into a string, and gives the pass
// sinks that fail on purpose.
#pragma once

#include <functional>
#include <string>

#include "io/output.h"
#include "rules/trimcore.h"

namespace trimlet_test {

// A rule set with every switch off and empty tables.
inline void plainRules(HTML::Trimcore& rules) {
  rules.setCompressComments(false);
  rules.setDeleteComments(false);
  rules.setConvertColors(false);
  rules.setDeleteQuotes(false);
}

inline std::string optimize(HTML::Trimcore& rules, const std::string& input) {
  std::string output;
  lib::StringSink sink(output);
  rules.process(input, sink);
  return output;
}

inline std::string optimize(const std::function<void(HTML::Trimcore&)>& setup, const std::string& input) {
  HTML::Trimcore rules;
  plainRules(rules);
  if (setup) setup(rules);
  return optimize(rules, input);
}

// Collects the output like a string, but its n-th write (1-based) and every
// later one fail; 0 never fails. Every write of the pass reaches it as a
// block of its own, since it takes blocks of one byte (a longer write goes
// on whole). `failAtFinish` fails the end instead.
class FailingSink final : public lib::OutputSink {
 public:
  explicit FailingSink(int failAt, bool failAtFinish = false) : m_failAt(failAt), m_failAtFinish(failAtFinish) {}

  bool put(const char* data, std::size_t length) override {
    ++m_writes;
    if (m_failAt != 0 && m_writes >= m_failAt) return false;
    text.append(data, length);
    return true;
  }
  bool finish() override { return !m_failAtFinish; }
  std::size_t blockBytes() const override { return 1; }
  std::string failureText() const override { return "the test sink failed"; }

  std::string text;

 private:
  int m_failAt;
  bool m_failAtFinish;
  int m_writes = 0;
};

}  // namespace trimlet_test
