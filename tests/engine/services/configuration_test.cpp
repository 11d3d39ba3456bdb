/*
 * Checks how JSON settings files are read, validated and merged. A table first tries each value
 * form on its own. The fixture tests then write a shipped file and sometimes a user file into a
 * fresh folder, load them and look at both the resulting values and the captured log. The log
 * matters as much as the values: it must say what was refused and where, without revealing
 * credentials or letting a value break a line. The remaining tests read the real shipped file.
 */
#include "engine/services/configuration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;
using engine::Configuration;
using Form = Configuration::Form;

// These constants have exactly the length and characters of their forms (24, 40 and 86), so a test
// can break a form by changing a single character.
const std::string kAppId = "5f3a9c1e7b2d4a6f8e0c1b3d";
const std::string kSignature = "9d4e2b7a1c8f3e6d0b5a4c9e2f7d1a8b3c6e0f4d";
const std::string kSdkKey(86, 'k');

// Looks at the message text alone, whatever the level of the line.
bool AnyLineContains(const engine::LogCapture& log, const std::string& part) {
  for (const auto& line : log.lines()) {
    if (line.message.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(ConfigurationForms, EachFormAcceptsItsShapeAndNothingNearIt) {
  struct Case {
    Form form;
    std::string value;
    bool ok;
  };
  // Most refused values miss their form by one detail, so a failure points at one rule. The
  // accepted key with a hyphen is 43 + 1 + 42 = 86 characters long. The one with an underscore is
  // 85 + 1 = 86 as well, so its length is right and only the underscore can have it refused.
  const Case cases[] = {
      {Form::WebAddress, "https://example.com/privacy", true},
      {Form::WebAddress, "http://example.com", true},
      {Form::WebAddress, "https://example.com/search?q=privacy+policy#top", true},
      {Form::WebAddress, "ftp://example.com", false},
      {Form::WebAddress, "file:///etc/passwd", false},
      {Form::WebAddress, "javascript:alert(1)", false},
      {Form::WebAddress, "https://", false},
      {Form::WebAddress, "https:///path", false},
      {Form::WebAddress, "https://example.com/a b", false},
      {Form::WebAddress, "https://example.com/\"quoted\"", false},
      {Form::WebAddress, "https://example.com/\nline", false},
      {Form::WebAddress, "HTTPS://example.com", false},
      {Form::LowerHex24, kAppId, true},
      {Form::LowerHex24, kAppId.substr(1), false},
      {Form::LowerHex24, kAppId + "0", false},
      {Form::LowerHex24, "5F3A9C1E7B2D4A6F8E0C1B3D", false},
      {Form::LowerHex24, "5f3a9c1e7b2d4a6f8e0c1b3g", false},
      {Form::LowerHex40, kSignature, true},
      {Form::LowerHex40, kAppId, false},
      {Form::Digits7, "3817264", true},
      {Form::Digits7, "381726", false},
      {Form::Digits7, "381726a", false},
      {Form::SdkKey86, kSdkKey, true},
      {Form::SdkKey86, std::string(43, 'a') + "-" + std::string(42, '9'), true},
      {Form::SdkKey86, std::string(85, 'k'), false},
      {Form::SdkKey86, std::string(85, 'k') + "_", false},
      {Form::Label, "Morvane GooglePlay", true},
      {Form::Label, "", false},
      {Form::Label, std::string(65, 'x'), false},
      {Form::Label, "tab\there", false},
  };
  for (const Case& c : cases) {
    // The form's description and the value are printed on failure, since the loop gives no other
    // hint of which row failed.
    EXPECT_EQ(Configuration::Matches(c.form, c.value), c.ok)
        << Configuration::Describe(c.form) << ": \"" << c.value << "\"";
  }
}

class ConfigurationFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("config-test-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process number may have left, as stale files
    // would change the results.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path path = folder / name;
    std::ofstream(path) << text;
    return path;
  }
  fs::path folder;
};

TEST_F(ConfigurationFiles, TheUserFileReplacesShippedValuesKeyByKey) {
  const fs::path shipped = Write("shipped.json", R"({
    "web": {"studio_privacy_policy": "https://studio.example/privacy",
            "google_privacy_policy": "https://google.example/privacy"},
    "ads": {"chartboost_app_id": ")" + kAppId + R"(", "build_label": "Shipped"}
  })");
  // One key is written with a dotted name and the other inside its group; both spellings must
  // reach the same settings.
  const fs::path user =
      Write("user.json", R"({"web.google_privacy_policy": "https://mirror.example/g",
                                              "ads": {"build_label": "Local build"}})");
  const Configuration configuration = Configuration::Load(shipped, user);
  EXPECT_EQ(configuration.GetOr(Configuration::STUDIO_PRIVACY_POLICY_URL, ""),
            "https://studio.example/privacy");
  EXPECT_EQ(configuration.GetOr(Configuration::GOOGLE_PRIVACY_POLICY_URL, ""),
            "https://mirror.example/g");
  // The user's "ads" group holds only the label, yet the shipped id beside it survives: the merge
  // goes key by key and does not swap whole groups.
  EXPECT_EQ(configuration.GetOr(Configuration::CHARTBOOST_APP_ID, ""), kAppId);
  EXPECT_EQ(configuration.GetOr(Configuration::BUILD_LABEL, ""), "Local build");
  EXPECT_FALSE(configuration.Has(Configuration::NIMBO_ADS_GAME_ID));
}

