// Device facts: language codes from locales, the environment and --lang, model, screen, data
// folder, addresses and the capture request without a screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/files/Log.h"
#include "engine/platform/Device.h"

namespace brimble {
namespace {

// Checks what Device reports about the machine: language, model, screen size, data folder, opened
// addresses and screenshots. Device keeps static state and caches the language, and the language
// also depends on four environment variables. The fixture therefore saves and unsets these
// variables before Device::Reset, and puts them back before resetting again. Tests can then set
// variables in any order without leaking into one another.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : kVars) {
      const char* old = std::getenv(v);
      // The text is copied before unsetenv, since the pointer from getenv may not stay valid after
      // the environment changes. An empty optional means unset, which differs from set but empty.
      saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(v);
    }
    Device::Reset();
  }
  void TearDown() override {
    // Entry i of saved_ belongs to kVars[i], as both were filled in the same order.
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i])
        setenv(kVars[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kVars[i]);
    }
    Device::Reset();
  }
  static constexpr const char* kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(DeviceTest, LocaleToLanguageCode) {
  // For Chinese, a script in the name beats the region: "zh_Hans_HK" gives 40 and "zh-Hant-CN"
  // gives 41. Without a script the region decides, and bare "zh" gets its own code, 6. Letter case
  // and the parts after "." or "@" do not matter.
  const struct {
    const char* locale;
    int code;
  } cases[] = {
      {"zh_CN.UTF-8", 40},
      {"zh_SG", 40},
      {"zh-Hans", 40},
      {"zh_Hans_HK", 40},
      {"zh_TW", 41},
      {"zh_HK.UTF-8", 41},
      {"zh-Hant", 41},
      {"zh-Hant-CN", 41},
      {"zh", 6},
      {"ZH", 6},
      {"zh.UTF-8", 6},
      {"en_US", 10},
      {"en_GB.UTF-8", 10},
      {"en", 10},
      {"ja_JP", 22},
      {"ja_JP.eucJP", 22},
      {"de_DE@euro", 15},
      {"pt_BR", 28},
      {"nb_NO", 26},
      {"iw_IL", 17},
      {"vi_VN", 39},
      // The platform cannot tell which language the player reads: undetermined.
      {"C", 42},
      {"POSIX", 42},
      {"C.UTF-8", 42},
      {"", 42},
      {"xx_YY", 42},
      {"e", 42},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<int>(Device::LanguageFromLocale(c.locale)), c.code) << c.locale;
}

TEST_F(DeviceTest, EnvironmentOrderIsLanguageThenLcAllThenLcMessagesThenLang) {
  EXPECT_EQ(Device::LanguageFromEnvironment(), SystemLanguage::Unknown);
  // Variables are added from the weakest to the strongest and the earlier ones stay set, so each
  // new answer proves that the new variable wins.
  setenv("LANG", "ja_JP.UTF-8", 1);
  EXPECT_EQ(Device::LanguageFromEnvironment(), SystemLanguage::Japanese);
  setenv("LC_MESSAGES", "en_US.UTF-8", 1);
  EXPECT_EQ(Device::LanguageFromEnvironment(), SystemLanguage::English);
  setenv("LC_ALL", "zh_TW.UTF-8", 1);
  EXPECT_EQ(Device::LanguageFromEnvironment(), SystemLanguage::ChineseTraditional);
  // LANGUAGE may hold a list separated by colons; its first entry decides here.
  setenv("LANGUAGE", "zh_CN:en_US", 1);
  EXPECT_EQ(Device::LanguageFromEnvironment(), SystemLanguage::ChineseSimplified);
  // LC_ALL still holds zh_TW, so that is what the lookup falls back to.
  setenv("LANGUAGE", "", 1);  // set but empty counts as unset
  EXPECT_EQ(Device::LanguageFromEnvironment(), SystemLanguage::ChineseTraditional);
}

TEST_F(DeviceTest, LanguageIsReadOnceAndCanBeOverridden) {
  setenv("LANG", "zh_CN.UTF-8", 1);
  EXPECT_EQ(Device::LanguageCode(), 40);
  setenv("LANG", "en_US.UTF-8", 1);
  EXPECT_EQ(Device::LanguageCode(), 40);  // cached
  Device::SetSystemLanguage(22);
  EXPECT_EQ(Device::Language(), SystemLanguage::Japanese);
  // A code outside the known range is stored as Unknown and does not keep the previous language.
  Device::SetSystemLanguage(99);
  EXPECT_EQ(Device::Language(), SystemLanguage::Unknown);
  // Ends the override and reads the environment afresh: the result is the newer en_US, not the 40
  // cached earlier.
  Device::UseEnvironmentLanguage();
  EXPECT_EQ(Device::LanguageCode(), 10);
}

