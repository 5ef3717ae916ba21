// One token of the scanner: its id and its characters.
#pragma once

#include <string>

#include "trimlet_export.h"

namespace cpp_ptk {

// Tokens are created, recycled and destroyed by the scanner drivers; users
// give them back to the driver instead of deleting them.
class TRIMLET_API Token {
 public:
  Token() = default;
  explicit Token(const std::string& text) : m_text(text) {}
  Token(unsigned id, const std::string& text) : m_id(id), m_text(text) {}
  virtual ~Token();

  unsigned getId() const { return m_id; }
  const std::string& getText() const { return m_text; }

  virtual void reset();

  // The drivers fill tokens in place.
  void setId(unsigned id) { m_id = id; }
  std::string& text() { return m_text; }

 private:
  unsigned m_id = 0;
  std::string m_text;
  // Two spare integers that every constructor and reset() set to 0.
  int m_spare1 = 0;
  int m_spare2 = 0;
};

}  // namespace cpp_ptk
