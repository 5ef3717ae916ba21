/*
 * Computes each animation frame from the panel's current look: hiding shrinks the width by one
 * step until it would go negative, showing grows it from zero or its current width up to the
 * stored width.
 */
#include "main/destination_slide.h"

namespace trimdesk {

DestinationSlide::Frame DestinationSlide::Tick(bool visible, int width, int minWidth) {
  Frame frame{visible, width, minWidth, false};
  switch (m_state) {
    case State::kIdle:
      break;
    case State::kHiding:
      frame.minWidth = 0;
      frame.width = width - m_step;
      if (frame.width < 0) {
        frame.visible = false;
        frame.width = width;
        m_state = State::kIdle;
      }
      break;
    case State::kShowing:
      if (!visible) {
        frame.visible = true;
        frame.minWidth = 0;
        width = 0;
      }
      frame.width = width + m_step;
      // With stored width 300 and step 60, a slide in from hidden runs 60, 120, 180, 240, 300;
      // that tick ends it, restores the shown minimum and asks for focus.
      if (frame.width >= m_storedWidth) {
        m_state = State::kIdle;
        frame.width = m_storedWidth;
        frame.minWidth = kPanelShownMinWidth;
        frame.focusChoice = true;
      }
      break;
  }
  return frame;
}

}  // namespace trimdesk
