#pragma once
// Plays the game the way a person would. It looks at what the screen shows (the
// panels, the gates and their prices, the obstacles, the stacking cells) and
// acts only through the UI: it presses controls by their path and steers with
// one finger held on the screen, moved as pointer events. Two players are
// built in: a skilled one that reads the track ahead and plans its upgrades,
// and a casual one that drifts between lanes and buys on a whim. Every choice
// a person would make on a whim comes from the pilot's own seeded random
// source, so a run with a seed and a player repeats exactly.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/pilot/Players.h"
#include "app/pilot/TrackReader.h"
#include "platform/core/Random.h"
#include "platform/ui/UIClickResult.h"

class GameSession;
class GameManager;
class Player;
class UIPanel;
class BoosterButton;
class Milestone;
enum class Panels : int;
namespace engine {
class UIEventSystem;
class Node;
class Scene;
}  // namespace engine

class Autopilot {
 public:
  // Pixels the finger moves at most per frame: a quick, but human, swipe.
  static constexpr float MAX_FINGER_SPEED = 45.0f;

  explicit Autopilot(std::uint64_t seed = engine::Random::DEFAULT_SEED, PlayerKind kind = PlayerKind::Skilled);

  // Called once per frame after the frame ran; queues the next frame's input.
  void Step(GameSession& session);

  PlayerKind Kind() const { return mKind; }
  // Seconds the pilot leaves a new menu or panel alone before it acts, so a
  // screen can be seen (and pictured) once it has opened; 0 acts at once.
  float MenuHoldSeconds = 0.0f;

  int Presses() const { return mPresses; }
  // What the screen shows, in a word: "main_menu", "run", "milestone",
  // "level_end" or the name of the topmost panel of the chain ("Finish", ...).
  // Empty before the game scene. Screenshot runs save one picture per stage.
  const std::string& Stage() const { return mStage; }
  // The presses by path, in order (for the report and the tests).
  const std::vector<std::string>& PressLog() const { return mPressLog; }

  // The x the pilot wants the machine at, from what lies ahead. Public so the
  // choice can be tested on a built level without running the game.
  float ChooseLane(GameManager& gm, const Player& player);

 private:
  // One press by path; false (and nothing pressed) when the control cannot be
  // pressed right now.
  bool Press(engine::UIEventSystem& ui, const std::string& path);
  bool PressNode(engine::UIEventSystem& ui, const engine::Node* node);
  // A press of a node known to be what its path finds: the same as pressing by
  // the path, without searching the whole UI for it.
  bool PressFound(engine::UIEventSystem& ui, engine::Node* node, const std::string& path);
  // Counts and logs a press that went through; false when it did not.
  bool Pressed(const engine::UIClickResult& result, const std::string& path);
  // Buttons of the panels between runs; true when one was pressed.
  bool DriveMenus(engine::UIEventSystem& ui, GameManager& gm);
  bool DriveFinish(engine::UIEventSystem& ui, GameManager& gm, UIPanel& panel);
  // Claim on the finish panel, counting the tries of this showing.
  bool PressClaim(engine::UIEventSystem& ui, const engine::Node* claimButton);
  bool DriveLevelEndUpgrades(engine::UIEventSystem& ui, GameManager& gm, UIPanel& panel);
  bool DriveMainMenu(engine::UIEventSystem& ui, GameManager& gm);
  // Skilled: whether the double press pays on the level about to start.
  bool WantsBooster(GameManager& gm, const BoosterButton& button) const;
  bool DriveOffer(engine::UIEventSystem& ui, UIPanel& panel);
  bool DriveOtherPanel(engine::UIEventSystem& ui, UIPanel& panel);
  // The finger during a run: steering, then the money gun.
  void DriveRun(engine::UIEventSystem& ui, GameManager& gm, Player& player);
  float GunTarget(GameManager& gm, const Player& player);
  float CasualLane(const Player& player);
  void HoldFinger(engine::UIEventSystem& ui);
  void MoveFinger(engine::UIEventSystem& ui, float dx);
  void LiftFinger(engine::UIEventSystem& ui);

