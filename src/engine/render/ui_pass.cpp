#include <chrono>
#include <cstdio>

#include "engine/render/part_geometry.h"
#include "engine/render/render_system.h"

// The UI pass: the UI painter's drawers recorded (with the frame rate when it is shown) and drawn
// over the frame, scissored to the part being redrawn.

namespace engine {

void RenderSystem::UiPass() {
  // A frame drawn whole every time records its UI here, after the cameras; a throttled one
  // recorded it first, to see whether anything changed.
  if (!_context.throttled) {
    RecordUi();
    _uiMeshCurrent = false;
  }
  DrawUi();
}

void RenderSystem::RecordUi() {
  _painter.Clear();
  _painter.SetScreenSize(
      {static_cast<float>(_context.size.x), static_cast<float>(_context.size.y)});
  UiPainter::RunDrawers(_painter);
  if (showFps) DrawFps();
}

void RenderSystem::DrawUi() {
  if (_painter.vertices().empty()) return;

  Mesh& mesh = *_uiMesh;
  // The UI's vertices go to the GL once for all its batches, and not again while they stay as
  // they were (a menu nobody touches, over a moving world).
  if (!_uiMeshCurrent) {
    mesh.positions.clear();
    mesh.colors.clear();
    mesh.uvs.clear();
    mesh.normals.clear();
    for (const UiVertex& v : _painter.vertices()) {
      mesh.positions.emplace_back(v.position, 0.0f);
      mesh.colors.push_back(v.color);
      mesh.uvs.push_back(v.uv);
    }
    mesh.BindDynamic();
    _uiMeshCurrent = true;
  }
  SetTarget(nullptr);
  const float w = static_cast<float>(_context.uiTarget->width()),
              h = static_cast<float>(_context.uiTarget->height());
  const mat4 projection = glm::ortho(0.0f, w, h, 0.0f, -1.0f, 1.0f);
  for (const auto& batch : _painter.batches()) {
    _ui->SetTexture("_MainTex", batch.texture);
    const Shader::Program* program = UseMaterial(*_ui, nullptr);
    if (program == nullptr) break;
    if (const GLint loc = program->Location("u_viewProj"); loc >= 0) {
      glUniformMatrix4fv(loc, 1, GL_FALSE, &projection[0][0]);
    }
    ForEachPiece(_context, *_context.uiTarget, [&] {
      if (batch.clip) {
        const Rect& c = *batch.clip;
        glm::ivec4 box(static_cast<GLint>(c.x), static_cast<GLint>(h - c.yMax()), 0, 0);
        box.z = box.x + static_cast<GLsizei>(c.width);
        box.w = box.y + static_cast<GLsizei>(c.height);
        if (_context.part)
          box = glm::ivec4(
              glm::max(glm::ivec2(box), glm::ivec2(*_context.part)),
              glm::min(glm::ivec2(box.z, box.w), glm::ivec2(_context.part->z, _context.part->w)));
        glEnable(GL_SCISSOR_TEST);
        glScissor(box.x, box.y, std::max(box.z - box.x, 0), std::max(box.w - box.y, 0));
      } else {
        ApplyScissor(_context, *_context.uiTarget);
      }
      mesh.DrawRange(batch.firstVertex, batch.vertexCount);
      ++_drawCalls;
    });
  }
  glDisable(GL_SCISSOR_TEST);
  _ui->SetTexture("_MainTex", nullptr);
  _painter.Clear();
}

void RenderSystem::DrawFps() {
  // The figure changes twice a second: readable, and it averages over the frames in between.
  const auto now = std::chrono::steady_clock::now();
  if (_fpsFrames == 0) _fpsSince = now;
  ++_fpsFrames;
  const double seconds = std::chrono::duration<double>(now - _fpsSince).count();
  if (seconds >= 0.5) {
    char text[48];
    std::snprintf(text, sizeof(text), "%.0f fps  %.1f ms", (_fpsFrames - 1) / seconds,
                  1000.0 * seconds / (_fpsFrames - 1));
    _fpsText = text;
    _fpsFrames = 1;
    _fpsSince = now;
  }
  if (_fpsText.empty()) return;
  TextStyle style;
  style.size = 18.0f;
  const Rect box{8.0f, 6.0f, 200.0f, 24.0f};
  style.color = {0.0f, 0.0f, 0.0f, 0.6f};
  _painter.DrawText(_fpsText, {box.x + 1.0f, box.y + 1.0f, box.width, box.height}, style);
  style.color = {1.0f, 1.0f, 1.0f, 1.0f};
  _painter.DrawText(_fpsText, box, style);
}

}  // namespace engine
