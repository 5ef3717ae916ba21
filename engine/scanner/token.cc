/*
 * Out-of-line destructor, and a reset that empties id, text and view.
 */
#include "scanner/token.h"

namespace cpp_ptk {

Token::~Token() = default;

void Token::reset() {
  m_id = 0;
  m_text.clear();
  m_view = std::string_view();
}

}  // namespace cpp_ptk
