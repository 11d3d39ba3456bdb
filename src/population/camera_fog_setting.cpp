/*
 * Borrows the global fog switch for one render; a second pre-render call before the post-render
 * one would overwrite the saved value.
 */
#include "population/camera_fog_setting.h"

#include "engine/render/render_settings.h"

void CameraFogSetting::OnPreRender(engine::Camera& /*camera*/) {
  previousFogState = engine::RenderSettings::fog;
  engine::RenderSettings::fog = enableFog;
}

void CameraFogSetting::OnPostRender(engine::Camera& /*camera*/) {
  engine::RenderSettings::fog = previousFogState;
}
