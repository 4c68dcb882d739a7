// RateManager: the rating box's configuration and the store-or-mail decision. A rating at or
// above minRatingToPublish opens the game's page in the software centre; a lower one opens a
// feedback mail, so that low ratings reach the developers instead of the store.
//
// A caption or mail text of the form "@<id>" is the UI text of that id, so that one manager
// serves both languages of the game.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Handle.h"

namespace brimble {

class SceneObject;

class RateManager : public Extends<RateManager, Component> {
 public:
  enum class BoxStyle { Style1 = 0, Style2 = 1, Style3 = 2 };

  static inline Ref<RateManager> instance;  // the manager, set on creation

  int minRatingToPublish = 4;  // the lowest rating that goes to the store page
  std::string title, message;  // the box's title and message
  std::string rateButton, postponeButton, optOutButton;  // captions: rate, later, opt out
  std::string toEmail;                                   // the feedback address
  std::string subject;                                   // the mail subject
  std::string text;                                      // the mail body
  bool includeGivenRating = false;                       // the subject ends with " [<n> Stars]"
  Ref<SceneObject> canvasTemplate;  // template of the overlay canvas holding the boxes
  std::vector<Ref<SceneObject>> rateBoxTemplates;  // box templates, by boxStyle
  BoxStyle boxStyle = BoxStyle::Style1;
  Ref<SceneObject> canvasT;  // the overlay canvas once made

  static constexpr int kCanvasSortingOrder = 100;  // above every canvas of the game

  static void Show();            // a new box, if there is a manager
  void SpawnRateBox();           // the canvas (once), then a box on it
  static void Rate(int rating);  // store page or feedback mail

  // The mail link for a rating below the threshold.
  std::string FeedbackAddress(int rating) const;
  // Percent-encoding for a query value: UTF-8, every byte but letters, digits and "-_.~" as
  // %XX, spaces as "%20" (never "+").
  static std::string Encode(const std::string& value);
  // The text itself, or the UI text it names ("@12").
  static std::string Caption(const std::string& value);
  // Whether a caption names a UI text ("@id"), and which.
  static bool CaptionId(const std::string& value, int& id);

  void Awake() override;
};

template <>
struct EnumNames<RateManager::BoxStyle> {
  static constexpr const char* type = "RateManager.BoxStyle";
  static constexpr EnumName<RateManager::BoxStyle> names[] = {
      {"Style1", RateManager::BoxStyle::Style1},
      {"Style2", RateManager::BoxStyle::Style2},
      {"Style3", RateManager::BoxStyle::Style3}};
};

}  // namespace brimble
