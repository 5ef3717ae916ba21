// Fuzzes colour and quote rewriting: the colour operations of the rule set
// on their own, and attribute values in a page through the whole pass.
//
// Checked on every input:
// - changeColor never makes a value longer, and changes only a colour: "#"
//   with three digits ("#abc" is "#AABBCC") or six, or a defined name in any
//   letter case; it becomes the name defined last for that number (when it
//   has 1 to 6 bytes), "#" with six upper-case digits, or "#0" for 0.
// - With the shipped colour definitions (the names browsers know), a changed
//   colour is the same colour to a browser too. Definitions of one's own are
//   taken at their word: a name means what the settings say.
// - In the page <font NAME="VALUE"TAIL>x</font>, with quotes dropped and
//   colours converted, an HTML5 parser reads the same attribute values from
//   the output as from the input (colour attributes compared as colours).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "ascii.h"
#include "fuzz_support.h"
#include "rules/trimcore.h"
#include "verify/color_names.h"
#include "verify/html_equivalence.h"

namespace {

const char* const kAttributeNames[] = {"color", "bgcolor", "title", "href"};
// What may follow a value in a tag: each decides differently whether its
// quotes may come off.
const char* const kTails[] = {"", " ", "/", " /", "\n", "x", " id=y", "'", "=", "\t"};
constexpr int kMaxDefinitions = 4;
constexpr std::size_t kMaxNameLength = 12;
constexpr unsigned long kColorMask = 0xFFFFFF;
// Longer names lose to the hexadecimal form.
constexpr std::size_t kMaxShortName = 6;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The number a value names for the rule set, worked out apart from the
// engine's own code.
std::optional<unsigned long> ruleColor(const HTML::Trimcore& rules, const std::string& value) {
  if (!value.empty() && value[0] == '#') {
    const std::size_t digits = value.size() - 1;
    if (digits != 3 && digits != 6) return std::nullopt;
    unsigned long number = 0;
    for (std::size_t i = 1; i < value.size(); ++i) {
      const int digit = hexValue(value[i]);
      if (digit < 0) return std::nullopt;
      number = number * 16 + static_cast<unsigned long>(digit);
      if (digits == 3) number = number * 16 + static_cast<unsigned long>(digit);
    }
    return number;
  }
  std::string name = value;
  trimlet::asciiLowerInPlace(name);
  const auto it = rules.getColorsByName().find(name);
  if (it == rules.getColorsByName().end()) return std::nullopt;
  return it->second;
}

// The forms a colour of that number may be written in.
bool isFormOf(const HTML::Trimcore& rules, unsigned long number, const std::string& written) {
  const auto named = rules.getColorsByValue().find(number);
  if (named != rules.getColorsByValue().end() && !named->second.empty() && named->second.size() <= kMaxShortName) {
    return written == named->second;
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%06lX", number & kColorMask);
  return written == (number == 0 ? "#0" : hex);
}

void checkColor(HTML::Trimcore& rules, const std::string& value, bool browserNames) {
  const std::string changed = rules.changeColor(value);
  const std::string change = trimlet_fuzz::printable(value) + " -> " + trimlet_fuzz::printable(changed);
  if (changed.size() > value.size()) trimlet_fuzz::fail("a colour grew: " + change);
  if (changed == value) return;
  const auto number = ruleColor(rules, value);
  if (!number || !isFormOf(rules, *number, changed)) trimlet_fuzz::fail("a colour changed: " + change);
  if (browserNames && trimlet::verify::colorValue(value) != trimlet::verify::colorValue(changed)) {
    trimlet_fuzz::fail("a colour means something else to a browser: " + change);
  }
  // The documented operations around it must not fail on any value either.
  try {
    rules.rgbToShortStr(rules.strColorToRGB(value, true));
  } catch (const HTML::Trimcore::exception&) {
  }
}

// Whether the text holds a numeric character reference of 4294967295 or
// more: Gumbo's reading of one then depends on the quotes around it (its
// count runs into the value it marks "no character" with), while a browser
// reads each as U+FFFD. Gumbo is no witness for such a page.
bool holdsHugeNumericReference(std::string_view text) {
  for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
    std::size_t i = at + 2;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    std::size_t digits = 0;
    std::uint64_t number = 0;
    for (; i < text.size(); ++i, ++digits) {
      const char c = text[i];
      int digit = -1;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (hex && c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      if (digit < 0) break;
      if (digits < 12) number = number * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    }
    if (digits >= 12 || number >= 0xFFFFFFFFu) return true;
  }
  return false;
}

void checkPage(HTML::Trimcore& rules, const std::string& name, std::string value, const std::string& tail) {
  std::erase(value, '"');
  std::erase(value, '\0');
  const std::string page = "<font " + name + "=\"" + value + "\"" + tail + ">x</font>";
  if (holdsHugeNumericReference(page)) return;
  rules.process(page, trimlet_fuzz::scratchFile());
  const std::string output = trimlet_fuzz::readScratch();
  const auto result = trimlet::verify::compareHtml(page, output);
  if (!result.equal()) {
    trimlet_fuzz::fail("the page changed: " + trimlet_fuzz::printable(page) + " -> " + trimlet_fuzz::printable(output) +
                       "\n  " + trimlet::verify::describe(*result.difference));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const bool ownDefinitions = provider.ConsumeBool();
  const std::string name = provider.PickValueInArray(kAttributeNames);
  const std::string tail = provider.PickValueInArray(kTails);

  HTML::Trimcore rules;
  if (ownDefinitions) {
    const int count = provider.ConsumeIntegralInRange(0, kMaxDefinitions);
    for (int i = 0; i < count; ++i) {
      const std::string defined = provider.ConsumeRandomLengthString(kMaxNameLength);
      rules.addColorDef(defined, provider.ConsumeIntegral<std::uint32_t>(), true);
    }
  } else {
    rules.loadDefaults();
  }
  rules.setDeleteQuotes(true);
  rules.setConvertColors(true);
  const std::string value = provider.ConsumeRemainingBytesAsString();

  const std::string unquoted = rules.deleteQuotes(value);
  if (!value.empty() && value[0] == '"' && unquoted.size() + std::min<std::size_t>(value.size(), 2) != value.size()) {
    trimlet_fuzz::fail("deleteQuotes took the wrong bytes");
  }
  rules.formatAttribute(value);
  checkColor(rules, value, !ownDefinitions);
  if (!ownDefinitions) checkPage(rules, name, value, tail);
  return 0;
}
