// Fuzzes the script minifier, as a classic script, a module and JSON.
//
// Checked on every input the minifier takes:
// - the result has the input's tokens, as the meaning check reads them;
// - minifying it again changes nothing;
// - it holds no "</script", and "<!--" only where the input did.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ascii.h"
#include "fuzz_support.h"
#include "js/script_minifier.h"

namespace {

using trimlet::js::ScriptKind;

bool holds(std::string_view text, std::string_view lowerNeedle) {
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1))
    if (trimlet::startsWithIgnoringCase(text.substr(at), lowerNeedle)) return true;
  return false;
}

void check(std::string_view text, ScriptKind kind) {
  std::string out;
  if (!trimlet::js::minifyScript(text, kind, out)) return;
  const char* broken = nullptr;
  std::string again;
  if (!trimlet::js::sameScriptTokens(text, out, kind)) {
    broken = "other tokens";
  } else if (holds(out, "</script") || (holds(out, "<!--") && !holds(text, "<!--"))) {
    broken = "markup an HTML parser reads";
  } else if (!trimlet::js::minifyScript(out, kind, again) || again != out) {
    broken = "not idempotent";
  }
  if (broken) {
    static constexpr const char* kNames[] = {"other", "classic", "module", "json"};
    std::fprintf(stderr, "%s (%s)\n  in:  %s\n  out: %s\n", broken, kNames[static_cast<int>(kind)],
                 trimlet_fuzz::printable(text).c_str(), trimlet_fuzz::printable(out).c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check(text, ScriptKind::Classic);
  check(text, ScriptKind::Module);
  check(text, ScriptKind::Json);
  return 0;
}
