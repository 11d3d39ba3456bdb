#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/virtual_input.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"

// A floating on-screen joystick: it appears where the player presses on its screen area, and
// while the finger is held publishes the finger's offset from that point as one or two named
// axes, full deflection at maxHandleDistance pixels. Screen y grows upwards, so the vertical axis
// is negative when the finger is above the centre: pushing up asks for nose up with the default
// "Pitch" reading. For the plane to follow it, the scene names its axes "Roll" and "Pitch".
//
// The axes are registered while the component is enabled. Releasing the finger centres the axes
// and the handle and hides both images until the next press.
class AirplaneTouchControl : public engine::Component, public engine::PointerHandler {
 public:
  enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

  AxisOption axesToUse = AxisOption::Both;
  std::string horizontalAxisName = "Horizontal";
  std::string verticalAxisName = "Vertical";
  float Xsensitivity = 1.0f;
  float Ysensitivity = 1.0f;
  // The stick's base, moved to the press; the knob is a child of the base, moved by the finger's
  // offset from the press (in screen pixels, whatever the canvas scale).
  engine::Ref<engine::Image> baseImage;
  engine::Ref<engine::Image> handleImage;
  float maxHandleDistance = 100.0f;  // stick radius, screen pixels

  void OnPointerDown(const engine::PointerEventData& event) override;
  void OnPointerUp(const engine::PointerEventData& event) override;

  bool dragging() const { return m_Dragging; }
  int pointerId() const { return m_Id; }
  const engine::vec3& center() const { return m_Center; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void SetAxes(float horizontal, float vertical);

  bool m_UseX = false;
  bool m_UseY = false;
  std::shared_ptr<engine::VirtualAxis> m_HorizontalVirtualAxis;
  std::shared_ptr<engine::VirtualAxis> m_VerticalVirtualAxis;
  bool m_Dragging = false;
  int m_Id = -1;
  engine::vec3 m_Center{0.0f};
};
