// Whether to go on when the list has unsaved changes.
#pragma once

#include <functional>

#include "util/message_box.h"

namespace trimdesk {

enum class SaveResult { kSaved, kSavedAs, kCancelled };

// Unmodified: go on. Otherwise ask; Yes saves (a cancelled save cancels), No
// goes on, Cancel cancels. Returns whether to go on.
bool QuerySaveChanges(bool modified, const std::function<Answer()>& ask, const std::function<SaveResult()>& save);

}  // namespace trimdesk
