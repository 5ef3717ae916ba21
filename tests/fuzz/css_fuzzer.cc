// Fuzzes the CSS minifier, as a style sheet and as a style attribute's value,
// with values as written and with values shortened.
//
// Checked on every input:
// - the result is never longer, and shorter whenever it differs;
// - it has the input's CSS tokens, as the meaning check reads them (values
//   compared as they compute where they were shortened);
// - minifying it again changes nothing;
// - it holds "</style" no more often than the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ascii.h"
#include "fuzz_support.h"
#include "rules/css_minifier.h"
#include "verify/css_tokens.h"

namespace {

using trimlet::verify::CssText;

std::size_t styleEndTags(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("</"); at != std::string_view::npos; at = text.find("</", at + 2)) {
    std::string name(text.substr(at + 2, 5));
    trimlet::asciiLowerInPlace(name);
    if (name == "style") ++count;
  }
  return count;
}

void check(std::string_view css, CssText kind, HTML::CssValues values) {
  const auto minify = [kind, values](std::string_view text, std::string& out) {
    return kind == CssText::StyleSheet ? HTML::minifyStyleSheet(text, out, nullptr, values)
                                       : HTML::minifyDeclarationList(text, out, nullptr, values);
  };
  const auto reading = values == HTML::CssValues::Shortened ? trimlet::verify::CssValues::Computed
                                                            : trimlet::verify::CssValues::AsWritten;
  std::string out;
  const bool changed = minify(css, out);
  const char* broken = nullptr;
  if (out.size() > css.size() || changed != (out != css) || (changed && out.size() >= css.size())) {
    broken = "longer, or changed without saying so";
  } else if (!trimlet::verify::sameCss(css, out, kind, {}, reading)) {
    broken = "other CSS tokens";
  } else if (styleEndTags(out) > styleEndTags(css)) {
    broken = "a new </style";
  } else {
    std::string again;
    minify(out, again);
    if (again != out) broken = "not idempotent";
  }
  if (broken) {
    std::fprintf(stderr, "%s (%s, values %s)\n  in:  %s\n  out: %s\n", broken,
                 kind == CssText::StyleSheet ? "style sheet" : "declarations",
                 values == HTML::CssValues::Shortened ? "shortened" : "as written",
                 trimlet_fuzz::printable(css).c_str(), trimlet_fuzz::printable(out).c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view css(reinterpret_cast<const char*>(data), size);
  for (const HTML::CssValues values : {HTML::CssValues::AsWritten, HTML::CssValues::Shortened}) {
    check(css, CssText::StyleSheet, values);
    check(css, CssText::DeclarationList, values);
  }
  return 0;
}
