// Device facts read from the machine (environment, SDL, uname) with overrides for tests and
// headless runs, and the address and screen-capture requests.
#include "engine/platform/Device.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>

#include "engine/core/Scene.h"
#include "engine/files/Log.h"

namespace brimble {

namespace {

// One process-wide set of facts and overrides. An empty optional or an empty dataFolder means "not
// asked yet": the getter fills it on first use, and a setter that fills it first keeps the machine
// from being asked.
struct DeviceState {
  std::optional<SystemLanguage> language;  // set by SetSystemLanguage or read once
  std::optional<std::string> model;
  // Stays positive, because SetScreenSize drops any size with a zero or negative side.
  int width = 1080, height = 1920;
  std::filesystem::path dataFolder;
  bool headless = false;
  std::vector<std::string> urls;
  Device::CaptureFn capture;
  // Screenshots asked for during a frame, held until FlushCaptures.
  std::vector<std::filesystem::path> pendingCaptures;
};

// Built on the first call, so other static initialisers may use Device whatever order they run in.
DeviceState& D() {
  static DeviceState d;
  return d;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for a negative char, hence the cast to unsigned char first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// ISO 639 language codes of the list (two letters, plus the old codes some systems still use).
struct CodeEntry {
  // Must be written in lower case: FromIso lowers the code it is given, not the table.
  const char* iso;
  SystemLanguage lang;
};
// Several codes may share a language ("he" and the older "iw", or "no", "nb" and "nn"), so the
// table cannot be turned round to get one code per language.
constexpr CodeEntry kIsoCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

// The position in this list is the language's numeric code: ParseLanguage returns the index of a
// matching name, and SetSystemLanguage casts such a code to the enum. The order must therefore
// follow SystemLanguage exactly. An entry left out at the end would compile as a null pointer,
// which the name search would then read.
constexpr std::array<const char*, kLanguageCodeCount> kLanguageNames = {"Afrikaans",
                                                                        "Arabic",
                                                                        "Basque",
                                                                        "Belarusian",
                                                                        "Bulgarian",
                                                                        "Catalan",
                                                                        "Chinese",
                                                                        "Czech",
                                                                        "Danish",
                                                                        "Dutch",
                                                                        "English",
                                                                        "Estonian",
                                                                        "Faroese",
                                                                        "Finnish",
                                                                        "French",
                                                                        "German",
                                                                        "Greek",
                                                                        "Hebrew",
                                                                        "Hungarian",
                                                                        "Icelandic",
                                                                        "Indonesian",
                                                                        "Italian",
                                                                        "Japanese",
                                                                        "Korean",
                                                                        "Latvian",
                                                                        "Lithuanian",
                                                                        "Norwegian",
                                                                        "Polish",
                                                                        "Portuguese",
                                                                        "Romanian",
                                                                        "Russian",
                                                                        "SerboCroatian",
                                                                        "Slovak",
                                                                        "Slovenian",
                                                                        "Spanish",
                                                                        "Swedish",
                                                                        "Thai",
                                                                        "Turkish",
                                                                        "Ukrainian",
                                                                        "Vietnamese",
                                                                        "ChineseSimplified",
                                                                        "ChineseTraditional",
                                                                        "Unknown"};

std::optional<SystemLanguage> FromIso(std::string_view code) {
  const std::string c = Lower(code);
  for (const auto& e : kIsoCodes)
    if (c == e.iso) return e.lang;
  return std::nullopt;
}

// Splits "ll[_-]Xxxx[_-]CC[.enc][@mod]" into the language and the script or region parts.
std::optional<SystemLanguage> ParseTag(std::string_view tag) {
  // The encoding and modifier say nothing about the language: "pt_BR.UTF-8" goes on as "pt_BR".
  if (auto at = tag.find_first_of(".@"); at != std::string_view::npos) tag = tag.substr(0, at);
  std::vector<std::string> parts;
  size_t start = 0;
  // Runs one step past the last character so that the final part is stored too. An empty tag gives
  // one empty part, which the length check below turns away.
  for (size_t i = 0; i <= tag.size(); ++i)
    if (i == tag.size() || tag[i] == '_' || tag[i] == '-') {
      parts.push_back(Lower(tag.substr(start, i - start)));
      start = i + 1;
    }
  // Turns away the locale names "C" (one letter) and "POSIX" (five). Three letters pass here but
  // find no match in the table, so "deu" is still unknown.
  if (parts.empty() || parts[0].size() < 2 || parts[0].size() > 3) return std::nullopt;
  auto lang = FromIso(parts[0]);
  if (!lang) return std::nullopt;
  // Script and region matter for Chinese alone: "pt_BR" and "pt_PT" are both Portuguese.
  if (*lang != SystemLanguage::Chinese) return lang;
  // Script first, when given, then region; a bare "zh" stays plain Chinese.
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (p == "hans") return SystemLanguage::ChineseSimplified;
    if (p == "hant") return SystemLanguage::ChineseTraditional;
  }
  // A second loop, not more cases in the first, so that a script wins wherever it stands:
  // "zh_HK_Hans" is Simplified, though its region comes first and would mean Traditional.
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (p == "cn" || p == "sg" || p == "my") return SystemLanguage::ChineseSimplified;
    if (p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
  }
  return SystemLanguage::Chinese;
}

// Gives, for example, "Desktop Linux x86_64"; the last word is "unknown" when uname fails.
std::string RealModel() {
  std::string machine = "unknown";
  utsname u{};
  if (uname(&u) == 0) machine = u.machine;
  return std::string("Desktop ") + SDL_GetPlatform() + " " + machine;
}

}  // namespace

//-----------------------------------------------------------------------------
// Language
//-----------------------------------------------------------------------------
SystemLanguage Device::LanguageFromLocale(std::string_view locale) {
  if (locale.empty()) return SystemLanguage::Unknown;
  return ParseTag(locale).value_or(SystemLanguage::Unknown);
}

// The first variable that is set and not empty decides, even if its value is not recognised:
// LC_ALL=C with LANG=de_DE gives Unknown, not German.
SystemLanguage Device::LanguageFromEnvironment() {
  if (const char* list = std::getenv("LANGUAGE"); list && *list) {
    std::string_view l(list);
    // LANGUAGE is a colon-separated list of preferences, of which the first entry alone is used:
    // "fr:de" is French. An empty first entry, as in ":de", falls through to the locale variables.
    const std::string_view first = l.substr(0, l.find(':'));
    if (!first.empty()) return LanguageFromLocale(first);
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return LanguageFromLocale(v);
  return SystemLanguage::Unknown;
}

// Tries a number, then a language name, then a locale tag. `code` is written on success and keeps
// its old value when the result is false.
bool Device::ParseLanguage(std::string_view text, int& code) {
  if (text.empty()) return false;
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be the number. "10" is code 10, English; "10x" goes on to the names and
  // tags and fails there, as does a number too large for an int.
  if (ec == std::errc() && end == text.data() + text.size()) {
    // A number outside the list fails at once, so "-1" never reaches the names.
    if (n < 0 || n >= kLanguageCodeCount) return false;
    code = n;
    return true;
  }
  const std::string lower = Lower(text);
  // Case does not matter: "english" gives 10. "Unknown" is a name in the list as well and is
  // accepted.
  for (int i = 0; i < kLanguageCodeCount; ++i)
    if (lower == Lower(kLanguageNames[i])) {
      code = i;
      return true;
    }
  // Reached by tags such as "zh-TW", which gives the code of ChineseTraditional.
  if (auto lang = ParseTag(text)) {
    code = static_cast<int>(*lang);
    return true;
  }
  return false;
}

SystemLanguage Device::Language() {
  auto& d = D();
  // The environment is read once and the answer kept, even when it is Unknown; a later change to
  // the variables shows after UseEnvironmentLanguage or Reset.
  if (!d.language) d.language = LanguageFromEnvironment();
  return *d.language;
}

void Device::SetSystemLanguage(int code) {
  // A code out of range is stored as Unknown, which still counts as set, so the environment is not
  // asked instead.
  D().language = (code >= 0 && code < kLanguageCodeCount) ? static_cast<SystemLanguage>(code)
                                                          : SystemLanguage::Unknown;
}

void Device::UseEnvironmentLanguage() {
  // Reads nothing yet: the next Language() call does.
  D().language.reset();
}

//-----------------------------------------------------------------------------
// Model, screen, folders, product
//-----------------------------------------------------------------------------
const std::string& Device::Model() {
  auto& d = D();
  // The caller gets a reference to this stored text, so it must copy the model if it is to outlast
  // SetModel, UseRealModel or Reset.
  if (!d.model) d.model = RealModel();
  return *d.model;
}
void Device::SetModel(std::string model) {
  D().model = std::move(model);
}
void Device::UseRealModel() {
  D().model.reset();
}

int Device::ScreenWidth() {
  return D().width;
}
int Device::ScreenHeight() {
  return D().height;
}
void Device::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) return;  // a minimised window reports 0: keep the last size
  D().width = width;
  D().height = height;
}

