#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtx/string_cast.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/components/bloom_effect.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/scene_fixture.h"

// The kept picture: frames drawn into the window, in part onto a kept back buffer, and a frozen
// world redrawn only when something it shows changes.

namespace {

using engine::Color;
using engine::vec3;

class KeptPictureTest : public test::SceneTest {};

// A renderer that presents draws each frame straight into the window's framebuffer and reads it
// back from there (before the swap). A camera that clears only depth still draws over the one
// before it, and the kept picture of a frozen world is put back under a changed UI, over whatever
// the swap left in the buffer.
TEST_F(KeptPictureTest, PresentsTheFrameToTheWindow) {
  auto& presenting = engine.AddSystem(
      std::make_unique<engine::RenderSystem>([] { return glm::ivec2(kWidth, kHeight); }, true));
  engine::Camera& below = MakeCamera({0, 0, -10}, {0.25f, 0.5f, 0.75f, 1});
  below.cullingMask = 1u << 0;
  engine::Camera& over = MakeCamera({0, 0, -10});
  over.depth = 1;
  over.clearFlags = engine::CameraClear::DepthOnly;
  over.cullingMask = 1u << 8;
  Box("Left", {-3, 0, 0}, {1, 0, 0, 1});
  Box("Right", {3, 0, 0}, {0, 1, 0, 1}).SetLayer(8);
  const auto window = [](int x, int y) {
    uint8_t pixel[4] = {0, 0, 0, 0};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return vec3(pixel[0], pixel[1], pixel[2]) / 255.0f;
  };
  const auto expectPicture = [&](const char* when) {
    SCOPED_TRACE(when);
    const test::Picture frame{kWidth, kHeight, presenting.ReadFrame()};
    auto* camera = engine::Camera::main();
    for (const auto& [world, colour] :
         {std::pair{vec3(-3, 0, 0), vec3(1, 0, 0)}, std::pair{vec3(3, 0, 0), vec3(0, 1, 0)}}) {
      const vec3 p = camera->WorldToScreenPoint(world, {kWidth, kHeight});
      const int x = static_cast<int>(p.x), y = kHeight - 1 - static_cast<int>(p.y);
      EXPECT_TRUE(Near(window(x, y), colour)) << glm::to_string(window(x, y));
      EXPECT_TRUE(Near(frame.At(x, y), colour));
    }
    EXPECT_TRUE(Near(window(kWidth / 2, kHeight - 4), {0.25f, 0.5f, 0.75f}, 0.02f))
        << "the first camera's background shows through";
    EXPECT_TRUE(Near(frame.At(kWidth / 2, kHeight - 4), {0.25f, 0.5f, 0.75f}, 0.02f));
  };
  Frame();
  expectPicture("drawn");
  EXPECT_EQ(presenting.frame()->colorTexture(), nullptr) << "no frame image of its own";

  presenting.redrawOnChange = true;
  engine::Time::SetTimeScale(0.0f);
  Frames(2);
  const long pictures = presenting.frameCounts().cameraFrames;
  const int drawer = engine::UiPainter::AddDrawer([](engine::UiPainter& ui) {
    ui.FillRect({0, 0, 20, 30}, {1, 1, 1, 1});
  });
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Frame();
  engine::UiPainter::RemoveDrawer(drawer);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(presenting.frameCounts().cameraFrames, pictures) << "the world was not redrawn";
  expectPicture("kept under the UI");
  EXPECT_TRUE(Near(window(5, 5), {1, 1, 1}));
}

// In the window's framebuffer, which keeps nothing across a swap, a frame redrawn in part still
// shows all of the picture and the UI.
TEST_F(KeptPictureTest, APartRedrawInTheWindowKeepsTheRestOfTheFrame) {
  auto& presenting = engine.AddSystem(
      std::make_unique<engine::RenderSystem>([] { return glm::ivec2(kWidth, kHeight); }, true));
  MakeCamera({0, 0, -10}, {0.25f, 0.5f, 0.75f, 1});
  engine::SceneObject& mover = Box("Mover", {-3, 0, 0}, {1, 0, 0, 1});
  Box("Still", {3, 0, 0}, {0, 1, 0, 1});
  const int drawer = engine::UiPainter::AddDrawer([](engine::UiPainter& ui) {
    ui.FillRect({0, 0, 20, 30}, {1, 1, 1, 1});
  });
  presenting.redrawOnChange = true;
  presenting.redrawChangedParts = true;
  engine::Time::SetTimeScale(0.0f);
  Frames(2);
  const long parts = presenting.frameCounts().partFrames;
  mover.transform().SetPosition({-3, 0.2f, 0});
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const test::Picture shot{kWidth, kHeight, (Frame(), presenting.ReadFrame())};
  engine::UiPainter::RemoveDrawer(drawer);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(presenting.frameCounts().partFrames, parts + 1);
  auto* camera = engine::Camera::main();
  for (const auto& [world, colour] :
       {std::pair{vec3(-3, 0.2f, 0), vec3(1, 0, 0)}, std::pair{vec3(3, 0, 0), vec3(0, 1, 0)}}) {
    const vec3 p = camera->WorldToScreenPoint(world, {kWidth, kHeight});
    EXPECT_TRUE(Near(shot.At(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)), colour));
  }
  EXPECT_TRUE(Near(shot.At(kWidth - 4, kHeight - 4), {0.25f, 0.5f, 0.75f}, 0.02f));
  EXPECT_TRUE(Near(shot.At(5, 5), {1, 1, 1})) << "the UI";
}

