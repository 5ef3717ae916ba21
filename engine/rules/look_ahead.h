// Reading ahead for a decision: the optimizing pass decides on a tag that
// may be left out, or an empty value that may go, by the token after it and
// the white-space run between them. Inline: the pass reads ahead after most
// closing tags.
#pragma once

#include "rules/token_text.h"
#include "rules/trimcore.h"
#include "scanner/html_scanner.h"
#include "scanner/token.h"
#include "trimlet_export.h"

namespace HTML {

// What was read ahead from the token after a tag that may be left out:
// past a white-space run (`space`, 0 without one), the token that
// follows. `spaceKept` tells whether the rules that compress white space
// keep the run.
struct LookAhead {
  cpp_ptk::Token* next;
  char space = 0;
  bool spaceKept = false;
};

// Trimcore::isNeedSpace() with its common answers inline: only a tag after
// the run needs a look at its name.
TRIMLET_ALWAYS_INLINE bool needsSpace(Trimcore& rules, cpp_ptk::Token* prev, char space, cpp_ptk::Token* next) {
  const unsigned prevId = prev->getId(), nextId = next->getId();
  if (nextId == HTMLScanner::TagOpen || nextId == HTMLScanner::TagClose)
    return rules.isNeedSpace(prev, space, next, true);
  return prevId != HTMLScanner::EndOfInput && nextId != HTMLScanner::EndOfInput && prevId != HTMLScanner::Equals &&
         nextId != HTMLScanner::Equals;
}

// Takes the token after the current one, past a white-space run: the run
// is kept where the white-space rules need it, or where `keepsToo(token
// before the run, token after it)` says so.
template <class TTokens, class KeepsToo>
TRIMLET_ALWAYS_INLINE LookAhead readPastWhiteSpace(TTokens& tokens, Trimcore& rules, KeepsToo keepsToo) {
  LookAhead ahead{tokens.nextToken()};
  if (isWhiteSpace(ahead.next->getId())) {
    ahead.space = whiteSpaceChar(ahead.next->getId());
    cpp_ptk::Token* prev = tokens.getPrevToken(0);
    ahead.next = skipWhiteSpace(tokens);
    ahead.spaceKept = needsSpace(rules, prev, ahead.space, ahead.next) || keepsToo(prev, ahead.next);
  }
  return ahead;
}

}  // namespace HTML