const std::filesystem::path& Device::DataFolder() {
  auto& d = D();
  if (d.dataFolder.empty()) {
    if (char* pref = SDL_GetPrefPath("Brimble", "Brimble")) {
      // SDL allocated the path, so it is copied before SDL_free gives it back.
      std::string p(pref);
      SDL_free(pref);
      while (p.size() > 1 && p.back() == '/') p.pop_back();
      d.dataFolder = p;
    } else {
      // No home folder to write to: the working folder still keeps the player's progress.
      Log::Warn("Device",
                std::string("no per-user folder (") + SDL_GetError() + "); using ./brimble-data");
      // Made absolute now, so that a later change of working folder does not move the player's
      // data.
      d.dataFolder = std::filesystem::absolute("brimble-data");
    }
  }
  return d.dataFolder;
}

std::filesystem::path Device::DefaultDataFolder() {
  // SDL_GetPrefPath's own rule on this system, without its side effect of making the folder.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // XDG_DATA_HOME comes before HOME. SetDataFolder's override is not looked at, and the result is
  // not stored, so each call follows the current environment.
  if (xdg && *xdg) return std::filesystem::path(xdg) / "Brimble" / "Brimble";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local/share/Brimble/Brimble";
  return std::filesystem::absolute("brimble-data");
}

