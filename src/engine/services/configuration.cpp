/*
 * Turns JSON settings text into a flat map from dotted key to checked string. A load runs from
 * Load through MergeFile and Merge, which refuse a bad file whole before touching the map, then
 * through MergeValue to Set, which judges one value at a time. Set is the one place that stores a
 * value, so whatever the map holds has passed its key's form check and the getters need not check
 * again. Files are merged in order, later over earlier, so the user's file must come second. Game
 * code reads the result through a process-wide pointer that start-up sets.
 */
#include "engine/services/configuration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/core/log.h"
#include "engine/services/app_shell.h"

#ifndef GAME_BUILD_DATA_DIR
#define GAME_BUILD_DATA_DIR ""
#endif

namespace engine {
namespace {

using Json = nlohmann::json;

// Not owned: whoever calls SetCurrent keeps the object alive while it is installed. Null makes
// Current fall back to an empty configuration.
const Configuration* gCurrent = nullptr;

// The length is compared first, so a value that is one character short or long fails even if its
// characters are all acceptable.
bool AllOf(std::string_view value, size_t length, bool (*ok)(char)) {
  if (value.size() != length) return false;
  for (char c : value) {
    if (!ok(c)) return false;
  }
  return true;
}

bool IsLowerHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsKeyChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}
// Takes an unsigned char because bytes of 0x80 and up would be negative in a signed char and count
// as below 0x20, which would reject UTF-8 text.
bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

// Where byte `offset` (0-based) of `text` is, as 1-based line and column.
std::string Position(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first bracket that opens a level deeper than `maxDepth`, if any. Strings and
// comments are skipped; the parser itself would build the whole tree before anyone could count.
std::optional<size_t> TooDeep(std::string_view text, int maxDepth) {
  // Counts the brackets open at this point. With a limit of 8, the ninth nested opener is the one
  // whose offset is returned. Openers and closers are not paired by kind; that is left to the
  // parser.
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // Runs to the closing quote, and a backslash also skips the byte after it, so \" does not
      // end the string early. Brackets inside a string therefore never count.
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == '{' || c == '[') {
      if (++depth > maxDepth) return i;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return std::nullopt;
}

// readlink does not terminate its result, so the string is built from the returned length. Where
// the link can't be read the path is empty, and ShippedFilePath then skips the places that depend
// on it.
std::filesystem::path ProgramFolder() {
  std::array<char, 4096> buffer{};
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  return std::filesystem::path(std::string(buffer.data(), static_cast<size_t>(length)))
      .parent_path();
}

}  // namespace

const std::vector<Configuration::Key>& Configuration::Keys() {
  // Built on first use and never changed afterwards, so the pointers FindKey hands out stay valid.
  static const std::vector<Key> keys = {
      {STUDIO_PRIVACY_POLICY_URL, Form::WebAddress, false},
      {GOOGLE_PRIVACY_POLICY_URL, Form::WebAddress, false},
      {CHARTBOOST_PRIVACY_POLICY_URL, Form::WebAddress, false},
      {VUNGLE_PRIVACY_POLICY_URL, Form::WebAddress, false},
      {APPLOVIN_PRIVACY_POLICY_URL, Form::WebAddress, false},
      {FLURRY_OPT_OUT_URL, Form::WebAddress, false},
      {NIMBO_ADS_PRIVACY_POLICY_URL, Form::WebAddress, false},
      {CHARTBOOST_APP_ID, Form::LowerHex24, true},
      {CHARTBOOST_APP_SIGNATURE, Form::LowerHex40, true},
      {NIMBO_ADS_GAME_ID, Form::Digits7, true},
      {APPLOVIN_SDK_KEY, Form::SdkKey86, true},
      {BUILD_LABEL, Form::Label, false},
      {REWARDED_VIDEO_PLACEMENT, Form::Label, false},
  };
  return keys;
}

const Configuration::Key* Configuration::FindKey(std::string_view name) {
  for (const Key& key : Keys()) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

bool Configuration::Matches(Form form, std::string_view value) {
  switch (form) {
    case Form::WebAddress:
      return ApplicationShell::IsWebAddress(value);
    case Form::LowerHex24:
      return AllOf(value, 24, IsLowerHex);
    case Form::LowerHex40:
      return AllOf(value, 40, IsLowerHex);
    case Form::Digits7:
      return AllOf(value, 7, IsDigit);
    case Form::SdkKey86:
      return AllOf(value, 86, IsKeyChar);
    case Form::Label:
      // The limit counts bytes, so a label with multi-byte characters reaches it before 64
      // characters.
      if (value.empty() || value.size() > 64) return false;
      for (char c : value) {
        if (IsControl(static_cast<unsigned char>(c))) return false;
      }
      return true;
  }
  return false;
}

std::string_view Configuration::Describe(Form form) {
  switch (form) {
    case Form::WebAddress:
      return "an http or https address";
    case Form::LowerHex24:
      return "24 lowercase hexadecimal characters";
    case Form::LowerHex40:
      return "40 lowercase hexadecimal characters";
    case Form::Digits7:
      return "7 decimal digits";
    case Form::SdkKey86:
      return "86 letters, digits and hyphens";
    case Form::Label:
      return "1 to 64 printable characters";
  }
  return "?";
}

Configuration Configuration::Load(const std::filesystem::path& shipped,
                                  const std::filesystem::path& userOverride) {
  Configuration configuration;
  std::error_code ec;
  // With an error code passed, exists reports a failed lookup as false instead of throwing, so
  // such a path is treated as a missing file.
  if (!shipped.empty() && std::filesystem::exists(shipped, ec)) {
    if (configuration.MergeFile(shipped))
      Log::Info("Configuration: read \"" + shipped.string() + "\"");
  } else {
    Log::Warning("Configuration: the shipped file \"" + shipped.string() +
                 "\" is missing; web pages and ad networks have no settings");
  }
  if (!userOverride.empty() && std::filesystem::exists(userOverride, ec)) {
    // The result can be dropped: a file refused whole has changed nothing, and the shipped values
    // stay in force.
    configuration.MergeFile(userOverride);
  }
  return configuration;
}

Configuration Configuration::LoadForGame(const std::filesystem::path& dataFolder) {
  // An empty data folder must give an empty path, which Load skips. Joining it to the file name
  // would instead name a config.json in the working folder.
  return Load(ShippedFilePath(),
              dataFolder.empty() ? std::filesystem::path() : dataFolder / FILE_NAME);
}

bool Configuration::MergeFile(const std::filesystem::path& path) {
  // Opened without blocking and checked before reading: a FIFO or a device named config.json
  // would otherwise hold start-up for ever or feed it without end.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    Log::Error("Configuration: cannot read \"" + path.string() + "\"");
    return false;
  }
  struct stat info {};
  std::string text;
  std::string problem;
  // Asks about the open descriptor, not the path, so the file checked is the file read even if the
  // name is replaced in between.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "is not a regular file";
  } else if (info.st_size > static_cast<off_t>(MAX_FILE_BYTES)) {
    problem = "is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
  } else {
    // Room for one byte more than the limit of 262144. A file that grows after the size check can
    // then yield 262145 bytes, which Merge refuses as too large instead of parsing a cut-off text.
    text.resize(MAX_FILE_BYTES + 1);
    size_t got = 0;
    // A single read may return fewer bytes than asked for, so reading goes on until the buffer is
    // full or nothing more comes.
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    text.resize(got);
  }
  ::close(fd);
  if (!problem.empty()) {
    Log::Error("Configuration: \"" + path.string() + "\" " + problem +
               "; its settings are ignored");
    return false;
  }
  return Merge(text, path.string());
}

