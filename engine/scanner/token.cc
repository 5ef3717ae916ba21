#include "scanner/token.h"

namespace cpp_ptk {

Token::~Token() = default;

void Token::reset() {
  m_id = 0;
  m_text.clear();
  m_inSource = false;
  m_spare1 = 0;
  m_spare2 = 0;
}

}  // namespace cpp_ptk