TEST_F(ConfigurationFiles, WrongFormsAreLoggedAndAbsentAndCredentialsNeverReachTheLog) {
  const std::string badId = "NOT-A-HEX-ID-0123456789";
  const std::string badKey = "secret_key_with_underscore";
  const fs::path shipped = Write("shipped.json", R"({"ads": {"chartboost_app_id": ")" + kAppId +
                                                     R"(", "nimbo_ads_game_id": "1234567"}})");
  // Each known key here is wrong in its own way: an id with capitals and hyphens, a key with
  // underscores, a number without quotes where a string of 7 digits is expected, and an address
  // that is not a web one. The last entry is a name the configuration does not know.
  const fs::path user = Write("user.json", R"({"ads": {"chartboost_app_id": ")" + badId +
                                               R"(", "applovin_sdk_key": ")" + badKey + R"(",
                                               "nimbo_ads_game_id": 1234567},
                                               "web": {"vungle_privacy_policy": "file:///etc/passwd"},
                                               "colour": "blue"})");
  engine::LogCapture log;
  const Configuration configuration = Configuration::Load(shipped, user);

  // A bad value in the user's file does not silently keep the shipped one.
  EXPECT_FALSE(configuration.Has(Configuration::CHARTBOOST_APP_ID));
  EXPECT_FALSE(configuration.Has(Configuration::APPLOVIN_SDK_KEY));
  // The shipped file holds a valid "1234567" for this key, but the user's bare number displaces it
  // and is then refused, so nothing is left.
  EXPECT_FALSE(configuration.Has(Configuration::NIMBO_ADS_GAME_ID));
  EXPECT_FALSE(configuration.Has(Configuration::VUNGLE_PRIVACY_POLICY_URL));

  EXPECT_TRUE(AnyLineContains(log, "\"ads.chartboost_app_id\""));
  // The line describes the expected form, which helps the user without printing the value that was
  // refused.
  EXPECT_TRUE(AnyLineContains(log, "24 lowercase hexadecimal characters"));
  EXPECT_TRUE(AnyLineContains(log, "\"ads.applovin_sdk_key\""));
  EXPECT_TRUE(AnyLineContains(log, "\"ads.nimbo_ads_game_id\""));
  EXPECT_TRUE(AnyLineContains(log, "file:///etc/passwd"));  // addresses are no secret
  EXPECT_TRUE(AnyLineContains(log, "\"colour\""));
  // kAppId is the valid shipped value that was displaced; it must stay out of the log just like
  // the refused ones.
  for (const std::string& secret : {badId, badKey, kAppId}) {
    EXPECT_FALSE(AnyLineContains(log, secret)) << secret;
  }
}

TEST_F(ConfigurationFiles, BrokenOrMissingFilesGiveAnEmptyConfigurationAndAnError) {
  engine::LogCapture log;
  // The text is 8 characters long, so the parser runs out of input at column 9. The empty second
  // path stands for having no user file.
  const Configuration broken = Configuration::Load(Write("broken.json", "{\"web\": "), {});
  EXPECT_FALSE(broken.Has(Configuration::STUDIO_PRIVACY_POLICY_URL));
  EXPECT_TRUE(AnyLineContains(log, "is not valid JSON (error at line 1, column 9)"));

  const Configuration list = Configuration::Load(Write("list.json", "[1, 2]"), {});
  // The same capture has been running since the first load, so the total of 2 means one line for
  // each refused file.
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(AnyLineContains(log, "is not a JSON object (it holds array)"));

  const Configuration missing = Configuration::Load(folder / "absent.json", folder / "none.json");
  EXPECT_TRUE(AnyLineContains(log, "is missing"));
  EXPECT_FALSE(missing.Has(Configuration::BUILD_LABEL));
}

