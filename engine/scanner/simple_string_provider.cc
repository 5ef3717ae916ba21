/*
 * Builds a character source over a string, keeping its text and byte length from construction.
 */
#include "scanner/simple_string_provider.h"

namespace cpp_ptk {

SimpleStringProvider::SimpleStringProvider(const std::string& text) : m_text(text), m_length(text.size()) {}

SimpleStringProvider::~SimpleStringProvider() = default;

}  // namespace cpp_ptk
