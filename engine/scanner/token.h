// One token of the scanner: its id and its characters.
#pragma once

#include <string>
#include <string_view>

#include "trimlet_export.h"

namespace cpp_ptk {

// Tokens are created, recycled and destroyed by the scanner drivers; users
// give them back to the driver instead of deleting them.
//
// A driver that scans text in place hands a token out with a view of its
// bytes in the source; getText() copies them into the token's own string the
// first time it is asked, getView() never copies. Either stays valid while
// the source lives and the token is not given back.
class TRIMLET_API Token {
 public:
  Token() = default;
  explicit Token(const std::string& text) : m_text(text) {}
  Token(unsigned id, const std::string& text) : m_id(id), m_text(text) {}
  virtual ~Token();

  unsigned getId() const { return m_id; }
  const std::string& getText() const {
    if (m_inSource) {
      m_text.assign(m_view);
      m_inSource = false;
    }
    return m_text;
  }
  std::string_view getView() const { return m_inSource ? m_view : std::string_view(m_text); }

  virtual void reset();

  // The drivers fill tokens in place.
  void setId(unsigned id) { m_id = id; }
  std::string& text() {
    m_inSource = false;
    return m_text;
  }
  void setTextInSource(std::string_view bytes) {
    m_view = bytes;
    m_inSource = true;
  }

 private:
  unsigned m_id = 0;
  mutable std::string m_text;
  // Two spare integers that every constructor and reset() set to 0.
  int m_spare1 = 0;
  int m_spare2 = 0;
  std::string_view m_view;
  mutable bool m_inSource = false;
};

}  // namespace cpp_ptk
