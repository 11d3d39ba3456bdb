// A bounded random fuzzer for what the game reads from outside: the configuration file, the
// settings store's file, and the stored values a flight starts from.
//
//   fuzz_driver TARGET CORPUS_DIR RUNS [SEED]
//
// Each run takes an input from the seed corpus, mutates it (bit flips, random and chosen bytes,
// cut, copied and spliced ranges) and feeds it to TARGET ("config", "store" or "flight"). Built
// with the sanitizers, any memory error, undefined behaviour or crash ends the program with a
// failure; the input being tried is kept in "fuzz-TARGET-input" in the working folder first, so
// that a failure leaves its reproducer (`fuzz_driver TARGET FILE 0` runs one file as it is).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/physics_world.h"
#include "engine/services/configuration.h"
#include "engine/services/settings_store.h"
#include "engine/ui/ui_system.h"
#include "game_state/game_model.h"
#include "scenes/scene_catalog.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Bytes and numbers that reach edges: JSON's structure, escapes, and integers at every width.
const std::vector<std::string> kTokens = {
    "{",
    "}",
    "[",
    "]",
    "\"",
    ",",
    ":",
    "\\u0000",
    "\\n",
    "\x1b[2J",
    "/*",
    "//",
    "-1",
    "0",
    "2147483647",
    "-2147483648",
    "4294967297",
    "536870912",
    "1e308",
    "-0",
    "null",
    "true",
    "\xc2\x9b",
    "\xff",
    "SQLite format 3",
    "settings",
    "LEVEL",
    "CURRENT_POINT",
};

class Mutator {
 public:
  explicit Mutator(uint64_t seed) : _rng(seed) {}

  std::string Mutate(std::string data, const std::vector<std::string>& corpus) {
    const int steps = 1 + static_cast<int>(Below(8));
    for (int i = 0; i < steps; ++i) {
      const size_t at = data.empty() ? 0 : Below(data.size() + 1);
      switch (Below(7)) {
        case 0:  // flip a bit
          if (!data.empty())
            data[std::min(at, data.size() - 1)] ^= static_cast<char>(1 << Below(8));
          break;
        case 1:  // a random byte
          if (!data.empty()) data[std::min(at, data.size() - 1)] = static_cast<char>(Below(256));
          break;
        case 2:  // insert a token
          data.insert(at, kTokens[Below(kTokens.size())]);
          break;
        case 3: {  // cut a range
          const size_t length = std::min(data.size() - std::min(at, data.size()), Below(64) + 1);
          data.erase(std::min(at, data.size()), length);
          break;
        }
        case 4: {  // repeat a range
          if (data.empty()) break;
          const size_t from = Below(data.size());
          const size_t length = std::min(data.size() - from, Below(256) + 1);
          const std::string piece = data.substr(from, length);
          for (size_t n = Below(4) + 1; n > 0; --n) data.insert(at, piece);
          break;
        }
        case 5: {  // splice in part of another input
          const std::string& other = corpus[Below(corpus.size())];
          if (other.empty()) break;
          const size_t from = Below(other.size());
          data.insert(at, other.substr(from, Below(other.size() - from) + 1));
          break;
        }
        default:  // random bytes
          for (size_t n = Below(16) + 1; n > 0; --n) {
            data.insert(data.begin() + static_cast<std::ptrdiff_t>(at),
                        static_cast<char>(Below(256)));
          }
      }
    }
    // Inputs stay small enough for many runs; the readers' own size limits are tested elsewhere.
    if (data.size() > 64 * 1024) data.resize(64 * 1024);
    return data;
  }

 private:
  size_t Below(size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(_rng);
  }
  std::mt19937_64 _rng;
};

void FuzzConfig(const std::string& input) {
  engine::Configuration configuration;
  configuration.Merge(input, "fuzz input");
  for (const auto& key : engine::Configuration::Keys()) (void)configuration.Get(key.name);
}

const char* const kKeys[] = {
    "LEVEL",          "LOCATION_NAME",          "DESTINATION_POINT",
    "CURRENT_POINT",  "LAST_DESTINATION_LEVEL", "MAP_ROUTE",
    "MAP_ROUTE_NEXT", "AGREED_START_POLICY",    "FlightControls_RollEnabled",
};

