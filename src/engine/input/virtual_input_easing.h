#pragma once

// How the device bindings of the virtual input move an axis, so that a novice can aim with them.
//
// A key does not slam its axis to full: how far the axis has come is a progress from 0 to 1 that
// grows while the key is held (full after RISE_SECONDS) and shrinks faster once it is let go (back
// to the centre after FALL_SECONDS); the axis reads the progress through a smooth step, so a
// short tap gives a small correction and the first moments of a long press are gentle.
//
// A pad stick reads through a curve that is soft around the centre and reaches full at the edge.
namespace engine::input_easing {

inline constexpr float RISE_SECONDS = 0.9f;
inline constexpr float FALL_SECONDS = 0.25f;

// The progress after `realDelta` seconds with the key held or not (clamped to 0..1).
float StepKeyProgress(float progress, bool held, float realDelta);
// The axis's magnitude for a progress: 0 at 0, 1 at 1, gentle at the start.
float KeyAxisValue(float progress);
// A pad axis after its dead zone (-1..1) as the stick reads it.
float PadResponse(float value);

}  // namespace engine::input_easing