TEST_F(DeviceTest, ParseLanguageForTheCommandLine) {
  // Three spellings are accepted: a locale code, a number from 0 to 42, and a language name in any
  // letter case.
  const struct {
    const char* text;
    int code;
  } good[] = {{"zh", 6},
              {"en", 10},
              {"zh-Hant", 41},
              {"zh-Hans", 40},
              {"ja", 22},
              {"ja_JP", 22},
              {"40", 40},
              {"0", 0},
              {"42", 42},
              {"English", 10},
              {"chinesesimplified", 40},
              {"Unknown", 42}};
  for (const auto& c : good) {
    int code = -1;
    EXPECT_TRUE(Device::ParseLanguage(c.text, code)) << c.text;
    EXPECT_EQ(code, c.code) << c.text;
  }
  for (const char* bad : {"", "43", "-1", "4x", "klingon", "C", "xx"}) {
    // 7 is a marker: a refused text must leave the caller's value alone. "C" is refused here
    // although LanguageFromLocale maps it to 42, and "4x" shows that a number must fill the whole
    // text.
    int code = 7;
    EXPECT_FALSE(Device::ParseLanguage(bad, code)) << bad;
    EXPECT_EQ(code, 7) << bad;
  }
}

TEST_F(DeviceTest, ModelScreenAndFolders) {
  // rfind with position 0 can match just at the start, so this tests for a prefix.
  EXPECT_EQ(Device::Model().rfind("Desktop ", 0), 0u) << Device::Model();
  Device::SetModel("iPad13,4");
  EXPECT_EQ(Device::Model(), "iPad13,4");
  Device::UseRealModel();
  EXPECT_EQ(Device::Model().find("iPad"), std::string::npos);

  EXPECT_EQ(Device::ScreenWidth(), 1080);
  EXPECT_EQ(Device::ScreenHeight(), 1920);
  Device::SetScreenSize(540, 960);
  Device::SetScreenSize(0, 0);  // a minimised window keeps the last real size
  EXPECT_EQ(Device::ScreenWidth(), 540);
  EXPECT_EQ(Device::ScreenHeight(), 960);

  Device::SetDataFolder("/tmp/brimble-device-test/");
  // The slash at the end has to be removed by SetDataFolder, because std::filesystem treats paths
  // with and without it as unequal.
  EXPECT_EQ(Device::DataFolder(), std::filesystem::path("/tmp/brimble-device-test"));
  EXPECT_EQ(Device::ProductName(), "Brimble");
}

TEST_F(DeviceTest, HeadlessOpenUrlRecordsAndLogsTheAddress) {
  Device::SetHeadless(true);
  Log::Capture log;
  EXPECT_TRUE(Device::OpenURL("mailto:help@example.com?subject=Brimble"));
  EXPECT_TRUE(Device::OpenURL("https://example.com/store/brimble"));
  // The first text has no colon and the next has nothing before it, so neither has a scheme.
  // Refused addresses are not recorded, which is why the list holds two.
  EXPECT_FALSE(Device::OpenURL("no scheme here"));
  EXPECT_FALSE(Device::OpenURL(":empty"));
  EXPECT_FALSE(Device::OpenURL(""));
  ASSERT_EQ(Device::OpenedURLs().size(), 2u);
  EXPECT_EQ(Device::OpenedURLs()[1], "https://example.com/store/brimble");
  EXPECT_TRUE(log.Has("Device: open https://example.com/store/brimble"));
  Device::ClearOpenedURLs();
  EXPECT_TRUE(Device::OpenedURLs().empty());
}

TEST_F(DeviceTest, ScreenshotWithoutAScreenFailsClearly) {
  std::string error;
  // No window is opened in this test, so the call must return false and put the reason in `error`.
  EXPECT_FALSE(Device::SaveScreenshot("/tmp/brimble-device-test/x.png", &error));
  EXPECT_EQ(error, "no screen to capture");
}

}  // namespace
}  // namespace brimble