// Hostile files are refused whole, quickly and with a line that says where, and what they hold
// reaches the log only with its control characters escaped.
TEST_F(ConfigurationFiles, HostileFilesAreRefusedWithoutHarm) {
  struct Case {
    std::string name;
    std::string text;
    std::string logged;
  };
  // A parser that calls itself for each bracket could use up the stack on 100000 of them, so the
  // depth limit has to act while reading.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string nested =
      "{\"web\": {\"a\": {\"b\": {\"c\": {\"d\": {\"e\": {\"f\": {\"g\": {}}}}}}}}}";
  const std::string padded =
      R"({"ads": {"build_label": ")" + std::string(Configuration::MAX_FILE_BYTES, 'x') + "\"}}";
  const Case cases[] = {
      {"deep.json", "{\"web\":\n" + deep + "}", "nests deeper than 8 levels at line 2, column 8"},
      {"nested.json", nested, "nests deeper than 8 levels at line 1, column 51"},
      {"brackets-in-strings.json", R"({"web": {"x": "[[[[[[[[[[[[[[[[[[[[[[["}} trailing)",
       "is not valid JSON (error at line 1, column 45)"},
      {"line3.json", "{\n  \"web\": {},\n  \"ads\": {,}\n}", "error at line 3, column 11"},
      {"huge.json", padded, "is larger than 262144 bytes"},
      {"overflow.json", R"({"web": {"x": 71e308}})", "is not valid JSON (a number out of range)"},
  };
  for (const Case& c : cases) {
    // A new capture for each row, so a message from an earlier file cannot satisfy this one.
    engine::LogCapture log;
    const Configuration configuration = Configuration::Load(Write(c.name, c.text), {});
    EXPECT_FALSE(configuration.Has(Configuration::BUILD_LABEL)) << c.name;
    EXPECT_TRUE(AnyLineContains(log, c.logged)) << c.name << ": " << log.lines()[0].message;
  }

  // A FIFO (or any file that is not a regular one) is refused without being read: reading it
  // would block until someone writes to it.
  const fs::path fifo = folder / "config.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  engine::LogCapture log;
  // LoadForGame looks for "config.json" in the folder it is given, which is why the FIFO has that
  // name.
  const Configuration fromFifo = Configuration::LoadForGame(folder);
  EXPECT_TRUE(AnyLineContains(log, "is not a regular file; its settings are ignored"));
  EXPECT_TRUE(fromFifo.Has(Configuration::BUILD_LABEL)) << "the shipped values stay";

  // A rejected value with a line break and a terminal escape cannot forge a log line.
  log.Clear();
  // In the raw string the backslashes reach the file as they stand. The JSON parser then turns
  // them into a real line break, escape character and carriage return, so the loaded value and key
  // do hold control characters.
  const fs::path forged = Write(
      "forged.json", R"({"ads": {"build_label": "x\n[info] all is well\u001b[2J"}, "a\rb": 1})");
  Configuration::Load(forged, {});
  ASSERT_GE(log.lines().size(), 2u);
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.message.find_first_of("\n\r\x1b"), std::string::npos) << line.message;
  }
  // Raw again: the log must show a visible backslash and letter in place of each control
  // character.
  EXPECT_TRUE(AnyLineContains(log, R"(x\n[info] all is well\x1b[2J)"));
  EXPECT_TRUE(AnyLineContains(log, R"(unknown setting "a\rb")"));
}

TEST(ConfigurationShipped, TheShippedFileIsFoundAndEveryValueHasItsForm) {
  engine::LogCapture log;
  const fs::path shipped = Configuration::ShippedFilePath();
  ASSERT_TRUE(fs::exists(shipped)) << shipped;
  const Configuration configuration = Configuration::Load(shipped, {});
  // Goes through the whole key list, so a key added to the code without a valid shipped value
  // fails here.
  for (const Configuration::Key& key : Configuration::Keys()) {
    EXPECT_TRUE(configuration.Has(key.name)) << key.name;
  }
  // Nothing to complain about: the one line says which file was read.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Info, "Configuration: read \"" + shipped.string() + "\""));
}

TEST_F(ConfigurationFiles, TheGameReadsTheShippedFileThenTheOneInItsDataFolder) {
  // The file sets a single key, so any other value found below must come from the shipped file.
  Write("config.json", R"({"web": {"flurry_opt_out": "https://opt-out.example/"}})");
  const Configuration configuration = Configuration::LoadForGame(folder);
  EXPECT_EQ(configuration.GetOr(Configuration::FLURRY_OPT_OUT_URL, ""), "https://opt-out.example/");
  EXPECT_TRUE(configuration.Has(Configuration::CHARTBOOST_APP_ID));  // from the shipped file
}

}  // namespace
