// Colour values as HTML's legacy colour attributes read them: "#" with three
// or six hexadecimal digits, or one of the colour names browsers know.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace trimlet::verify {

// Extra or overriding colour names, lower case, each with its 0xRRGGBB value.
using ColorNames = std::map<std::string, std::uint32_t, std::less<>>;

// The 0xRRGGBB value of a name browsers know (any letter case), if any.
std::optional<std::uint32_t> browserColor(std::string_view name);

// The 0xRRGGBB value of "#rgb", "#rrggbb" (any letter case; "#abc" is
// "#AABBCC") or a colour name, looked up in `extra` before the browsers'
// names; empty for every other value.
std::optional<std::uint32_t> colorValue(std::string_view value, const ColorNames& extra = {});

}  // namespace trimlet::verify
