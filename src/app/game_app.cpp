#include "app/game_app.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "airplane/flight_bindings.h"
#include "app/data_folder.h"
#include "app/page_events.h"
#include "app/player_model.h"
#include "app/save_notice.h"
#include "app/self_playing_pilot.h"
#include "app/stop_signals.h"
#include "app/story_log.h"
#include "audio/game_sounds.h"
#include "audio/sound_settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/frame_present.h"
#include "engine/platform/game_systems.h"
#include "engine/platform/launch_clock.h"
#include "engine/platform/platform.h"
#include "engine/platform/web.h"
#include "engine/platform/window.h"
#include "engine/render/dynamic_resolution.h"
#include "engine/render/render_system.h"
#include "engine/services/game_services.h"
#include "engine/services/settings_store.h"
#include "flight_events/level_start_state.h"
#include "game_state/access_settings.h"
#include "level/pause_controller.h"
#include "scenes/scene_catalog.h"
#include "ui/display_settings.h"

namespace {

// Headless runs without --frames stop after one minute of game time.
constexpr int kDefaultHeadlessFrames = 60 * 60;

// Makes the music and effects on a worker thread while the game goes on. What the synthesiser
// mixed in (several megabytes of float tracks) was freed into that thread's own allocator arena,
// where the main thread would never reuse it: it goes back to the system. The web build has no
// threads: there each clip is made when it is first needed, and the future is empty.
std::future<void> PrepareSoundsOnAWorker() {
#ifdef __EMSCRIPTEN__
  return {};
#else
  return std::async(std::launch::async, [] {
    GameSounds::Prepare();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
  });
#endif
}

int RunHeadless(engine::Engine& engine, const CommandLine& options) {
  engine::HeadlessPlatform platform;
  engine::MainLoopOptions loop;
  loop.maxFrames = options.frames.value_or(kDefaultHeadlessFrames);
  // The music and effects are made beside the first frames, as in a window.
  const std::future<void> sounds = PrepareSoundsOnAWorker();
  // Ctrl+C or a SIGTERM (a soak script, a service manager) ends the run after the frame, the
  // normal way: the summary lines are logged and every object is destroyed.
  const StopSignals stop;
  loop.afterFrame = [&engine, &stop](int) {
    if (stop.received()) engine.RequestQuit();
  };
  const int ran = engine::RunMainLoop(engine, platform, loop);
  engine::Log::Info("Headless run ended after " + std::to_string(ran) + " frames in scene \"" +
                    engine.activeSceneName() + "\"");
  return 0;
}

// The command line's quality for this run, else the stored one, else medium.
engine::RenderQuality ChooseQuality(const CommandLine& options) {
  const std::string stored = engine::Settings::GetString(engine::kRenderQualityKey);
  const std::string& asked = options.quality.empty() ? stored : options.quality;
  if (asked.empty()) return engine::RenderQuality::Medium;
  const auto quality = engine::ParseRenderQuality(asked);
  if (!quality) engine::Log::Warning("Unknown render quality \"" + asked + "\"; drawing at medium");
  return quality.value_or(engine::RenderQuality::Medium);
}

// Frames a second the game needs: 60 in a running flight, 30 for menus, the map, the flight's
// start card and the pause card (their fades and buttons stay smooth), 10 for a window in the
// background. Every frame not drawn is battery a phone keeps.
int FrameCap(engine::Engine& engine, bool focused) {
  if (!focused) return 10;
  if (engine.activeSceneName() != "Gameplay1") return 30;
  const LevelStartState* start = engine::FindFirst<LevelStartState>();
  if (start != nullptr && !start->levelStarted()) return 30;
  const PauseController* pause = engine::FindFirst<PauseController>();
  return pause != nullptr && pause->paused() ? 30 : 60;
}

// What the frame before the one now ending was, for the dynamic resolution: the platform's work
// time of a frame is known one frame later.
struct ResolutionWatch {
  std::string scene;
  int cap = 0;
  long cameraFrames = 0;
  bool drewCameras = false;  // the frame before this one drew the 3D scene,
  bool measured = false;     // and the pass timer waited for the GL in it
};

void FollowTheFrameRate(engine::DynamicResolution& resolution, ResolutionWatch& watch,
                        engine::Engine& engine, engine::RenderSystem& renderer,
                        const engine::WindowPlatform& platform, int cap) {
  // A new scene's first frames load and compile, and another cap is another budget: start over.
  if (engine.activeSceneName() != watch.scene || cap != watch.cap) {
    resolution.Restart();
  } else if (watch.drewCameras && !watch.measured &&
             resolution.AddFrame(platform.lastFrameWorkSeconds(), 1.0 / cap)) {
    renderer.resolutionScale = resolution.scale();
    char line[128];
    std::snprintf(line, sizeof(line), "Render scale %.4g: frames took %.1f ms for %.1f",
                  resolution.scale(), resolution.lastMedian() * 1000.0, 1000.0 / cap);
    engine::Log::Info(line);
  }
  watch.scene = engine.activeSceneName();
  watch.cap = cap;
  const long cameraFrames = renderer.frameCounts().cameraFrames;
  watch.drewCameras = cameraFrames != watch.cameraFrames;
  watch.cameraFrames = cameraFrames;
  watch.measured = renderer.passTimer.measuring();
}

// Runs `run` once, when the first frame has updated its scene and is about to draw it.
struct BeforeFirstDraw : engine::EngineSystem {
  std::function<void()> run;
  void BeforeRender() override {
    if (!run) return;
    const std::function<void()> once = std::move(run);
    run = nullptr;
    once();
  }
};

bool IsOnTheWayToAFlight(const std::string& scene) {
  return scene == "Map" || scene == "Gameplay1";
}

// The GL draws of the frames drawn at the full rate (every pass's: scene, sky, screen effects,
// UI), as the frame-time line gives their times.
std::string DrawsSummary(const engine::FrameTimes& draws) {
  char line[160];
  std::snprintf(line, sizeof(line), "Draws a frame over %zu frames: p50 %.0f, p95 %.0f, max %.0f",
                draws.count(), draws.Percentile(0.5), draws.Percentile(0.95),
                draws.Percentile(1.0));
  return line;
}

// With a window (or, when there is no display, SDL's offscreen one): the renderer draws every
// frame. A screenshot run uses the fixed 60 Hz clock, so that frame N shows the same moment on
// every machine, and ends after that frame unless --frames asks for more.
int RunWindowed(engine::Engine& engine, engine::Window& window, const CommandLine& options) {
  const bool screenshot = !options.screenshot.empty();
  engine::RenderSystem& renderer = engine.AddSystem(std::make_unique<engine::RenderSystem>(
      [&window] { return window.drawableSize(); }, !window.offscreen()));
  engine::WindowPlatform platform(window, screenshot ? 0 : 60, screenshot ? 1.0 / 60.0 : 0.0);
  engine::MainLoopOptions loop;
  loop.maxFrames = options.frames;
  if (screenshot && !loop.maxFrames) loop.maxFrames = options.atFrame;
  bool written = false;
  renderer.quality = ChooseQuality(options);
  renderer.showFps = options.showFps;
  renderer.passTimer.enabled = options.logFrameTimes;
  renderer.passTimer.sampleEvery = 4;
  engine::FrameTimes frameTimes;
  engine::FrameTimes drawsPerFrame;  // the GL draws of the same frames, for their percentiles
  std::future<void> sounds;          // waited for when the loop is over
  std::optional<std::chrono::steady_clock::time_point> lastFrame;
  int lastCap = 60;  // the frame cap the frame now ending ran under
  bool fullscreenSeen = window.fullscreen();
  // The pictures' size follows the frame rate, unless the command line fixes it or the quality
  // asks for every pixel. Screenshot runs draw at full size: the same picture on every machine.
  engine::DynamicResolution resolution;
  const bool dynamicResolution =
      !screenshot && !options.renderScale && renderer.quality != engine::RenderQuality::High;
  if (options.renderScale) renderer.resolutionScale = *options.renderScale;
  ResolutionWatch watch;
  // On the software rasteriser a menu's part redraw goes straight onto the window's back buffer
  // (screenshot runs show every frame whole).
  if (!screenshot) engine::ShowPartsWherePays(renderer, platform);
  // How the next frame is paced and drawn, from the scene and the window as they are now.
  const auto pace = [&] {
    const int cap = FrameCap(engine, window.focused());
    platform.SetFrameCap(cap);
    lastCap = cap;
    // Below the flight's rate the world is drawn only where it changed: a frozen world (the
    // paused flight, the country behind the policy) once, kept under the UI; the menu's
    // fly-by and the start card's idling propeller and birds in their own corner of the
    // frame, at the frame cap so that they do not step; the map's glide whole. A window in
    // the background shows its world once a second at most. The UI is drawn only when it
    // changed.
    const bool background = !window.focused();
    const bool frozen = engine::Time::timeScale() == 0.0f;
    renderer.redrawOnChange = cap < 60;
    renderer.redrawChangedParts = cap < 60;
    renderer.cameraInterval = 0.0;
    if (renderer.redrawOnChange) renderer.cameraInterval = background ? 1.0 : frozen ? 0.1 : 0.0;
    // A moving world behind a menu (the fly-by, the map's glide, the start card) is drawn at
    // three quarters of the size, the low quality's picture, under a sharp UI: a little
    // softer, at a bit over half the pixels, 30 times a second.
    renderer.backdropScale = cap == 30 && !background && !frozen ? 0.75f : 1.0f;
    // F11 and Alt+Enter switch fullscreen in the window itself: the choice is kept as the
    // settings screen's would be.
    if (window.fullscreen() != fullscreenSeen) {
      fullscreenSeen = window.fullscreen();
      DisplaySettings::SetFullscreen(fullscreenSeen);
    }
  };
  loop.afterFrame = [&](int frame) {
    if (dynamicResolution)
      FollowTheFrameRate(resolution, watch, engine, renderer, platform, lastCap);
    if (options.logFrameTimes) {
      // The first frames compile shaders and fill caches: they say nothing about the steady rate.
      // Nor do frames held to a lower cap (the start card, the pause card, a menu): they show
      // the pacing, not how fast the game draws. Nor the one frame in four whose passes the
      // pass timer measured, waiting for the GL at each.
      const auto now = std::chrono::steady_clock::now();
      if (lastFrame && frame > 10 && lastCap >= 60 && !renderer.passTimer.measuring()) {
        frameTimes.Add(std::chrono::duration<double, std::milli>(now - *lastFrame).count());
        drawsPerFrame.Add(renderer.drawCallsLastFrame());
      }
      lastFrame = now;
    }
    if (!screenshot) {
      engine::HandOverFrame(renderer, platform);
      pace();
    }
    // The frame after the first one shown: its input was read with the first screen in view.
    if (platform.swaps() > 0) engine::LogLaunchMilestone("First usable screen");
    if (screenshot && frame == options.atFrame) {
      written = renderer.SaveScreenshot(options.screenshot);
      if (written)
        engine::Log::Info("Screenshot of frame " + std::to_string(frame) + " written to \"" +
                          options.screenshot + "\"");
    }
  };
  // A player who switches away finds the flight paused when they come back (the pause controller
  // refuses while the level is already stopping, and outside a flight there is none).
  const int focus = window.AddFocusListener([](bool focused) {
    if (!focused) PauseRunningFlight();
  });
  // On the way to a flight the music and effects are made on a worker: it starts as the map's
  // load begins, makes the map's tune first while the map is being built, and the rest while
  // the map shows, so that neither load waits for the synthesiser. The menus before need none
  // of them, and do not carry their memory.
  const auto prepareOnTheWay = [&sounds](const std::string& scene) {
    if (!sounds.valid() && IsOnTheWayToAFlight(scene)) sounds = PrepareSoundsOnAWorker();
  };
  prepareOnTheWay(engine.activeSceneName());
  engine.beforeSceneLoad = prepareOnTheWay;
  // The first frame too is drawn as its scene asks (a menu's world at its smaller size), not at
  // full size before the second, whose pictures would then be made beside the first's. Its
  // scene has started by then (the policy has frozen the world behind it).
  auto& firstDraw = engine.AddSystem(std::make_unique<BeforeFirstDraw>());
  if (!screenshot) firstDraw.run = pace;
  const auto started = std::chrono::steady_clock::now();
  const int ran = engine::RunMainLoop(engine, platform, loop);
  engine.beforeSceneLoad = nullptr;
  firstDraw.run = nullptr;
  engine::StopShowingParts(renderer);
  window.RemoveFocusListener(focus);
  {
    // What the run cost in frames, whatever the machine's speed: a still menu should show few.
    const auto& counts = renderer.frameCounts();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char line[160];
    std::snprintf(line, sizeof(line),
                  "Frames in %.1f s: %d run, %ld drawn, %ld with the 3D scene (%ld of them in "
                  "part), %ld shown",
                  seconds, ran, counts.drawn, counts.cameraFrames, counts.partFrames,
                  platform.swaps());
    engine::Log::Info(line);
  }
  if (options.logFrameTimes) {
    engine::Log::Info(frameTimes.Summary());
    engine::Log::Info(DrawsSummary(drawsPerFrame));
    engine::Log::Info(renderer.passTimer.Summary());
  }
  if (screenshot && !written) {
    engine::Log::Error("No screenshot written: the run ended after " + std::to_string(ran) +
                       " frames");
    return 1;
  }
  return 0;
}

}  // namespace

