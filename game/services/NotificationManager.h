// NotificationManager: calls the player back with local reminders while the game is away. Every
// departure (focus lost, quit) registers a fixed schedule of Chinese reminders over the next
// days; every start and return cancels whatever has not been delivered yet.
#pragma once
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/platform/plugins/LocalNotifications.h"

namespace brimble {

class NotificationManager : public Extends<NotificationManager, Component> {
 public:
  static NotificationManager* Instance() { return instance_.get(); }  // the first one created

  // The five contents; the badge is the service's current badge number plus 1.
  static NotificationContent NotificationContentSign();
  static NotificationContent NotificationContentIdle();
  static NotificationContent NotificationContentPlay();
  static NotificationContent NotificationContentOfflineOneDay();
  static NotificationContent NotificationContentOfflineFiveDay();

  void Init();                         // initialises the service once; logs "Is Init: True"
  void AllNotificationPushRegister();  // the whole schedule, in table order
  // Daily push: at pushTime (or an hour from now when that is less than an hour ahead), again a
  // day later, and a third day when asked and today's time had not passed.
  void SetNotificationPush(const DateTime& pushTime, const NotificationContent& content,
                           bool thirdDayPush);
  // Once, offlineDays days after pushTime.
  void SetOfflineNotificationPush(const DateTime& pushTime, const NotificationContent& content,
                                  int offlineDays);
  void CancelAllPendingLocalNotifications();
  void CancelPendingLocalNotification(const std::string& id);
  void RemoveAllDeliveredNotifications();
  void GetPendingLocalNotifications();  // logs id, title and body of each pending reminder

  void OnApplicationFocus(bool focus);  // lost: register; regained: cancel
  void OnApplicationQuit();             // cancel, then register

  void Awake() override;
  void OnEnable() override;   // starts listening for "opened from a reminder"
  void OnDisable() override;  // stops
  void Start() override;      // Init, consent, cancel everything, badge 0
  void OnDestroy() override;

 private:
  static inline Ref<NotificationManager> instance_;
  int openedListener_ = 0;
  int focusListener_ = 0;
  int quitListener_ = 0;
};

}  // namespace brimble
