#pragma once
// The object whose properties and actions the debug console lists: the
// player's forward and sideways speeds and the level number as editable
// fields, and buttons for coins, a whole reset, a test event and a test
// exception. One instance, made at application start and registered with the
// console's options registry. The game objects it acts on are looked up in the
// loaded game scene, which the DebuggingManager names.
#include <string>

#include "platform/core/Event.h"
#include "tools/PropertyChangedEventArgs.h"

namespace engine {
class Scene;
}
class GameManager;
class Player;

class DebugOptions {
 public:
  static constexpr const char* TEST_EXCEPTION_MESSAGE = "test exception please ignore";
  // The parameterless event of LogAnalyticsTestEvent.
  static constexpr const char* TEST_EVENT = "debug_test_event";
  static constexpr int ADD_COIN_AMOUNT = 10000;

  // The one instance the console shows.
  static DebugOptions* Current;

  engine::Event<DebugOptions&, const std::string&> PropertyChanged;
  // The same notification in the standard property-changed form.
  engine::Event<DebugOptions&, const PropertyChangedEventArgs&> StandardPropertyChanged;

  // The start-up hook: makes the instance (caches unread), stores it in
  // Current and registers it with the console. Later calls return it.
  static DebugOptions* CreateAtStartup();

  // The scene the players' objects are found in (null: none loaded). Forgets
  // the caches, which belonged to the objects of the scene before.
  void SetScene(engine::Scene* scene);
  engine::Scene* GetScene() const { return mScene; }
  // Back to "not read yet", so the next read shows the game's current values.
  void ClearCaches();

  // The cache, filled from the current player when not read yet (-1 when there
  // is no player to read). Writing also sets the player's value.
  float GetPlayerSpeed();
  void SetPlayerSpeed(float value);
  float GetSwipeSpeed();
  void SetSwipeSpeed(float value);
  // The cache, filled from the saved level number. Writing saves the level
  // (at least 1) and returns to the main menu, which activates it.
  int GetLevel();
  void SetLevel(int value);

  void Add10000Coin();
  // Deletes every key of the store and loads the game scene again from the start.
  void ResetAllGame();
  // Throws, for the crash reporter; the console's boundary catches it.
  [[noreturn]] void LogException();
  void LogAnalyticsTestEvent();

  void OnPropertyChanged(const std::string& propertyName);

 private:
  DebugOptions() = default;
  GameManager* FindGameManager();
  Player* FindPlayer();

  float mPlayerSpeed = -1.0f;
  float mSwipeSpeed = -1.0f;
  int mLevel = -1;
  engine::Scene* mScene = nullptr;
  GameManager* mGameManager = nullptr;  // found in mScene, kept while it is loaded
};
