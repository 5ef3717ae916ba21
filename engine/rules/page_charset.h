// A page's encoding as its own bytes tell it: whether the pass may read and
// write character references in it, and whether input that holds a byte 0
// is text in UTF-16 or UTF-32 or no text at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "trimlet_export.h"

namespace HTML {

// How a page's bytes are read, as far as its own bytes tell.
enum class PageCharset : std::uint8_t {
  Utf8,             // a UTF-8 byte order mark, or a meta naming UTF-8
  AsciiCompatible,  // anything else in which ASCII bytes are ASCII
  Unsafe,           // UTF-16, or an encoding that reuses ASCII bytes (ISO-2022, HZ, UTF-7)
};

// Follows the HTML standard's prescan of the first 1,024 bytes: a byte order
// mark, then `<meta charset>` or `<meta http-equiv="Content-Type"
// content="…charset=…">` outside comments. A page holding an escape byte
// (ISO-2022's shifts) is Unsafe whatever it declares.
TRIMLET_API PageCharset sniffPageCharset(std::string_view page);

// Throws the scanner's exception (code 1) when `data` holds a byte 0: text
// is bytes, and a byte 0 is no text, so such input is refused whole rather
// than cut short at the 0. The message names the offset and tells UTF-16 and
// UTF-32 text from binary data.
void refuseByteZero(const char* data, std::size_t size);

}  // namespace HTML
