#include "rules/markup_ends.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ascii.h"
#include "scanner/html_scanner.h"

namespace HTML {

namespace {

using trimlet::equalsLowerName;
using trimlet::isAsciiLetter;
using trimlet::isHtmlSpace;

// Whether the letters at `at` are `name` (in any letter case) and the byte
// after them ends a tag name the way an end tag's must: white space, "/" or
// ">". At the end of input a name ends nothing.
bool nameEndsAt(std::string_view input, std::size_t at, std::string_view name) {
  std::size_t end = at;
  while (end < input.size() && isAsciiLetter(input[end])) ++end;
  if (end == input.size() || !equalsLowerName(input.substr(at, end - at), name)) return false;
  const char after = input[end];
  return isHtmlSpace(after) || after == '/' || after == '>';
}

bool endTagAt(std::string_view input, std::size_t at, std::string_view name) {
  return input.substr(at).starts_with("</") && nameEndsAt(input, at + 2, name);
}

// The states of a script's text that the end depends on.
enum class Script {
  Data,
  Escaped,
  EscapedDash,
  EscapedDashDash,
  DoubleEscaped,
  DoubleEscapedDash,
  DoubleEscapedDashDash,
};

std::size_t scriptDataEnd(std::string_view input, std::size_t from) {
  constexpr std::string_view kScript = "script";
  Script state = Script::Data;
  std::size_t at = from;
  while (at < input.size()) {
    const char c = input[at];
    switch (state) {
      case Script::Data:
        // Only a "<" leads out of this state: the bytes before the next go
        // by at once.
        if (c != '<') {
          at = std::min(input.find('<', at), input.size());
          continue;
        }
        if (endTagAt(input, at, kScript)) return at;
        if (input.substr(at + 1).starts_with("!--")) {
          state = Script::EscapedDashDash;
          at += 4;
          continue;
        }
        break;
      case Script::Escaped:
      case Script::EscapedDash:
      case Script::EscapedDashDash:
        if (c == '-') {
          state = state == Script::Escaped ? Script::EscapedDash : Script::EscapedDashDash;
        } else if (c == '<') {
          if (endTagAt(input, at, kScript)) return at;
          state = Script::Escaped;
          if (nameEndsAt(input, at + 1, kScript)) {
            // "<script" and the byte after it: a part only "</script" leaves.
            state = Script::DoubleEscaped;
            at += 1 + kScript.size() + 1;
            continue;
          }
        } else if (c == '>' && state == Script::EscapedDashDash) {
          state = Script::Data;
        } else {
          state = Script::Escaped;
        }
        break;
      case Script::DoubleEscaped:
      case Script::DoubleEscapedDash:
      case Script::DoubleEscapedDashDash:
        if (c == '-') {
          state = state == Script::DoubleEscaped ? Script::DoubleEscapedDash : Script::DoubleEscapedDashDash;
        } else if (c == '<') {
          state = Script::DoubleEscaped;
          if (input.substr(at + 1).starts_with("/") && nameEndsAt(input, at + 2, kScript)) {
            // "</script" and the byte after it lead back to the escaped part.
            state = Script::Escaped;
            at += 2 + kScript.size() + 1;
            continue;
          }
        } else if (c == '>' && state == Script::DoubleEscapedDashDash) {
          state = Script::Data;
        } else {
          state = Script::DoubleEscaped;
        }
        break;
    }
    ++at;
  }
  return input.size();
}

}  // namespace

std::size_t rawTextEnd(std::string_view input, std::size_t from, std::string_view name) {
  if (name == "script") return scriptDataEnd(input, from);
  for (std::size_t at = input.find("</", from); at != std::string_view::npos; at = input.find("</", at + 2)) {
    if (nameEndsAt(input, at + 2, name)) return at;
  }
  return input.size();
}

namespace {

// The offset right after the ">" that closes the end tag whose name starts
// at `at`, going through its attributes as the tokenizer does.
std::size_t endTagEnd(std::string_view input, std::size_t at) {
  enum class Tag { TagName, BeforeAttribute, AttributeName, AfterAttributeName, BeforeValue, Unquoted, AfterQuoted };
  Tag state = Tag::TagName;
  // Most end tags are a name and ">": the name goes by in a tighter loop.
  while (at < input.size() && input[at] != '>' && input[at] != '/' && !isHtmlSpace(input[at])) ++at;
  for (; at < input.size(); ++at) {
    const char c = input[at];
    // Quoted values are passed whole below: every ">" met here closes.
    if (c == '>') return at + 1;
    const bool space = isHtmlSpace(c);
    switch (state) {
      case Tag::TagName:
        if (space || c == '/') state = Tag::BeforeAttribute;
        break;
      case Tag::BeforeAttribute:
        // A "/" that no ">" follows is read again as here.
        if (!space && c != '/') state = Tag::AttributeName;
        break;
      case Tag::AttributeName:
        if (space) {
          state = Tag::AfterAttributeName;
        } else if (c == '/') {
          state = Tag::BeforeAttribute;
        } else if (c == '=') {
          state = Tag::BeforeValue;
        }
        break;
      case Tag::AfterAttributeName:
        if (c == '/') {
          state = Tag::BeforeAttribute;
        } else if (c == '=') {
          state = Tag::BeforeValue;
        } else if (!space) {
          state = Tag::AttributeName;
        }
        break;
      case Tag::BeforeValue:
        if (c == '"' || c == '\'') {
          const std::size_t close = input.find(c, at + 1);
          if (close == std::string_view::npos) return input.size();
          at = close;
          state = Tag::AfterQuoted;
        } else if (!space) {
          state = Tag::Unquoted;
        }
        break;
      case Tag::Unquoted:
        if (space) state = Tag::BeforeAttribute;
        break;
      case Tag::AfterQuoted:
        // A byte other than white space or "/" starts the next name at once.
        state = space || c == '/' ? Tag::BeforeAttribute : Tag::AttributeName;
        break;
    }
  }
  return input.size();
}

}  // namespace

std::size_t markupEnd(std::string_view input, std::size_t at) {
  if (input.substr(at).starts_with("</") && at + 2 < input.size() && isAsciiLetter(input[at + 2]))
    return endTagEnd(input, at + 2);
  const std::size_t close = input.find('>', at + 2);
  return close == std::string_view::npos ? input.size() : close + 1;
}

std::size_t anyTagEnd(std::string_view input, std::size_t at) {
  if (at + 1 < input.size() && input[at] == '<' && isAsciiLetter(input[at + 1])) return endTagEnd(input, at + 1);
  return markupEnd(input, at);
}

namespace {

// Whether the automaton, started in content mode, cuts every run of bytes
// without "<" (and without the byte 0, which no state takes) into tokens
// that all end where a token may end, switch no mode and never take the
// "<" after the run into them: then such a run meets the next "<" between
// tokens in content mode, and need not be followed byte by byte.
bool textRunsMeet() {
  using S = HTMLScanner;
  const auto isStop = [](int b) { return b == '<' || b == 0; };
  for (int b = 0; b < 256; ++b)
    if (!isStop(b) && S::ms_Transits[S::ContentModeStart][b] == S::NoTransition) return false;
  // The states inside a token begun in content mode on such bytes.
  std::array<bool, S::StateCount> seen{};
  std::vector<std::uint32_t> todo;
  for (int b = 0; b < 256; ++b) {
    const std::uint32_t next = S::ms_Transits[S::ContentModeStart][b];
    if (!isStop(b) && !seen[next]) {
      seen[next] = true;
      todo.push_back(next);
    }
  }
  while (!todo.empty()) {
    const std::uint32_t state = todo.back();
    todo.pop_back();
    if (!S::ms_Accepting[state] || S::ms_Switchers[state] != S::NoSwitch) return false;
    if (S::ms_Transits[state]['<'] != S::NoTransition) return false;
    for (int b = 0; b < 256; ++b) {
      const std::uint32_t next = S::ms_Transits[state][b];
      if (next != S::NoTransition && !seen[next]) {
        seen[next] = true;
        todo.push_back(next);
      }
    }
  }
  return true;
}

}  // namespace

bool tokensMeetAt(std::string_view input, std::size_t from, std::size_t to) {
  using S = HTMLScanner;
  static const bool runsMeet = textRunsMeet();
  std::uint32_t start = S::ContentModeStart;
  std::size_t at = from;
  while (at < to) {
    if (runsMeet && start == S::ContentModeStart && input[at] != '<' && input[at] != 0) {
      std::size_t next = std::min(input.find('<', at), input.size());
      const void* zero = std::memchr(input.data() + at, 0, next - at);
      if (zero != nullptr) next = static_cast<std::size_t>(static_cast<const char*>(zero) - input.data());
      if (next <= to) {
        at = next;
        continue;
      }
    }
    std::uint32_t state = start;
    std::size_t end = at;
    while (end < input.size()) {
      const std::uint32_t next = S::ms_Transits[state][static_cast<unsigned char>(input[end])];
      if (next == S::NoTransition) break;
      state = next;
      ++end;
      // A state that most bytes leave as it is: those go by in a tighter
      // loop.
      if (S::ms_LongRuns[state]) {
        const auto& row = S::ms_Transits[state];
        while (end < input.size() && row[static_cast<unsigned char>(input[end])] == state) ++end;
      }
    }
    if (end == at || end > to || !S::ms_Accepting[state]) return false;
    if (S::ms_Switchers[state] != S::NoSwitch) start = S::ms_Switchers[state];
    at = end;
  }
  return start == S::ContentModeStart;
}

}  // namespace HTML
