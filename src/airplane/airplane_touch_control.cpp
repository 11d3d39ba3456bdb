#include "airplane/airplane_touch_control.h"

#include <algorithm>

#include "engine/input/input.h"

using engine::VirtualInput;

void AirplaneTouchControl::OnEnabled() {
  m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
  m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
  if (m_UseX) {
    m_HorizontalVirtualAxis = std::make_shared<engine::VirtualAxis>(horizontalAxisName);
    VirtualInput::RegisterVirtualAxis(m_HorizontalVirtualAxis);
  }
  if (m_UseY) {
    m_VerticalVirtualAxis = std::make_shared<engine::VirtualAxis>(verticalAxisName);
    VirtualInput::RegisterVirtualAxis(m_VerticalVirtualAxis);
  }
}

void AirplaneTouchControl::OnDisabled() {
  // By name: this also takes away an axis of that name that someone else registered.
  if (VirtualInput::AxisExists(horizontalAxisName)) {
    VirtualInput::UnRegisterVirtualAxis(horizontalAxisName);
  }
  if (VirtualInput::AxisExists(verticalAxisName)) {
    VirtualInput::UnRegisterVirtualAxis(verticalAxisName);
  }
  m_HorizontalVirtualAxis.reset();
  m_VerticalVirtualAxis.reset();
}

void AirplaneTouchControl::OnPointerDown(const engine::PointerEventData& event) {
  m_Dragging = true;
  m_Id = event.pointerId;
  const engine::vec3 point{event.position, 0.0f};
  if (engine::Image* base = baseImage.get()) {
    base->SetEnabled(true);
    base->transform().SetPosition(point);
    if (engine::Image* handle = handleImage.get()) {
      handle->SetEnabled(true);
      handle->transform().SetPosition(base->transform().position());
    }
  }
  m_Center = point;
}

void AirplaneTouchControl::OnFrame() {
  if (!m_Dragging) return;
  // The finger is looked up by its id: the list holds only the fingers that are down, so after
  // another finger lifts, the press's id no longer matches its index in the list.
  const engine::Touch* touch = engine::Input::FindTouch(m_Id);
  if (touch == nullptr) return;

  const engine::vec3 d = engine::vec3{touch->position, 0.0f} - m_Center;
  const float distance = glm::length(d);
  const float magnitude = std::min(distance / (maxHandleDistance + 0.01f), 1.0f);
  const engine::vec3 n = distance > 0.0f ? d / distance : engine::vec3{0.0f};
  SetAxes(magnitude * n.x * Xsensitivity, -(magnitude * n.y * Ysensitivity));

  if (engine::Image* handle = handleImage.get()) {
    const engine::vec3 offset = distance > maxHandleDistance ? n * maxHandleDistance : d;
    // The offset is in screen pixels. The base's units are canvas units, which differ from pixels
    // on a scaled canvas, so the knob is placed on the screen: it stays under the finger.
    engine::Transform& knob = handle->transform();
    if (const engine::Transform* base = knob.parent()) {
      knob.SetPosition(base->position() + offset);
    } else {
      knob.SetLocalPosition(offset);
    }
  }
}

void AirplaneTouchControl::OnPointerUp(const engine::PointerEventData& /*event*/) {
  m_Dragging = false;
  m_Id = -1;
  SetAxes(0.0f, 0.0f);
  if (engine::Image* base = baseImage.get()) {
    if (engine::Image* handle = handleImage.get()) {
      handle->transform().SetLocalPosition({0, 0, 0});
      handle->SetEnabled(false);
    }
    // The stick goes with the finger: a ring left on screen reads as a control still held.
    base->SetEnabled(false);
  }
}

void AirplaneTouchControl::SetAxes(float horizontal, float vertical) {
  if (m_UseX && m_HorizontalVirtualAxis) m_HorizontalVirtualAxis->Update(horizontal);
  if (m_UseY && m_VerticalVirtualAxis) m_VerticalVirtualAxis->Update(vertical);
}
