#include "engine/render/graphics.h"

#include "engine/render/part_geometry.h"
#include "engine/render/render_system.h"

namespace engine {

void RenderSystem::SetTarget(RenderTexture* target) {
  _target = target;
  RenderTexture* t = target != nullptr             ? target
                     : _context.drawing != nullptr ? _context.drawing
                                                   : _frame.get();
  glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer());
  glViewport(0, 0, t->width(), t->height());
  ApplyScissor(_context, *t);
}

void RenderSystem::DrawScreenQuad(Material& material, const std::array<vec3, 4>& positions,
                                  const std::array<vec2, 4>& uv0, const std::array<vec3, 4>& uv1,
                                  const mat4& projection) {
  if (_quad.Draw(material, positions, uv0, uv1, projection)) ++_drawCalls;
}

void RenderSystem::BlitWithRays(RenderTexture& source, RenderTexture& destination,
                                Material& material, const std::array<vec3, 4>& rays) {
  const std::shared_ptr<Texture> previous = material.GetTexture("_MainTex");
  material.SetTexture("_MainTex", source.colorTexture());
  SetTarget(&destination);
  ForEachPiece(_context, destination,
               [&] { DrawScreenQuad(material, kScreenCorners, kScreenUvs, rays, kScreenOrtho); });
  material.SetTexture("_MainTex", previous);
}

void RenderSystem::CopyColor(const RenderTexture& source, const RenderTexture& destination) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination.framebuffer());
  ApplyScissor(_context, destination);
  ForEachPiece(_context, destination, [&] {
    glBlitFramebuffer(0, 0, source.width(), source.height(), 0, 0, destination.width(),
                      destination.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
  });
  SetTarget(nullptr);
}

namespace Graphics {

void Blit(RenderTexture& source, RenderTexture& destination) {
  RenderSystem* rs = RenderSystem::Current();
  if (rs == nullptr) return;
  static std::shared_ptr<Material> copy = Material::Create("Hidden/Copy");
  Blit(source, destination, *copy);
}

void Blit(RenderTexture& source, RenderTexture& destination, Material& material, int /*pass*/) {
  RenderSystem* rs = RenderSystem::Current();
  if (rs == nullptr) return;
  rs->BlitWithRays(source, destination, material, {});
}

void SetRenderTarget(RenderTexture& target) {
  if (RenderSystem* rs = RenderSystem::Current()) rs->SetTarget(&target);
}

void DrawScreenQuad(Material& material, const std::array<ScreenVertex, 4>& corners, int /*pass*/) {
  RenderSystem* rs = RenderSystem::Current();
  if (rs == nullptr) return;
  std::array<vec3, 4> p;
  std::array<vec2, 4> uv0;
  std::array<vec3, 4> uv1;
  for (size_t i = 0; i < 4; ++i) {
    p[i] = corners[i].position;
    uv0[i] = corners[i].uv0;
    uv1[i] = corners[i].uv1;
  }
  rs->DrawScreenQuad(material, p, uv0, uv1, kScreenOrtho);
}

}  // namespace Graphics

}  // namespace engine
