#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

constexpr size_t kHistoryLength = 16;
// Controls whose centres are this close in height read as one row.
constexpr float kRowTolerance = 12.0f;
// The keypad's Enter (SDL's key code for it).
constexpr auto kKeypadEnter = static_cast<KeyCode>((1 << 30) | 88);

bool Overlap(float aMin, float aMax, float bMin, float bMax) {
  return aMin < bMax && bMin < aMax;
}

// The ring's picture for a rectangle of `w` x `h` pixels: a dark navy stroke with a white rim
// outside it, so that it stands out on white cards, coloured buttons and the sky alike.
std::shared_ptr<Texture> RingTexture(int w, int h, float radius, float stroke, float rim) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  const float halfW = static_cast<float>(w) * 0.5f;
  const float halfH = static_cast<float>(h) * 0.5f;
  const vec3 navy{0.07f, 0.13f, 0.30f};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Taken at the pixel's centre and folded into one quarter, so the four corners share the
      // same sums.
      const float px = std::abs(static_cast<float>(x) + 0.5f - halfW);
      const float py = std::abs(static_cast<float>(y) + 0.5f - halfH);
      // Distance inwards from the picture's rounded edge.
      const float qx = px - (halfW - radius);
      // Both are measured from the centre of the corner's circle. When both are positive the pixel
      // is in the corner and the distance is round; otherwise the nearest straight edge decides.
      const float qy = py - (halfH - radius);
      const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
      const float d = -(outside + std::min(std::max(qx, qy), 0.0f) - radius);
      // 0..rim: the white rim; rim..rim+stroke: the navy stroke; further in: clear.
      const float cover =
          std::clamp(d + 0.5f, 0.0f, 1.0f) * std::clamp(rim + stroke - d + 0.5f, 0.0f, 1.0f);
      // The 0.5 shifts blend each border over one pixel. With rim 2 and stroke 4, d = 1 is white,
      // d = 2 is half navy, d = 4 is navy and d = 7 is clear.
      const float navyShare = std::clamp(d - rim + 0.5f, 0.0f, 1.0f);
      const vec3 colour = glm::mix(vec3(1.0f), navy, navyShare);
      uint8_t* p =
          &pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      p[0] = static_cast<uint8_t>(std::lround(colour.x * 255.0f));
      p[1] = static_cast<uint8_t>(std::lround(colour.y * 255.0f));
      p[2] = static_cast<uint8_t>(std::lround(colour.z * 255.0f));
      p[3] = static_cast<uint8_t>(std::lround(cover * 255.0f));
    }
  }
  return Texture::FromRGBA(w, h, pixels.data());
}

}  // namespace

// The result points into _reachable, so it must not be kept past the next Update, which replaces
// that list.
const FocusNavigator::Candidate* FocusNavigator::Find(const Selectable* control) const {
  if (control == nullptr) return nullptr;
  for (const Candidate& c : _reachable) {
    if (c.control == control) return &c;
  }
  return nullptr;
}

// Null while the remembered control is out of reach, though _focus still holds it;
// KeepFocusReachable relies on that difference.
Selectable* FocusNavigator::focused() const {
  Selectable* control = _focus.get();
  return Find(control) != nullptr ? control : nullptr;
}

std::vector<const FocusNavigator::Candidate*> FocusNavigator::ReadingOrder() const {
  std::vector<const Candidate*> order;
  for (const Candidate& c : _reachable) order.push_back(&c);
  std::stable_sort(order.begin(), order.end(), [](const Candidate* a, const Candidate* b) {
    const vec2 ca = a->centre(), cb = b->centre();
    if (std::abs(ca.y - cb.y) > kRowTolerance) return ca.y > cb.y;  // y up: higher reads first
    return ca.x < cb.x;
  });
  return order;
}

const FocusNavigator::Candidate* FocusNavigator::FirstFocus() const {
  const Candidate* best = nullptr;
  for (const Candidate* c : ReadingOrder()) {
    // The strict comparison lets the earliest in reading order win among equal priorities.
    if (best == nullptr || c->control->focusPriority > best->control->focusPriority) best = c;
  }
  return best;
}

void FocusNavigator::SetFocus(Selectable* control, bool chosenByPlayer) {
  Selectable* before = _focus.get();
  // Set before the early return, so choosing the control that already has the focus still marks it
  // as chosen.
  _chosenByPlayer = chosenByPlayer;
  if (control == before) return;
  if (before != nullptr) {
    // Drops dead references and any older entry for this control, so it appears once, as the
    // newest.
    std::erase_if(_history, [before](const Ref<Selectable>& r) { return r.get() == before || !r; });
    _history.emplace_back(before);
    if (_history.size() > kHistoryLength) _history.erase(_history.begin());
  }
  _focus = control;
}