  void UpdateStage(GameManager& gm, const Player* player);

  // What does not change while a game scene lives, looked up once: the
  // advertisement overlay's nodes (by their paths) and the typed panels.
  // Looking them up by path scans every component of the scene, and a frame
  // between runs would otherwise do it several times.
  void RefreshCache(engine::Scene& scene, GameManager& gm);
  void FindAdNodes(engine::UIEventSystem& ui);
  // Whether the overlay node cached for its path is visible.
  static bool AdVisible(const engine::Node* node);
  template <typename T>
  T* PanelAs(const GameManager& gm, Panels id) const;
  struct CachedPanel {
    const UIPanel* Raw = nullptr;
    const void* Type = nullptr;
    void* Typed = nullptr;
  };
  struct Cache {
    const engine::Scene* Scene = nullptr;
    const GameManager* Game = nullptr;
    std::int64_t Frame = 0;
    // The overlay's canvas is made once per scene when the ad network starts.
    bool AdsFound = false;
    bool AdsLookedUp = false;  // looked for once the ad network started
    engine::Node* RewardedClose = nullptr;
    engine::Node* InterstitialClose = nullptr;
    const engine::Node* Rewarded = nullptr;
    const engine::Node* Interstitial = nullptr;
    const engine::Node* RewardedFill = nullptr;
    engine::Node* Play = nullptr;
    static constexpr int PANELS = 32;
    mutable CachedPanel Panels[PANELS];
  };
  Cache mCache;
  // Controls pressed before and the path that finds each (kept for the scene).
  struct PressTarget {
    engine::Node* Node = nullptr;
    std::string Path;
  };
  std::vector<PressTarget> mTargets;
  void SetStage(std::string_view stage);

  // --- upgrade planning (skilled) ---
  struct UpgradeChoice {
    const engine::Node* Button = nullptr;
    int Price = 0;
    float Payback = 1e9f;  // levels until the upgrade has paid for itself
    bool LevelEnd = false;
  };
  // The best upgrade there is to buy with coins, over both panels.
  UpgradeChoice BestUpgrade(GameManager& gm) const;
  // The cheapest upgrade on either panel (casual).
  UpgradeChoice CheapestUpgrade(GameManager& gm, bool levelEnd) const;

  PlayerKind mKind;
  engine::Random mRandom;
  TrackReader mTrack;
  pilot::LanePlanner mLanes;
  pilot::GunAim mGun;
  std::uint64_t mFrame = 0;
  bool mInStep = false;
  std::string mStage;
  std::string mPreviousStage;
  std::vector<const engine::Node*> mControls;
  int mPresses = 0;
  std::vector<std::string> mPressLog;
  int mCooldownFrames = 0;
  bool mFingerDown = false;
  glm::vec2 mFinger{0.0f};
  // Choices made once per panel showing, so a whim is not re-rolled each frame.
  int mUpgradesThisVisit = 0;
  int mDecidedPanel = -1;
  bool mPanelYes = false;
  bool mClaimDecided = false;
  bool mBoosterTried = false;  // this main-menu visit
  int mClaimTries = 0;
  float mClaimPressedAt = -1e9f;  // panel seconds of the last Claim
  const Milestone* mLastMilestone = nullptr;
  float mPanelSeconds = 0.0f;   // how long the current panel has been looked at
  float mPanelPatience = 0.0f;  // casual: when it gets round to pressing
  // The plain reward of recent levels, for the upgrade plan.
  float mRewardEstimate = 150.0f;
  // Steering.
  float mLaneTarget = 0.0f;
  int mLevelEndLane = 1;
  float mCasualTarget = 0.0f;
  float mCasualHold = 0.0f;
  bool mLevelEndLaneChosen = false;
  // The casual gun sweep.
  float mSweepX = 0.0f;
  float mSweepDir = 1.0f;
};
