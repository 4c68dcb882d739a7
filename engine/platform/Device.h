// Facts about the machine the game runs on (language, model, screen, data folder, product name)
// and the two things it asks of the device: opening an address and capturing the screen.
// Every fact can be set, so headless runs and tests see the device they describe.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"

namespace brimble {

// The platform's language list. The numbers are fixed: texts and saved choices compare them.
enum class SystemLanguage : int {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};
template <>
struct EnumNames<SystemLanguage> {
  static constexpr const char* type = "SystemLanguage";
  static constexpr EnumName<SystemLanguage> names[] = {
      {"Afrikaans", SystemLanguage::Afrikaans},
      {"Arabic", SystemLanguage::Arabic},
      {"Basque", SystemLanguage::Basque},
      {"Belarusian", SystemLanguage::Belarusian},
      {"Bulgarian", SystemLanguage::Bulgarian},
      {"Catalan", SystemLanguage::Catalan},
      {"Chinese", SystemLanguage::Chinese},
      {"Czech", SystemLanguage::Czech},
      {"Danish", SystemLanguage::Danish},
      {"Dutch", SystemLanguage::Dutch},
      {"English", SystemLanguage::English},
      {"Estonian", SystemLanguage::Estonian},
      {"Faroese", SystemLanguage::Faroese},
      {"Finnish", SystemLanguage::Finnish},
      {"French", SystemLanguage::French},
      {"German", SystemLanguage::German},
      {"Greek", SystemLanguage::Greek},
      {"Hebrew", SystemLanguage::Hebrew},
      {"Hungarian", SystemLanguage::Hungarian},
      {"Icelandic", SystemLanguage::Icelandic},
      {"Indonesian", SystemLanguage::Indonesian},
      {"Italian", SystemLanguage::Italian},
      {"Japanese", SystemLanguage::Japanese},
      {"Korean", SystemLanguage::Korean},
      {"Latvian", SystemLanguage::Latvian},
      {"Lithuanian", SystemLanguage::Lithuanian},
      {"Norwegian", SystemLanguage::Norwegian},
      {"Polish", SystemLanguage::Polish},
      {"Portuguese", SystemLanguage::Portuguese},
      {"Romanian", SystemLanguage::Romanian},
      {"Russian", SystemLanguage::Russian},
      {"SerboCroatian", SystemLanguage::SerboCroatian},
      {"Slovak", SystemLanguage::Slovak},
      {"Slovenian", SystemLanguage::Slovenian},
      {"Spanish", SystemLanguage::Spanish},
      {"Swedish", SystemLanguage::Swedish},
      {"Thai", SystemLanguage::Thai},
      {"Turkish", SystemLanguage::Turkish},
      {"Ukrainian", SystemLanguage::Ukrainian},
      {"Vietnamese", SystemLanguage::Vietnamese},
      {"ChineseSimplified", SystemLanguage::ChineseSimplified},
      {"ChineseTraditional", SystemLanguage::ChineseTraditional},
      {"Unknown", SystemLanguage::Unknown}};
};

inline constexpr int kLanguageCodeCount = 43;

class Device {
 public:
  //---------------------------------------------------------------------------
  // Language
  //---------------------------------------------------------------------------
  static SystemLanguage Language();  // set, or else read once from the environment
  static int LanguageCode() { return static_cast<int>(Language()); }
  static void SetSystemLanguage(int code);  // out-of-range codes read as Unknown
  static void UseEnvironmentLanguage();     // forget SetSystemLanguage: read the environment again
  // A POSIX locale or a language tag: "zh_CN.UTF-8" Simplified, "zh_TW" / "zh-Hant" Traditional,
  // "zh" Chinese, "en_US" English, "ja_JP" Japanese. "C", "POSIX", empty or unknown: Unknown,
  // since the platform cannot tell which language the player reads.
  static SystemLanguage LanguageFromLocale(std::string_view locale);
  // The first set of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES, LANG.
  static SystemLanguage LanguageFromEnvironment();
  // The command line's --lang: a language tag or locale ("zh", "en", "zh-Hant", "ja_JP"), a
  // language name ("English", "ChineseSimplified"), or a code ("40"). False for anything else,
  // and for tags that name no language of the list.
  static bool ParseLanguage(std::string_view text, int& code);

  //---------------------------------------------------------------------------
  // Model, screen, folders, product
  //---------------------------------------------------------------------------
  static const std::string& Model();  // "Desktop Linux x86_64" on a desktop, unless set
  static void SetModel(std::string model);
  static void UseRealModel();
  static int ScreenWidth();  // pixels of the window's drawable area (or the headless screen)
  static int ScreenHeight();
  static void SetScreenSize(int width, int height);  // the App does it on start and on resize
  // Per-user folder for settings, log and screenshots: SDL's preference folder for
  // "Brimble"/"Brimble" (created), unless set. Ends without a separator.
  static const std::filesystem::path& DataFolder();
  // The per-user folder DataFolder() falls back on, named without making it (what --help shows):
  // $XDG_DATA_HOME/Brimble/Brimble, else ~/.local/share/Brimble/Brimble.
  static std::filesystem::path DefaultDataFolder();
  static void SetDataFolder(std::filesystem::path folder);
  static const std::string& ProductName();  // "Brimble"
  // The application's package identifier: its AppStream component id, which also names the
  // desktop entry and the icon ("org.brimble.Brimble").
  static const std::string& AppId();
  // The platform store's page address for applications; with AppId after it, the game's page
  // in the desktop's software centre.
  static const std::string& StorePageAddress();  // "appstream://"

  //---------------------------------------------------------------------------
  // Addresses
  //---------------------------------------------------------------------------
  // Asks the system to open `url` (a store page, a mail link). Headless, or with no
  // system handler, nothing opens; the address is logged as "Device: open <url>" and kept in
  // OpenedURLs either way. False for an address without a scheme ("https:", "mailto:").
  // SDL reports success on Linux even when nothing opened, so true means "asked", not "seen".
  static bool OpenURL(std::string_view url);
  static const std::vector<std::string>& OpenedURLs();  // oldest first
  static void ClearOpenedURLs();
  static void SetHeadless(bool headless);  // headless records addresses without opening them
  static bool Headless();

  //---------------------------------------------------------------------------
  // Screen capture
  //---------------------------------------------------------------------------
  // Saves what the screen shows as a PNG at `file` (folders created). Inside a frame the capture
  // is taken after that frame is drawn, before it is shown; outside a frame the screen is drawn
  // and captured at once. False, with `error`, when there is no screen or the file cannot be
  // written (inside a frame, write errors are logged when the capture is taken).
  static bool SaveScreenshot(const std::filesystem::path& file, std::string* error = nullptr);
  // The App installs the function that captures the screen, drawing it first when asked; none
  // means there is no screen. The App draws a frame for which a capture waits even when it would
  // not draw it otherwise, and runs FlushCaptures after drawing it.
  using CaptureFn =
      std::function<bool(const std::filesystem::path& file, bool drawFirst, std::string& error)>;
  static void SetCaptureHandler(CaptureFn fn);
  static bool CapturePending();  // a capture asked for during this frame waits for its drawing
  static void FlushCaptures();
  static bool HasCaptureHandler();

  // Back to the defaults: language and model from the machine, 1080 x 1920, no data folder set,
  // not headless, no addresses, no capture handler.
  static void Reset();
};

}  // namespace brimble
