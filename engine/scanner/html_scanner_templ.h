// The HTML driver: the generic driver over the HTML scanner definition.
#pragma once

#include "scanner/html_scanner.h"
#include "scanner/simple_scanner_templ.h"

namespace HTML {

template <class TProvider>
class HTMLScannerTempl : public cpp_ptk::SimpleScannerTempl<HTMLScanner, TProvider> {
 public:
  ~HTMLScannerTempl() override = default;
};

}  // namespace HTML