bool Configuration::Merge(std::string_view jsonText, std::string_view source) {
  const auto reject = [&](const std::string& why) {
    Log::Error("Configuration: \"" + std::string(source) + "\" " + why +
               "; its settings are ignored");
    return false;
  };
  // Repeated here because Merge can also be called directly with a text that never went through
  // MergeFile.
  if (jsonText.size() > MAX_FILE_BYTES) {
    return reject("is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes");
  }
  if (const auto deep = TooDeep(jsonText, MAX_DEPTH)) {
    return reject("nests deeper than " + std::to_string(MAX_DEPTH) + " levels at " +
                  Position(jsonText, *deep));
  }
  Json root;
  try {
    root = Json::parse(jsonText, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& error) {
    // The library counts bytes from 1 and points at the last one it read.
    return reject("is not valid JSON (error at " +
                  Position(jsonText, error.byte > 0 ? error.byte - 1 : 0) + ")");
  } catch (const Json::exception&) {
    // A number too large for any type (1e999): the library says so without a position.
    return reject("is not valid JSON (a number out of range)");
  }
  if (!root.is_object()) {
    return reject(std::string("is not a JSON object (it holds ") + root.type_name() + ")");
  }
  // Flattens nested objects into dotted keys, depth first in the file's order.
  struct Walker {
    Configuration& self;
    std::string_view source;
    void Walk(const Json& object, const std::string& prefix) {
      for (auto it = object.begin(); it != object.end(); ++it) {
        // A name that already contains dots gives the same key as nesting: "web.flurry_opt_out" at
        // the top level equals "flurry_opt_out" inside "web". Arrays are not walked into; they go
        // to MergeValue as values.
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object()) {
          Walk(*it, key);
        } else {
          self.MergeValue(key, &*it, source);
        }
      }
    }
  };
  Walker{*this, source}.Walk(root, "");
  return true;
}