// Where the window's back buffer keeps the last frame (it is shown by copying parts of it), a
// part is drawn straight onto it and the renderer names the parts to show: everything outside
// them is left exactly as it was, and the frame equals a whole redraw of the scene. Things that
// change far apart are drawn as pieces of their own. While the back buffer holds nothing (after
// a swap) the frame is drawn whole and shown whole; so is a change of the UI alone.
TEST_F(KeptPictureTest, APartOnAKeptBackBufferChangesOnlyThePartsItShows) {
  struct Setting {
    float glow, scale;
  };
  for (const Setting setting : {Setting{1.0f, 1.0f}, Setting{0.0f, 0.75f}}) {
    SCOPED_TRACE(setting.scale);
    TearDown();
    SetUp();
    auto& presenting = engine.AddSystem(
        std::make_unique<engine::RenderSystem>([] { return glm::ivec2(kWidth, kHeight); }, true));
    bool kept = false;
    presenting.windowKeepsFrame = [&kept] { return kept; };
    MakeCamera({0, 0, -10}, {0.25f, 0.5f, 0.75f, 1})
        .sceneObject()
        .AddComponent<engine::BloomEffect>()
        .intensity = setting.glow;
    presenting.backdropScale = renderer->backdropScale = setting.scale;
    engine::SceneObject& mover = Box("Mover", {-3, 0, 0}, {1, 1, 1, 1}, 0.5f);
    engine::SceneObject& far = Box("Far", {4, -2, 0}, {1, 1, 0, 1}, 0.5f);
    Box("Still", {3, 0, 0}, {0, 1, 0, 1});
    const int drawer = engine::UiPainter::AddDrawer([](engine::UiPainter& ui) {
      ui.FillRect({0, 0, kWidth, 40}, {1, 1, 1, 0.5f});  // over the mover's path
    });
    presenting.redrawOnChange = true;
    presenting.redrawChangedParts = true;
    engine::Time::SetTimeScale(0.0f);
    const auto window = [] {
      test::Picture picture{kWidth, kHeight, std::vector<uint8_t>(kWidth * kHeight * 4)};
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
      return picture;  // bottom row first, as the parts' rectangles count
    };
    // Pixels of the window unlike the same scene drawn whole now, and those changed since
    // `before` outside the parts the renderer named.
    const auto compare = [&](const test::Picture& before, int& outsideChanged) {
      const test::Picture after = window(), reference = {kWidth, kHeight, renderer->ReadFrame()};
      int unlike = 0;
      outsideChanged = 0;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const bool inside = std::any_of(
              presenting.windowParts().begin(), presenting.windowParts().end(),
              [&](const glm::ivec4& p) { return x >= p.x && x < p.z && y >= p.y && y < p.w; });
          if (!inside && after.At(x, y) != before.At(x, y)) ++outsideChanged;
          const vec3 difference = glm::abs(after.At(x, y) - reference.At(x, kHeight - 1 - y));
          if (glm::any(glm::greaterThan(difference, vec3(2.5f / 255)))) ++unlike;
        }
      }
      return unlike;
    };
    const std::vector<glm::ivec4> whole = {{0, 0, kWidth, kHeight}};
    int outside = 0;
    Frame();
    EXPECT_EQ(presenting.windowParts(), whole) << "nothing kept yet: shown whole";
    kept = true;
    Frames(20);  // the UI has stayed as it is: parts go straight onto the window
    EXPECT_FALSE(presenting.frameChanged());
    EXPECT_TRUE(presenting.windowParts().empty()) << "nothing new: nothing to show";
    struct Move {
      vec3 mover, far;
      size_t pieces;
    };
    const Move moves[] = {{{-3, 0.3f, 0}, {4, -2, 0}, 1},
                          {{-2.5f, 2.2f, 0}, {4.3f, -2.2f, 0}, 2},
                          {{-2.5f, 2.2f, 1.0f}, {4.3f, -2.2f, 0}, 1}};
    for (const Move& move : moves) {
      SCOPED_TRACE(glm::to_string(move.mover));
      const long parts = presenting.frameCounts().partFrames;
      const test::Picture before = window();
      mover.transform().SetPosition(move.mover);
      far.transform().SetPosition(move.far);
      Frame();
      EXPECT_EQ(presenting.frameCounts().partFrames, parts + 1);
      EXPECT_EQ(presenting.windowParts().size(), move.pieces);
      long area = 0;
      for (const glm::ivec4& p : presenting.windowParts()) area += (p.z - p.x) * (p.w - p.y);
      EXPECT_LT(area, kWidth * kHeight / 2);
      EXPECT_EQ(compare(before, outside), 0);
      EXPECT_EQ(outside, 0);
    }
    // The UI changing after parts went straight onto the window redraws the world whole once;
    // the next change of the UI alone puts it over the kept picture.
    const int button = engine::UiPainter::AddDrawer([](engine::UiPainter& ui) {
      ui.FillRect({kWidth - 60, kHeight - 30, 50, 20}, {1, 0.5f, 0, 1});
    });
    const long pictures = presenting.frameCounts().cameraFrames;
    Frame();
    EXPECT_EQ(presenting.frameCounts().cameraFrames, pictures + 1);
    EXPECT_EQ(presenting.windowParts(), whole);
    EXPECT_EQ(compare(window(), outside), 0);
    engine::UiPainter::RemoveDrawer(button);
    Frame();
    EXPECT_EQ(presenting.frameCounts().cameraFrames, pictures + 1) << "the UI alone changed";
    EXPECT_EQ(presenting.windowParts(), whole);
    EXPECT_EQ(compare(window(), outside), 0);
    const test::Picture before = window();
    mover.transform().SetPosition({-3, 0.3f, 0});
    Frame();
    EXPECT_EQ(presenting.windowParts().size(), 1u) << "onto the kept picture, in part";
    EXPECT_EQ(compare(before, outside), 0);
    EXPECT_EQ(outside, 0);
    kept = false;  // swapped since: the back buffer holds nothing
    const long parts = presenting.frameCounts().partFrames;
    mover.transform().SetPosition({-3, 0, 0});
    Frame();
    EXPECT_EQ(presenting.frameCounts().partFrames, parts);
    EXPECT_EQ(presenting.windowParts(), whole);
    EXPECT_EQ(compare(window(), outside), 0);
    engine::UiPainter::RemoveDrawer(drawer);
    engine::Time::SetTimeScale(1.0f);
  }
}

