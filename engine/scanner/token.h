// One token of the scanner: its id and its characters.
#pragma once

#include <string>
#include <string_view>

#include "trimlet_export.h"

namespace cpp_ptk {

// A token is a view: an id and the bytes it covers. A driver that scans text
// in place points the view into the source; one that reads byte by byte
// copies the bytes into the token's own string and points the view there.
// getView() never copies; getText() copies the bytes into the token's own
// string. Either stays valid while the source lives and the token is not
// filled again.
//
// Tokens are filled in place and reused: by the scanner drivers' pool, or in
// the fixed ring of the look-back wrapper. Users give pooled tokens back to
// the driver instead of deleting them.
class TRIMLET_API Token {
 public:
  Token() = default;
  explicit Token(const std::string& text) : m_text(text), m_view(m_text) {}
  Token(unsigned id, const std::string& text) : m_id(id), m_text(text), m_view(m_text) {}
  // The view may point into the token's own string: a copy would point into
  // the original's.
  Token(const Token&) = delete;
  Token& operator=(const Token&) = delete;
  virtual ~Token();

  unsigned getId() const { return m_id; }
  const std::string& getText() const {
    if (m_view.data() != m_text.data()) {
      m_text.assign(m_view);
      m_view = m_text;
    }
    return m_text;
  }
  std::string_view getView() const { return m_view; }

  virtual void reset();

  // The drivers fill tokens in place: an id and a view of bytes that outlive
  // the token's use, or an id and bytes of the token's own.
  void set(unsigned id, std::string_view bytes) {
    m_id = id;
    m_view = bytes;
  }
  void setOwnText(unsigned id, const char* bytes, std::size_t length) {
    m_id = id;
    m_text.assign(bytes, length);
    m_view = m_text;
  }

 private:
  unsigned m_id = 0;
  // The bytes, when the token holds them itself: read byte by byte, or
  // copied by getText().
  mutable std::string m_text;
  mutable std::string_view m_view;
};

}  // namespace cpp_ptk
