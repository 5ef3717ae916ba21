/*
 * Runs the unsaved-changes prompt with the question and the save given as callbacks, so the logic
 * needs no window.
 */
#include "documents/save_changes.h"

namespace trimdesk {

bool QuerySaveChanges(bool modified, const std::function<Answer()>& ask, const std::function<SaveResult()>& save) {
  if (!modified) return true;
  switch (ask()) {
    case Answer::kYes:
      return save() != SaveResult::kCancelled;
    case Answer::kNo:
      return true;
    case Answer::kCancel:
      break;
  }
  return false;
}

}  // namespace trimdesk