// A frozen world is drawn once and then kept: frames with nothing new draw nothing, and each
// kind of change (an object moved, hidden or recoloured, the camera or the fog changed, the
// game's clock running again) brings exactly one new picture, which shows it. The UI changing
// alone redraws the frame over the kept picture, without the cameras.
// A fade-to-sky fog described to the renderer, switched off: its settings change nothing seen
// here, but a frozen world must still be redrawn when they change.
class SkyFogProbe : public engine::Component, public engine::PostProcess {
 public:
  float exposure = 1.0f;
  bool DescribeSkyFog(engine::Camera& /*camera*/, engine::SkyFog& fog) override {
    fog.skyExposure = exposure;
    return true;
  }
  void OnRenderImage(engine::Camera&, engine::RenderTexture& source,
                     engine::RenderTexture& destination) override {
    engine::Graphics::Blit(source, destination);
  }
};

TEST_F(KeptPictureTest, FrozenWorldIsRedrawnOnlyWhenItChanges) {
  engine::Camera& camera = MakeCamera({0, 0, -10}, {0, 0, 0, 1});
  SkyFogProbe& skyFog = camera.sceneObject().AddComponent<SkyFogProbe>();
  engine::SceneObject& box = Box("Box", {0, 0, 0}, {1, 0, 0, 1}, 2.0f);
  // A second box for the changes that leave no field of the material, the mesh or the renderer
  // as it was but the one that changed: its keywords, its shader, its texture's pixels, its mesh
  // edited in place, a global value.
  engine::SceneObject& probe = Box("Probe", {3, 0, 0}, {1, 1, 1, 1});
  engine::Material& probeMaterial = *probe.GetComponent<engine::MeshRenderer>()->sharedMaterial();
  probeMaterial.EnableKeyword("PROBE_A");
  const uint8_t white[4] = {255, 255, 255, 255}, blue[4] = {0, 0, 255, 255};
  const std::shared_ptr<engine::Texture> probeTexture = engine::Texture::FromRGBA(1, 1, white);
  probeMaterial.SetTexture("_MainTex", probeTexture);
  engine::Mesh& probeMesh = *probe.GetComponent<engine::MeshFilter>()->mesh;
  renderer->redrawOnChange = true;
  engine::Time::SetTimeScale(0.0f);
  Frames(2);
  const auto& counts = renderer->frameCounts();
  const long firstPictures = counts.cameraFrames;
  EXPECT_EQ(firstPictures, 1);
  Frames(20);
  EXPECT_EQ(counts.cameraFrames, firstPictures);
  EXPECT_EQ(counts.drawn, firstPictures) << "no UI and no change: nothing drawn";
  EXPECT_FALSE(renderer->frameChanged());
  EXPECT_TRUE(Near(Shot().At(kWidth / 2, kHeight / 2), {1, 0, 0})) << "the kept picture";

  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"moved",
       [&] {
         box.transform().SetPosition({20, 0, 0});
       }},
      {"moved back",
       [&] {
         box.transform().SetPosition({0, 0, 0});
       }},
      {"recoloured",
       [&] {
         box.GetComponent<engine::MeshRenderer>()->sharedMaterial()->SetColor({0, 1, 0, 1});
       }},
      {"camera turned", [&] { camera.fieldOfView = 30.0f; }},
      {"fog", [&] { engine::RenderSettings::fog = true; }},
      {"hidden", [&] { box.SetActive(false); }},
      {"shown", [&] { box.SetActive(true); }},
      {"sky fog's settings", [&] { skyFog.exposure = 2.0f; }},
      {"clock running", [&] { engine::Time::SetTimeScale(1.0f); }},
      {"keyword swapped",
       [&] {
         probeMaterial.DisableKeyword("PROBE_A");
         probeMaterial.EnableKeyword("PROBE_B");
       }},
      {"shader swapped", [&] { probeMaterial.SetShader(engine::Shader::Find("Lit")); }},
      {"texture's pixels", [&] { probeTexture->SetPixels(1, 1, blue); }},
      {"mesh edited in place",
       [&] {
         for (vec3& p : probeMesh.positions) p *= 1.5f;
         probeMesh.MarkChanged();
       }},
      {"global value",
       [&] {
         engine::SetGlobalVector("_ProbeTint", {0.5f, 0.5f, 0.5f, 1});
       }},
  };
  long pictures = counts.cameraFrames;
  for (const auto& [what, change] : changes) {
    change();
    Frames(1);
    if (std::string(what) == "clock running") engine::Time::SetTimeScale(0.0f);
    Frames(5);
    EXPECT_EQ(counts.cameraFrames, pictures + 1) << what;
    pictures = counts.cameraFrames;
  }
  engine::RenderSettings::fog = false;
  Frames(1);
  pictures = counts.cameraFrames;
  EXPECT_TRUE(Near(Shot().At(kWidth / 2, kHeight / 2), {0, 1, 0})) << "the recoloured box";

  bool wide = false;
  const int drawer = engine::UiPainter::AddDrawer([&](engine::UiPainter& ui) {
    ui.FillRect({0, 0, wide ? 40.0f : 20.0f, 30}, {0, 0, 1, 1});
  });
  Frames(3);
  const long drawn = counts.drawn;
  wide = true;
  const test::Picture shot = Shot(3);
  engine::UiPainter::RemoveDrawer(drawer);
  EXPECT_EQ(counts.drawn, drawn + 1) << "the UI changed once";
  EXPECT_EQ(counts.cameraFrames, pictures) << "the world did not";
  EXPECT_TRUE(Near(shot.At(30, 5), {0, 0, 1}));
  EXPECT_TRUE(Near(shot.At(kWidth / 2, kHeight / 2), {0, 1, 0}));
  engine::Time::SetTimeScale(1.0f);
}