void FuzzStore(const std::string& input) {
  const fs::path folder = fs::temp_directory_path() / ("fuzz-store-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  WriteFile(folder / "settings.db", input);
  {
    engine::SettingsStore store(folder / "settings.db");
    for (const char* key : kKeys) {
      (void)store.Has(key);
      (void)store.GetInt(key, -1);
      (void)store.GetIntInRange(key, 0, 0, 100);
      (void)store.GetString(key, "none");
    }
    engine::SettingsStore::Batch batch(&store);
    store.SetInt("LEVEL", 3);
    store.SetString("LOCATION_NAME", "Angel Port");
    store.Delete("MAP_ROUTE");
  }
  fs::remove_all(folder);
}

// Lines of "KEY i NUMBER" or "KEY s TEXT" become the stored values; then the map and a flight
// run a few seconds on them, flown by the self-playing pilot's way of pressing Play.
void FuzzFlight(const std::string& input) {
  engine::SettingsStore store(":memory:");
  std::istringstream lines(input);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t space = line.find(' ');
    if (space == std::string::npos || space + 2 > line.size()) continue;
    const std::string key = line.substr(0, space);
    const std::string value = line.substr(std::min(space + 3, line.size()));
    if (line[space + 1] == 'i') {
      long long number = 0;
      std::istringstream(value) >> number;
      store.SetInt(key, static_cast<int>(std::clamp<long long>(number, INT32_MIN, INT32_MAX)));
    } else {
      store.SetString(key, value);
    }
  }
  engine::SettingsStore::SetCurrent(&store);
  {
    engine::Engine engine;
    engine::InputSystem::Options inputOptions;
    inputOptions.openDevices = false;
    engine.AddSystem(std::make_unique<engine::InputSystem>(inputOptions));
    engine.AddSystem(std::make_unique<engine::UiSystem>());
    engine.AddSystem(std::make_unique<engine::PhysicsWorld>());
    engine::AudioSystem::Options audio;
    audio.openDevice = false;
    engine.AddSystem(std::make_unique<engine::AudioSystem>(audio));
    RegisterScenes(engine);
    for (const char* scene : {"Map", "Gameplay1"}) {
      if (!engine.LoadSceneNow(scene)) std::abort();
      engine.RunFrames(45, 1.0 / 60.0);
    }
    engine.scene().DestroyAll();
  }
  engine::VirtualInput::Reset();
  engine::SettingsStore::SetCurrent(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: fuzz_driver config|store|flight CORPUS_DIR|FILE RUNS [SEED]\n");
    return 2;
  }
  const std::string target = argv[1];
  const std::map<std::string, std::function<void(const std::string&)>> targets = {
      {"config", FuzzConfig}, {"store", FuzzStore}, {"flight", FuzzFlight}};
  const auto found = targets.find(target);
  if (found == targets.end()) {
    std::fprintf(stderr, "fuzz_driver: unknown target \"%s\"\n", target.c_str());
    return 2;
  }
  std::vector<std::string> corpus;
  const fs::path source = argv[2];
  if (fs::is_directory(source)) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(source)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) corpus.push_back(ReadFile(file));
  } else {
    corpus.push_back(ReadFile(source));
  }
  if (corpus.empty()) corpus.emplace_back();
  const long runs = std::stol(argv[3]);
  const uint64_t seed =
      argc > 4 ? std::stoull(argv[4])
               : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::printf("fuzz_driver %s: %zu seed inputs, %ld runs, seed %llu\n", target.c_str(),
              corpus.size(), runs, static_cast<unsigned long long>(seed));
  std::fflush(stdout);

  engine::Log::SetQuiet(true);
  engine::Random::Seed(seed);
  const std::string keep = "fuzz-" + target + "-input";
  // The seeds as they are, then mutations of them.
  for (const std::string& input : corpus) {
    WriteFile(keep, input);
    found->second(input);
  }
  Mutator mutator(seed);
  for (long run = 0; run < runs; ++run) {
    const std::string input =
        mutator.Mutate(corpus[static_cast<size_t>(run) % corpus.size()], corpus);
    WriteFile(keep, input);
    found->second(input);
  }
  fs::remove(keep);
  std::printf("fuzz_driver %s: %zu seed inputs and %ld mutations, 0 crashes\n", target.c_str(),
              corpus.size(), runs);
  return 0;
}