void Device::SetDataFolder(std::filesystem::path folder) {
  // Trailing slashes go, as they do in DataFolder, while "/" itself stays whole. An empty folder
  // removes the override: the next DataFolder() call finds the per-user folder again.
  std::string p = folder.string();
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  D().dataFolder = p;
}

const std::string& Device::ProductName() {
  static const std::string name = "Brimble";
  return name;
}

#ifndef BRIMBLE_APP_ID
// A build may define its own id, which must be a string literal.
#define BRIMBLE_APP_ID "org.brimble.Brimble"
#endif
const std::string& Device::AppId() {
  static const std::string id = BRIMBLE_APP_ID;
  return id;
}
const std::string& Device::StorePageAddress() {
  static const std::string address = "appstream://";
  return address;
}

//-----------------------------------------------------------------------------
// Addresses
//-----------------------------------------------------------------------------
bool Device::OpenURL(std::string_view url) {
  // A scheme is letters, digits, '+', '-', '.' before ':', starting with a letter.
  const size_t colon = url.find(':');
  // The colon must not come first, which also guarantees that url[0] exists. "example" fails for
  // want of a colon, "2x:y" for its leading digit.
  bool ok = colon != std::string_view::npos && colon > 0 &&
            std::isalpha(static_cast<unsigned char>(url[0]));
  for (size_t i = 0; ok && i < colon; ++i) {
    const char c = url[i];
    // The loop stops at the colon: what follows it is passed on as it came.
    ok = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  }
  if (!ok) {
    Log::Error("Device", "cannot open \"" + std::string(url) + "\": not an address");
    return false;
  }
  auto& d = D();
  // Recorded before anything is opened, so a headless run can check which addresses were asked
  // for. One the system then fails to open stays in the list too.
  d.urls.emplace_back(url);
  Log::Line("Device: open " + std::string(url));
  if (d.headless) return true;
  // Uses the stored copy because SDL needs a terminated string, which a string_view does not
  // promise.
  if (SDL_OpenURL(d.urls.back().c_str()) != 0) {
    Log::Warn("Device", "the system could not open " + d.urls.back() + ": " + SDL_GetError());
    return false;
  }
  return true;
}

const std::vector<std::string>& Device::OpenedURLs() {
  return D().urls;
}
void Device::ClearOpenedURLs() {
  D().urls.clear();
}
void Device::SetHeadless(bool headless) {
  D().headless = headless;
}
bool Device::Headless() {
  return D().headless;
}

//-----------------------------------------------------------------------------
// Screen capture
//-----------------------------------------------------------------------------
bool Device::SaveScreenshot(const std::filesystem::path& file, std::string* error) {
  auto& d = D();
  std::string why;
  if (!d.capture) {
    why = "no screen to capture";
  } else if (Scene::Get().InFrame()) {
    // During a frame the request is just queued. True then means accepted, not written: a failure
    // turns up in the log when FlushCaptures runs, and `error` stays untouched.
    d.pendingCaptures.push_back(file);
    return true;
  } else if (d.capture(file, true, why)) {
    return true;
  }
  Log::Error("Device", "screenshot " + file.string() + ": " + why);
  if (error) *error = why;
  return false;
}

void Device::SetCaptureHandler(CaptureFn fn) {
  D().capture = std::move(fn);
  // Requests queued under the old handler are dropped, not passed to the new one. An empty `fn`
  // leaves no screen to capture.
  D().pendingCaptures.clear();
}

bool Device::HasCaptureHandler() {
  return static_cast<bool>(D().capture);
}

bool Device::CapturePending() {
  // Screenshots asked for between frames are taken at once and do not show here.
  return !D().pendingCaptures.empty();
}

void Device::FlushCaptures() {
  auto& d = D();
  // The queue is emptied before any handler runs, so a request made during a capture waits for the
  // next flush and does not disturb this loop. The clear() is needed because a moved-from vector
  // is not promised to be empty.
  auto pending = std::move(d.pendingCaptures);
  d.pendingCaptures.clear();
  for (const auto& file : pending) {
    std::string why;
    // One failed capture is logged and the rest still go ahead. `why` is empty when there is no
    // handler or when the handler gave no reason.
    if (!d.capture || !d.capture(file, false, why))
      Log::Error("Device",
                 "screenshot " + file.string() + ": " + (why.empty() ? "no screen" : why));
  }
}

void Device::Reset() {
  // Goes back to the defaults in one assignment: overrides, opened addresses, queued captures, the
  // capture handler and the headless flag all go, so whoever needs the last two must set them
  // again. References got earlier from Model() no longer hold.
  D() = DeviceState{};
}

}  // namespace brimble