// A change confined to one renderer redraws only its part of the frame, where it was and where
// it is, and the frame is then what a whole redraw gives: the scene, the bloom's glow spreading
// around it and the UI over it, also when the picture is drawn smaller than the frame. A change
// to the camera, or one that covers much of the frame, redraws all of it.
TEST_F(KeptPictureTest, ChangedPartsAloneAreRedrawnAndMatchAWholeRedraw) {
  engine::Camera& camera = MakeCamera({0, 0, -10}, {0.2f, 0.3f, 0.5f, 1});
  auto& bloom = camera.sceneObject().AddComponent<engine::BloomEffect>();
  bloom.intensity = 1.0f;
  bloom.threshold = 0.5f;
  Box("Wall", {0, 0, 3}, {0.4f, 0.6f, 0.3f, 1}, 7.0f);
  engine::SceneObject& mover = Box("Mover", {-2, 0, 0}, {1, 1, 1, 1}, 0.6f);  // bright: it glows
  Box("Still", {3, 1, 0}, {1, 0.2f, 0.2f, 1});
  bool wideUi = false;
  const int drawer = engine::UiPainter::AddDrawer([&wideUi](engine::UiPainter& ui) {
    ui.FillRect({90, 60, wideUi ? 120.0f : 60.0f, 40}, {0, 0, 1, 0.5f});  // over the mover's way
  });
  renderer->redrawOnChange = true;
  renderer->redrawChangedParts = true;
  const auto& counts = renderer->frameCounts();
  auto& material = *mover.GetComponent<engine::MeshRenderer>()->sharedMaterial();
  struct Case {
    const char* what;
    std::function<void()> change;
    bool inPart;
  };
  const std::vector<Case> cases = {
      {"moved a little",
       [&] {
         mover.transform().SetPosition({-1.5f, 0.3f, 0});
       },
       true},
      {"recoloured",
       [&] {
         material.SetColor({1, 0.9f, 0.2f, 1});
       },
       true},
      {"hidden", [&] { mover.SetActive(false); }, true},
      {"shown", [&] { mover.SetActive(true); }, true},
      {"behind the camera",
       [&] {
         mover.transform().SetPosition({-1.5f, 0.3f, -20});
       },
       true},
      {"back in view",
       [&] {
         mover.transform().SetPosition({-1.8f, 0, 0});
       },
       true},
      {"across the frame",
       [&] {
         mover.transform().SetPosition({4, -1, -5});
       },
       false},
      {"camera moved",
       [&] {
         camera.transform().SetPosition({0.2f, 0, -10});
       },
       false},
  };
  for (const float scale : {1.0f, 0.75f}) {
    renderer->backdropScale = scale;
    camera.transform().SetPosition({0, 0, -10});
    mover.transform().SetPosition({-2, 0, 0});
    material.SetColor({1, 1, 1, 1});
    Frames(2);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at scale " + std::to_string(scale));
      const long pictures = counts.cameraFrames, parts = counts.partFrames;
      c.change();
      const test::Picture part = Shot();
      EXPECT_EQ(counts.cameraFrames, pictures + 1);
      EXPECT_EQ(counts.partFrames, parts + (c.inPart ? 1 : 0));
      EXPECT_EQ(DifferingFromAWholeRedraw(part), 0);
    }
  }
  // A camera that keeps moving (the map's glide) is drawn whole every frame; once it stands
  // still, a change is drawn in part again, on a picture that is whole and current.
  for (int i = 0; i < 5; ++i) {
    camera.transform().Translate({0.3f, 0, 0});
    Frames(1);
  }
  Frames(1);
  const long parts = counts.partFrames;
  mover.transform().Translate({0.3f, 0, 0});
  Frames(1);
  EXPECT_EQ(counts.partFrames, parts + 1);
  wideUi = true;  // then the UI alone: drawn whole over the kept picture
  EXPECT_EQ(DifferingFromAWholeRedraw(Shot()), 0) << "after the camera stopped";
  // Creeping by a few hundredths of a pixel a frame (a plane settling on its wheels, a camera
  // easing after it) is redrawn once it adds up to half a pixel, not every frame.
  const std::vector<std::pair<const char*, std::function<void()>>> creeps = {
      {"renderer",
       [&] {
         mover.transform().Translate({0.002f, 0, 0});
       }},
      {"camera",
       [&] {
         camera.transform().Translate({0.002f, 0, 0});
       }},
  };
  for (const auto& [what, creep] : creeps) {
    const long pictures = counts.cameraFrames;
    for (int i = 0; i < 60; ++i) {
      creep();
      Frames(1);
    }
    EXPECT_GE(counts.cameraFrames - pictures, 2) << what;
    EXPECT_LE(counts.cameraFrames - pictures, 12) << what;
  }
  engine::UiPainter::RemoveDrawer(drawer);
}

}  // namespace