// The value travels as a void pointer, which keeps the JSON library out of the header. It must
// point to a Json object and is used only during the call.
void Configuration::MergeValue(const std::string& key, const void* jsonValue,
                               std::string_view source) {
  const Json& value = *static_cast<const Json*>(jsonValue);
  const Key* known = FindKey(key);
  if (known == nullptr) {
    Log::Warning("Configuration: unknown setting \"" + key + "\" in \"" + std::string(source) +
                 "\" ignored");
    return;
  }
  // A JSON null lands here too, so writing null for a known key in the user's file removes the
  // shipped value.
  if (!value.is_string()) {
    Log::Error("Configuration: \"" + key + "\" in \"" + std::string(source) +
               "\" is not a text; treated as absent");
    _values.erase(key);
    return;
  }
  Set(key, value.get_ref<const std::string&>(), source);
}

bool Configuration::Set(std::string_view key, std::string_view value, std::string_view source) {
  const Key* known = FindKey(key);
  if (known == nullptr) {
    Log::Warning("Configuration: unknown setting \"" + std::string(key) + "\" ignored");
    return false;
  }
  // If the shipped file gives a Digits7 key "1234567" and the user's file gives it "12", the
  // second call fails here and the key ends up absent.
  if (!Matches(known->form, value)) {
    // A rejected value replaces what an earlier file gave: the user's file meant to change it,
    // and silently keeping the old one would hide the mistake. Credentials are never echoed.
    std::string message = "Configuration: \"" + std::string(key) + "\" in \"" +
                          std::string(source) + "\" is not " + std::string(Describe(known->form));
    if (!known->secret) message += " (\"" + std::string(value) + "\")";
    Log::Error(message + "; treated as absent");
    _values.erase(std::string(key));
    return false;
  }
  _values.insert_or_assign(std::string(key), std::string(value));
  return true;
}

// Returns a copy, so the result outlives later changes to the map. An unknown key is simply absent
// and is not logged. The map's transparent comparison lets find take the view without building a
// string.
std::optional<std::string> Configuration::Get(std::string_view key) const {
  const auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  return it->second;
}

// The fallback is returned as given, without a check against the key's form.
std::string Configuration::GetOr(std::string_view key, std::string_view fallback) const {
  const auto it = _values.find(key);
  return it == _values.end() ? std::string(fallback) : it->second;
}

// Tries the places in a fixed order and takes the first that exists. For a program in
// /opt/game/bin that is /opt/game/bin/data, then /opt/game/share/stickman-flight, then the build's
// data folder.
std::filesystem::path Configuration::ShippedFilePath() {
  std::error_code ec;
  const std::filesystem::path folder = ProgramFolder();
  if (!folder.empty()) {
    const auto beside = folder / "data" / FILE_NAME;
    if (std::filesystem::exists(beside, ec)) return beside;
    // An installed game: <prefix>/bin/<program> with its data in <prefix>/share/<game>/.
    const auto installed = folder.parent_path() / "share" / INSTALLED_DATA_FOLDER / FILE_NAME;
    if (std::filesystem::exists(installed, ec)) return installed;
  }
  const std::filesystem::path buildCopy = std::filesystem::path(GAME_BUILD_DATA_DIR) / FILE_NAME;
  // Without the emptiness test, an undefined build folder would leave the bare file name, and a
  // config.json in the working folder would be picked up.
  if (!std::string_view(GAME_BUILD_DATA_DIR).empty() && std::filesystem::exists(buildCopy, ec)) {
    return buildCopy;
  }
  // Nothing was found, so this path need not exist; Load names it in its warning.
  return folder.empty() ? std::filesystem::path("data") / FILE_NAME : folder / "data" / FILE_NAME;
}

const Configuration& Configuration::Current() {
  // Lives until the program ends, so the reference stays usable when nothing is installed. A
  // reference taken earlier does not follow a later SetCurrent.
  static const Configuration empty;
  return gCurrent != nullptr ? *gCurrent : empty;
}

void Configuration::SetCurrent(const Configuration* configuration) {
  gCurrent = configuration;
}

}  // namespace engine