void FocusNavigator::Focus(Selectable* control) {
  SetFocus(control, true);
}

// Leaves a reachable focus alone, else returns to the latest reachable control in the history,
// else takes the first focus. When a dialog covers focused button A, SetFocus puts A in the
// history; when the dialog closes and its controls leave reach, the backward search finds A again.
void FocusNavigator::KeepFocusReachable() {
  if (_reachable.empty()) return;  // between two panels: keep what we had for when one comes
  Selectable* current = _focus.get();
  if (current != nullptr && Find(current) != nullptr) {
    // A first focus nobody chose gives way to a control of higher priority coming into reach.
    if (!_chosenByPlayer) {
      const Candidate* first = FirstFocus();
      if (first->control->focusPriority > current->focusPriority) SetFocus(first->control, false);
    }
    return;
  }
  for (auto it = _history.rbegin(); it != _history.rend(); ++it) {
    Selectable* earlier = it->get();
    if (earlier != nullptr && earlier != current && Find(earlier) != nullptr) {
      // A reverse iterator's base() is one element further on, so next(it).base() is the element
      // that `it` refers to. The erase invalidates the loop's iterators, hence the return below.
      _history.erase(std::next(it).base());
      SetFocus(earlier, true);
      return;
    }
  }
  // The list is not empty here, so FirstFocus can't give null. Passing false lets a control of
  // higher priority take over later.
  SetFocus(FirstFocus()->control, false);
}

void FocusNavigator::Update(std::vector<Candidate> reachable, float realDelta) {
  _reachable = std::move(reachable);
  if (!Input::pointerEvents().empty() || Input::mouseDelta() != vec2(0.0f)) PointerUsed();
  // Must come before ReadInputs, so that keys act on a control from the new list and not on one
  // that has left it.
  KeepFocusReachable();
  ReadInputs(realDelta);
}

void FocusNavigator::ReadInputs(float realDelta) {
  struct Binding {
    KeyCode key;
    GamepadButton pad;
    GamepadAxis axis;
    float sign;
  };
  // The row number is cast to Direction below, so the rows must keep that enum's order. The sign
  // turns each stick axis so that a push in the row's direction is positive.
  static constexpr Binding kBindings[4] = {
      {KeyCode::Up, GamepadButton::DpadUp, GamepadAxis::LeftY, -1.0f},
      {KeyCode::Down, GamepadButton::DpadDown, GamepadAxis::LeftY, 1.0f},
      {KeyCode::Left, GamepadButton::DpadLeft, GamepadAxis::LeftX, -1.0f},
      {KeyCode::Right, GamepadButton::DpadRight, GamepadAxis::LeftX, 1.0f},
  };
  for (int i = 0; i < 4; ++i) {
    const Binding& b = kBindings[i];
    const bool held = Input::GetKey(b.key) || Input::GetGamepadButton(b.pad) ||
                      Input::GetGamepadAxis(b.axis) * b.sign > kStickThreshold;
    // A key tapped between two frames went down without being held at either.
    const bool tapped = Input::GetKeyDown(b.key) || Input::GetGamepadButtonDown(b.pad);
    Held& h = _held[i];
    bool fire = false;
    // A new press fires at once and restarts the clock; the repeats wait for the longer first
    // delay.
    if ((held && !h.down) || (tapped && !h.down)) {
      fire = true;
      h.heldFor = 0.0f;
      h.nextRepeat = kRepeatDelaySeconds;
    } else if (held) {
      h.heldFor += realDelta;
      if (h.heldFor >= h.nextRepeat) {
        fire = true;
        // Adding to the due time, instead of restarting from heldFor, keeps the rhythm even across
        // uneven frames. A long frame still gives one repeat per call.
        h.nextRepeat += kRepeatSeconds;
      }
    }
    // A tap that is already over leaves this false, so the next tap fires again.
    h.down = held;
    if (fire) Move(static_cast<Direction>(i));
  }
  if (Input::GetKeyDown(KeyCode::Tab)) {
    Tab(Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift));
  }
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(kKeypadEnter) ||
      Input::GetKeyDown(KeyCode::Space) || Input::GetGamepadButtonDown(GamepadButton::A)) {
    Submit();
  }
  if (Input::GetGamepadButtonDown(GamepadButton::B)) Back();
}

// Returns true when the press is used up: by bringing the focus into view, or because there is
// nothing to move to. The state is read before _navigating changes, so the first arrow or Tab only
// reveals and the second one moves.
bool FocusNavigator::Reveal() {
  if (_reachable.empty()) return true;
  const bool wasHidden = !_navigating || focused() == nullptr;
  _navigating = true;
  if (focused() == nullptr) KeepFocusReachable();
  return wasHidden;
}

