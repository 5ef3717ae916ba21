// The destination panel's slide in and out: each tick of the timer moves the
// panel's width by a fifth of the width it opens to.
#pragma once

namespace trimdesk {

inline constexpr int kSlideTickMs = 40;
inline constexpr int kSlideSteps = 5;
inline constexpr int kPanelMinWidth = 140;
inline constexpr int kPanelShownMinWidth = 150;

class DestinationSlide {
 public:
  enum class State { kIdle, kHiding, kShowing };

  // What the panel must look like after a tick.
  struct Frame {
    bool visible;
    int width;
    int minWidth;
    bool focusChoice;  // the slide in ended: the checked radio button takes the focus
  };

  void SetStoredWidth(int width) {
    m_storedWidth = width;
    m_step = width / kSlideSteps;
  }
  int StoredWidth() const { return m_storedWidth; }
  int Step() const { return m_step; }
  State GetState() const { return m_state; }
  void SetState(State state) { m_state = state; }

  // One tick from the panel's current look; Idle leaves it as it is.
  Frame Tick(bool visible, int width, int minWidth);

 private:
  int m_storedWidth = 0;
  int m_step = 0;
  State m_state = State::kIdle;
};

}  // namespace trimdesk
