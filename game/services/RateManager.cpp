// The rating box's configuration and where a rating sends the player.
#include "game/services/RateManager.h"

#include <charconv>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "game/framework/StringClass.h"
#include "game/services/RateBoxUI.h"

namespace brimble {

void RateManager::Awake() {
  // The manager created last is the one in use. The handle turns empty when that manager is
  // destroyed, which Show and Rate both test for.
  instance = Ref<RateManager>(this);
}

void RateManager::Show() {
  if (RateManager* m = instance.get()) m->SpawnRateBox();
}

void RateManager::SpawnRateBox() {
  // The canvas is kept between boxes. Because canvasT is a handle, a canvas destroyed along with
  // its scene tests as missing here and is made again.
  if (!canvasT) {
    SceneObject* tmpl = canvasTemplate.get();
    if (!tmpl) {
      Log::Error("RateManager", "no canvasTemplate on " + Object()->Path());
      return;
    }
    SceneObject* canvas = Scene::Get().Instantiate(*tmpl);
    Canvas* c = canvas->GetComponent<Canvas>();
    // A template without a Canvas gets one, since the sorting order below needs it.
    if (!c) c = canvas->AddComponent<Canvas>();
    c->SetSortingOrder(kCanvasSortingOrder);
    canvasT = canvas;
  }
  // The style is the index into rateBoxTemplates, so Style2 takes entry 1. As an unsigned number,
  // a negative style becomes huge and fails the same bounds test as one that is too large.
  const auto style = static_cast<size_t>(boxStyle);
  SceneObject* boxTemplate =
      style < rateBoxTemplates.size() ? rateBoxTemplates[style].get() : nullptr;
  if (!boxTemplate) {
    Log::Error("RateManager",
               "no box template for style " + std::to_string(style) + " on " + Object()->Path());
    return;
  }
  // The canvas becomes the box's parent, which is the area SetUIText then stretches the box over.
  SceneObject* box = Scene::Get().Instantiate(*boxTemplate, canvasT.get());
  RateBoxUI* ui = box->GetComponent<RateBoxUI>();
  if (!ui) {
    Log::Error("RateManager", "box template " + boxTemplate->Name() + " has no RateBoxUI");
    return;
  }
  // The opt-out caption comes from optOutButton and the later caption from postponeButton.
  ui->SetUIText(Caption(title), Caption(message), Caption(optOutButton), Caption(postponeButton),
                Caption(rateButton));
}

void RateManager::Rate(int rating) {
  RateManager* m = instance.get();
  if (!m) return;
  // With the default threshold of 4, ratings 4 and 5 open the store page and anything lower opens
  // the mail.
  if (rating >= m->minRatingToPublish)
    Device::OpenURL(Device::StorePageAddress() + Device::AppId());
  else
    Device::OpenURL(m->FeedbackAddress(rating));
}

std::string RateManager::FeedbackAddress(int rating) const {
  // The caption is resolved before the suffix is added, as "@12 [2 Stars]" would no longer be read
  // as an id. A subject "Feedback" rated 2 becomes "Feedback [2 Stars]", encoded as
  // "Feedback%20%5B2%20Stars%5D".
  std::string s = Caption(subject);
  if (includeGivenRating) s += " [" + std::to_string(rating) + " Stars]";
  return "mailto:" + toEmail + "?subject=" + Encode(s) + "&body=" + Encode(Caption(text));
}

std::string RateManager::Encode(const std::string& value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // As a query encoder does it: a space first becomes "+", a "+" of the text "%2B"...
  std::string query;
  // The bytes must be unsigned: isalnum is undefined for negative values, and the shift below has
  // to give 0 to 15. The two UTF-8 bytes C3 A9 become "%C3%A9".
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      query += static_cast<char>(c);
    } else if (c == ' ') {
      query += '+';
    } else {
      query += '%';
      query += kHex[c >> 4];
      query += kHex[c & 15];
    }
  }
  // ...then every "+" left is a space, which mail programs read only as "%20".
  std::string out;
  // The text "a + b" is "a+%2B+b" at this point and "a%20%2B%20b" afterwards; the text's own plus
  // is already encoded and so is not mistaken for a space.
  for (char c : query) out += c == '+' ? std::string("%20") : std::string(1, c);
  return out;
}

bool RateManager::CaptionId(const std::string& value, int& id) {
  if (value.size() < 2 || value[0] != '@') return false;
  const char* end = value.data() + value.size();
  auto [p, ec] = std::from_chars(value.data() + 1, end, id);
  // The digits must reach the end and fit an int: "@12" gives 12, while "@12a" is refused although
  // id has then been set to 12. Use id only when the result is true.
  return ec == std::errc() && p == end;
}

std::string RateManager::Caption(const std::string& value) {
  int id = 0;
  // A malformed id such as "@home" is shown as ordinary text.
  return CaptionId(value, id) ? StringClass::UI(id) : value;
}

namespace {
// canvasT is left out because it is made at run time, not configured.
const TypeRegistration<RateManager> reg("RateManager", [](auto& t) {
  t.Field("minRatingToPublish", &RateManager::minRatingToPublish)
      .Field("title", &RateManager::title)
      .Field("message", &RateManager::message)
      .Field("rateButton", &RateManager::rateButton)
      .Field("postponeButton", &RateManager::postponeButton)
      .Field("optOutButton", &RateManager::optOutButton)
      .Field("toEmail", &RateManager::toEmail)
      .Field("subject", &RateManager::subject)
      .Field("text", &RateManager::text)
      .Field("includeGivenRating", &RateManager::includeGivenRating)
      .Field("canvasTemplate", &RateManager::canvasTemplate)
      .Field("rateBoxTemplates", &RateManager::rateBoxTemplates)
      .Field("boxStyle", &RateManager::boxStyle);
});
}  // namespace

}  // namespace brimble