void FocusNavigator::Move(Direction direction) {
  if (Reveal()) return;
  Selectable* current = focused();
  const Candidate* from = Find(current);
  if (from == nullptr) return;
  if (direction == Direction::Left || direction == Direction::Right) {
    if (current->Adjust(direction == Direction::Left ? -1 : 1)) return;
  }
  const bool vertical = direction == Direction::Up || direction == Direction::Down;
  const float sign = (direction == Direction::Up || direction == Direction::Right) ? 1.0f : -1.0f;
  const int along = vertical ? 1 : 0;
  const int across = vertical ? 0 : 1;
  const vec2 c = from->centre();
  const Candidate* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Candidate& other : _reachable) {
    if (other.control == current) continue;
    const vec2 p = other.centre();
    const float distance = (p[along] - c[along]) * sign;
    if (distance <= 1.0f) continue;
    // Controls in line with this one (their extents overlap across the move) are the natural
    // next stop, the most nearly in line first; others count their sideways offset four times
    // as much.
    const bool inLine =
        Overlap(from->min[across], from->max[across], other.min[across], other.max[across]);
    // Sideways, only a control in the same row: Right from a lone button over a row must not
    // jump down to the row's far end.
    if (!vertical && !inLine) continue;
    const float score = distance + (inLine ? 0.5f : 2.0f) * std::abs(p[across] - c[across]);
    if (score < bestScore) {
      bestScore = score;
      best = &other;
    }
  }
  if (best != nullptr) SetFocus(best->control, true);
}

void FocusNavigator::Tab(bool backwards) {
  if (Reveal()) return;
  const std::vector<const Candidate*> order = ReadingOrder();
  const Selectable* current = focused();
  const auto it = std::find_if(order.begin(), order.end(),
                               [current](const Candidate* c) { return c->control == current; });
  if (it == order.end()) return;
  const auto index = static_cast<size_t>(it - order.begin());
  const size_t n = order.size();
  // Wraps at both ends. Going back adds n - 1 because the index is unsigned: with 4 controls,
  // index 0 goes to 3.
  SetFocus(order[(index + (backwards ? n - 1 : 1)) % n]->control, true);
}

// Unlike Move and Tab, this doesn't spend the press on revealing the focus: the control is
// submitted at once.
void FocusNavigator::Submit() {
  if (_reachable.empty()) return;
  _navigating = true;
  if (focused() == nullptr) KeepFocusReachable();
  if (Selectable* control = focused()) control->Submit();
}

void FocusNavigator::Back() {
  // The topmost back control in reach: the one of the dialog in front.
  for (auto it = _reachable.rbegin(); it != _reachable.rend(); ++it) {
    if (it->control->isBackControl) {
      _navigating = true;
      // The focus stays where it was. Returning right after means the iterator isn't used again,
      // whatever the control's handler does.
      it->control->Submit();
      return;
    }
  }
}

void FocusNavigator::DrawRing(UiPainter& painter) {
  if (!ringVisible()) return;
  const auto* rect = focused()->GetComponent<RectTransform>();
  if (rect == nullptr) return;
  const auto corners = rect->GetWorldCorners();
  // Starts inside out, so the first corner sets both bounds; a rotated control gets its upright
  // bounding box.
  vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
  for (const vec3& corner : corners) {
    min = glm::min(min, vec2(corner));
    max = glm::max(max, vec2(corner));
  }
  const vec2 screen = painter.screenSize();
  // Sizes follow the screen's height, as the canvases scale with it.
  const float scale = std::max(0.5f, screen.y / 720.0f);
  const float gap = 4.0f * scale;
  const float stroke = std::round(4.0f * scale);
  const float rim = std::round(2.0f * scale);
  // On a 720-pixel-high screen the pad is 4 + 4 + 2 = 10, so a control 200 wide gets a picture 220
  // wide.
  const float pad = gap + stroke + rim;
  const int w = static_cast<int>(std::ceil(max.x - min.x + 2.0f * pad));
  const int h = static_cast<int>(std::ceil(max.y - min.y + 2.0f * pad));
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return;
  // The lookup adds an empty entry for a new size, and the picture is made once and reused while
  // that entry lasts.
  auto& texture = _ringTextures[{w, h}];
  if (!texture) {
    if (_ringTextures.size() > 32) {
      _ringTextures.clear();
      // Clearing the map destroys the entry that `texture` refers to, so this call must end here
      // without drawing; a later one makes the picture anew.
      return;
    }
    texture = RingTexture(w, h, std::min(22.0f * scale, static_cast<float>(std::min(w, h)) * 0.5f),
                          stroke, rim);
  }
  // Steady, not pulsing: a still menu then draws the same picture and costs no redraws.
  painter.DrawImage(
      {min.x - pad, screen.y - max.y - pad, static_cast<float>(w), static_cast<float>(h)}, texture);
}

}  // namespace engine
