#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's configuration values: the web addresses it opens and the ad networks' credentials.
//
// They are read from a JSON file shipped with the game ("config.json" in the data/ folder next
// to the program) and then from an optional file of the same name in the user's data folder,
// whose values replace the shipped ones key by key. A file is one JSON object; nested objects
// name their keys with dots ({"web": {"studio_privacy_policy": "..."}} is the key
// "web.studio_privacy_policy"). Every known key has a form (below); a value of the wrong form,
// a value that is not a string, or an unknown key is logged and treated as absent. Credential
// values are never written to the log, not even when they are rejected.
class Configuration {
 public:
  enum class Form {
    WebAddress,  // an http:// or https:// address with a host, no blanks or control characters
    LowerHex24,  // 24 characters 0-9 a-f
    LowerHex40,  // 40 characters 0-9 a-f
    Digits7,     // 7 characters 0-9
    SdkKey86,    // 86 characters: letters, digits and hyphens
    Label,       // 1 to 64 printable characters (no control characters)
  };

  struct Key {
    std::string_view name;
    Form form;
    bool secret;  // a credential: its value is never logged
  };

  static constexpr const char* FILE_NAME = "config.json";
  // A file larger than this, or nested deeper (the known keys are two deep), is refused whole.
  static constexpr size_t MAX_FILE_BYTES = 256 * 1024;
  static constexpr int MAX_DEPTH = 8;

  // The privacy pages the privacy screen opens.
  static constexpr const char* STUDIO_PRIVACY_POLICY_URL = "web.studio_privacy_policy";
  static constexpr const char* GOOGLE_PRIVACY_POLICY_URL = "web.google_privacy_policy";
  static constexpr const char* CHARTBOOST_PRIVACY_POLICY_URL = "web.chartboost_privacy_policy";
  static constexpr const char* VUNGLE_PRIVACY_POLICY_URL = "web.vungle_privacy_policy";
  static constexpr const char* APPLOVIN_PRIVACY_POLICY_URL = "web.applovin_privacy_policy";
  static constexpr const char* FLURRY_OPT_OUT_URL = "web.flurry_opt_out";
  static constexpr const char* NIMBO_ADS_PRIVACY_POLICY_URL = "web.nimbo_ads_privacy_policy";
  // The interstitial networks' credentials and the build's label in the ads log lines.
  static constexpr const char* CHARTBOOST_APP_ID = "ads.chartboost_app_id";
  static constexpr const char* CHARTBOOST_APP_SIGNATURE = "ads.chartboost_app_signature";
  static constexpr const char* NIMBO_ADS_GAME_ID = "ads.nimbo_ads_game_id";
  static constexpr const char* APPLOVIN_SDK_KEY = "ads.applovin_sdk_key";
  static constexpr const char* BUILD_LABEL = "ads.build_label";
  // The placement the rewarded-video service shows its revive videos in.
  static constexpr const char* REWARDED_VIDEO_PLACEMENT = "ads.rewarded_video_placement";

  // Every key the game knows, with its form.
  static const std::vector<Key>& Keys();
  static const Key* FindKey(std::string_view name);
  // Whether `value` has the form `form`.
  static bool Matches(Form form, std::string_view value);
  // The form's description in log lines ("24 lowercase hexadecimal characters").
  static std::string_view Describe(Form form);

  // An empty configuration: every value absent.
  Configuration() = default;

  // Reads `shipped`, then `userOverride`; either may be missing (a missing shipped file is
  // logged as a warning, a missing override is normal). A file that is not valid JSON (logged
  // with the line and column of the error) or not an object, one that is too large or too deeply
  // nested, and anything that is not a regular file (read without blocking) is logged as an
  // error and contributes nothing.
  static Configuration Load(const std::filesystem::path& shipped,
                            const std::filesystem::path& userOverride);
  // What start-up loads: the shipped file, then "config.json" in the user's data folder.
  static Configuration LoadForGame(const std::filesystem::path& dataFolder);
  // Merges one JSON text; `source` names it in log lines. False when it could not be parsed.
  bool Merge(std::string_view jsonText, std::string_view source);
  bool MergeFile(const std::filesystem::path& path);

  // The value of `key` if present and of the right form.
  std::optional<std::string> Get(std::string_view key) const;
  std::string GetOr(std::string_view key, std::string_view fallback) const;
  bool Has(std::string_view key) const { return Get(key).has_value(); }
  // Sets a value from code (tests, start-up); checked like a file's. False when rejected.
  bool Set(std::string_view key, std::string_view value, std::string_view source = "code");

  // The shipped file: <folder of the program>/data/config.json; for an installed program
  // <prefix>/share/stickman-flight/config.json beside its <prefix>/bin; for a program run from the
  // build tree, the repository's data/config.json that the build copies there.
  static constexpr const char* INSTALLED_DATA_FOLDER = "stickman-flight";
  static std::filesystem::path ShippedFilePath();

  // The configuration game code reads. An empty one until start-up installs one.
  static const Configuration& Current();
  static void SetCurrent(const Configuration* configuration);

 private:
  void MergeValue(const std::string& key, const void* jsonValue, std::string_view source);

  std::map<std::string, std::string, std::less<>> _values;
};

}  // namespace engine
