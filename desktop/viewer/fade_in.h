// The about box's fade-in: opacity out of 255 rises in steps of 32 every
// 30 ms, from transparent to opaque.
#pragma once

namespace trimdesk {

inline constexpr int kFadeStepMs = 30;
inline constexpr int kFadeStep = 32;
inline constexpr int kOpaque = 255;
// The last opacity that still rises by a whole step; above it the window becomes opaque.
inline constexpr int kFadeLastStepFrom = 222;

// The opacity after one tick: 0, 32, 64, ... 224, then 255.
constexpr int NextFadeOpacity(int opacity) { return opacity <= kFadeLastStepFrom ? opacity + kFadeStep : kOpaque; }

}  // namespace trimdesk
