// Words for any failure the engine raises, for hosts that show reasons.
#pragma once

#include <exception>
#include <string>

#include "trimlet_export.h"

namespace HTML {

// The message an engine exception carries, or a short description of any
// other exception.
TRIMLET_API std::string failureReason(std::exception_ptr failure);

}  // namespace HTML
