// Fuzzes the writer of SVG path data and point lists.
//
// Checked on every input (its first byte chooses a path's d or a polygon's
// points, the rest is the value):
// - A value the writer shortens is shorter, and the meaning check's own
//   reading (absolute coordinates computed exactly in decimal, horizontal
//   and vertical lines as lines) finds the same commands and numbers in it.
// - A second pass over the shortened value changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "rules/svg_path.h"
#include "verify/path_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool points = data[0] & 1;
  const std::string_view value(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto shorten = [points](std::string_view text, std::string& out) {
    return points ? HTML::shortenPoints(text, out) : HTML::shortenPathData(text, out);
  };
  std::string once;
  if (!shorten(value, once)) {
    if (!once.empty()) trimlet_fuzz::fail("a value left as it was still appended text");
    return 0;
  }
  if (once.size() >= value.size()) trimlet_fuzz::fail("the shortened value is not shorter");
  const bool same = points ? trimlet::verify::samePoints(value, once) : trimlet::verify::samePathData(value, once);
  if (!same)
    trimlet_fuzz::fail("the value draws otherwise:\n  input:  " + trimlet_fuzz::printable(value) +
                       "\n  output: " + trimlet_fuzz::printable(once));
  std::string twice;
  if (shorten(once, twice))
    trimlet_fuzz::fail("a second pass changed the value:\n  once:  " + trimlet_fuzz::printable(once) +
                       "\n  twice: " + trimlet_fuzz::printable(twice));
  return 0;
}