int RunGame(const CommandLine& options) {
  namespace fs = std::filesystem;
#if defined(__GLIBC__)
  // Blocks of a megabyte and more (render targets, vertex buffers, sound tracks) get pages of
  // their own, given back to the system when freed. Left to itself, glibc raises this threshold
  // once such a block is freed, and the later ones come from the heap, where a freed block among
  // live ones stays in memory: a flight's peak varied by up to 10 MiB with the order in which the
  // start card's pictures were let go.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  // Checked before anything is made on disk: a mistyped name leaves no data folder behind.
  const std::string first = options.scene.empty() ? kFirstScene : options.scene;
  if (!SceneExists(first)) {
    engine::Log::Error("Unknown scene \"" + first + "\"");
    return 2;
  }
  TreatHangUpAsTerminate();
  if (options.seed) {
    engine::Random::Seed(*options.seed);
  } else {
    engine::Random::SeedFromSystem();
  }

  // The folder's lock, the log and the store, for the whole run.
  DataFolder data(options, engine::web::StorageProblem());
  engine::SettingsStore& store = data.store();
  store.SetChangeListener(engine::web::PersistStorage);
  const fs::path& dataDir = data.path();

  // The window goes after the engine, so that GPU objects are freed while its context exists.
  std::unique_ptr<engine::Window> window;
  if (!options.headless) {
    engine::WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.fullscreen = options.fullscreen;
    // The settings screen's choice, unless the command line asks for a size (screenshots do).
    if (!options.windowGiven && options.screenshot.empty()) {
      const DisplaySettings::Size size = DisplaySettings::WindowSize(store);
      windowOptions.width = size.width;
      windowOptions.height = size.height;
      windowOptions.fullscreen = DisplaySettings::Fullscreen(store);
    }
    windowOptions.offscreen = !options.screenshot.empty();
    windowOptions.vsync = options.screenshot.empty();
    window = engine::Window::Create(windowOptions);
    if (!window && !options.screenshot.empty()) return 1;
    if (!window) engine::Log::Warning("No window could be opened; running headless");
  }

  int exitCode = 0;
  {
    engine::Engine engine;
    engine::GameSystems systems(engine, {.window = window.get()});
    // The settings store, the configuration, the application shell and the offline analytics and
    // ad services, installed until the end of the block; a desktop shell (one that opens web
    // pages) only when a player is in front of a window.
    engine::GameServices services(engine, dataDir, window != nullptr && !window->offscreen(),
                                  &store);
    SoundSettings::Apply();
    AccessSettings::Apply();
    FlightBindings::Apply();
    RegisterScenes(engine);
    SaveNotice::Build(engine.scene(), store, [&data] { return data.NotSavingText(); });
    engine::SceneObject& storyObject = engine.scene().CreateObject("StoryLog");
    storyObject.SetSurvivesLoads();
    StoryLog& story = storyObject.AddComponent<StoryLog>();
    if (options.autopilot) {
      engine::SceneObject& pilot = engine.scene().CreateObject("Autopilot");
      pilot.SetSurvivesLoads();
      pilot.AddComponent<SelfPlayingPilot>();
    } else if (options.playerModel) {
      engine::SceneObject& player = engine.scene().CreateObject("PlayerModel");
      player.SetSurvivesLoads();
      player.AddComponent<PlayerModel>();
    }
    if (!engine.LoadSceneNow(first)) return 2;
    exitCode = window ? RunWindowed(engine, *window, options) : RunHeadless(engine, options);
    story.PrintSummary();
  }
  return exitCode;
}
