#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/screen_effect.h"

namespace engine {

class RenderTexture;
class Texture;
class Camera;

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

// Components on a camera's object that implement this are called around that camera's
// rendering, while they are enabled: OnPreRender before anything is drawn (after the previous
// camera has finished), OnPostRender after the camera's picture, screen effects included, is on
// screen.
class CameraHook {
 public:
  virtual ~CameraHook() = default;
  virtual void OnPreRender(Camera& /*camera*/) {}
  virtual void OnPostRender(Camera& /*camera*/) {}
  // Whether the hook may draw into the camera's picture or read it. One that only switches a
  // setting for the camera's own drawing says no, and the renderer may then redraw just the
  // part of the picture that changed.
  virtual bool TouchesPicture() const { return true; }
};

// A camera looks along its object's forward axis (+z) with +x to the right of the picture and +y
// up. Enabled cameras draw every frame into the screen in ascending `depth`; one with a
// higher depth that clears only depth draws over the ones before it.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClear clearFlags = CameraClear::Skybox;
  float depth = 0.0f;
  // Layers drawn: bit (1 << layer) of each object's layer.
  uint32_t cullingMask = 0xFFFFFFFFu;
  // 0: the aspect of the picture it draws into.
  float aspectOverride = 0.0f;

  // Width over height of the last picture drawn (or of the override); 16:9 before the first.
  float aspect() const { return aspectOverride > 0.0f ? aspectOverride : _targetAspect; }
  void SetTargetAspect(float aspect) { _targetAspect = aspect; }

  // The main camera: the first enabled camera on an active object tagged "MainCamera", or
  // nullptr.
  static Camera* main();
  static constexpr const char* kMainCameraTag = "MainCamera";
  // Every enabled camera on an active object, in ascending depth (ties: creation order).
  static std::vector<Camera*> allCameras();

  mat4 viewMatrix() const;
  mat4 projectionMatrix() const;
  // Screen point in pixels (origin bottom-left, as GL) of a world point, for a picture of this
  // size; z is the distance along the view axis.
  vec3 WorldToScreenPoint(const vec3& world, vec2 screenSize) const;

 private:
  float _targetAspect = 16.0f / 9.0f;
};

}  // namespace engine
