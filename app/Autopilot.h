#pragma once
// Plays the game the way a person would. It looks at what the screen shows (the
// panels, the gates' captions, where the obstacles and the stacking cells are)
// and acts only through the UI: it presses controls by their path and steers with
// one finger held on the screen, moved as pointer events. Its choices that a
// person would make on a whim (take an offer, watch an advertisement for more)
// come from its own seeded random source, so a run with a seed repeats exactly.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Random.h"

class GameSession;
class GameManager;
class Player;
namespace engine {
class UIEventSystem;
class Node;
}  // namespace engine

class Autopilot {
 public:
  // Pixels the finger moves at most per frame: a quick, but human, swipe.
  static constexpr float MAX_FINGER_SPEED = 45.0f;
  // How far ahead (world units) the pilot reads gates and obstacles.
  static constexpr float LOOK_AHEAD = 22.0f;

  explicit Autopilot(std::uint64_t seed = engine::Random::DEFAULT_SEED);

  // Called once per frame after the frame ran; queues the next frame's input.
  void Step(GameSession& session);

  int Presses() const { return mPresses; }
  // What the screen shows, in a word: "main_menu", "run", "milestone",
  // "level_end" or the name of the topmost panel of the chain ("Finish", ...).
  // Empty before the game scene. Screenshot runs save one picture per stage.
  const std::string& Stage() const { return mStage; }
  // The presses by path, in order (for the report and the tests).
  const std::vector<std::string>& PressLog() const { return mPressLog; }

  // The lane the pilot wants the machine in, from what lies ahead of x, z. Public
  // so the choice can be tested on a built level without running the game.
  float ChooseLane(GameManager& gm, const Player& player);

 private:
  // One press by path; false (and nothing pressed) when the control cannot be
  // pressed right now.
  bool Press(engine::UIEventSystem& ui, const std::string& path);
  // Buttons of the panels between runs; true when one was pressed.
  bool DriveMenus(engine::UIEventSystem& ui, GameManager& gm);
  // The finger during a run: steering, then the money gun.
  void DriveRun(engine::UIEventSystem& ui, GameManager& gm, Player& player);
  float GunTarget(const Player& player);
  void HoldFinger(engine::UIEventSystem& ui);
  void MoveFinger(engine::UIEventSystem& ui, float dx);
  void LiftFinger(engine::UIEventSystem& ui);

  void UpdateStage(GameManager& gm, const Player* player);
  void SetStage(std::string_view stage);

  // An obstacle volume as the pilot sees it from above: its x and z extents.
  struct ObstacleBox {
    float MinX, MaxX, MinZ, MaxZ;
  };

  engine::Random mRandom;
  std::string mStage;
  std::string mPreviousStage;
  // Scratch lists reused every frame, so that looking allocates nothing.
  std::vector<ObstacleBox> mBoxes;
  std::vector<const std::string*> mCaptions;
  std::vector<const engine::Node*> mControls;
  std::vector<float> mOpenCells;
  int mPresses = 0;
  std::vector<std::string> mPressLog;
  int mCooldownFrames = 0;
  bool mFingerDown = false;
  glm::vec2 mFinger{0.0f};
  // Choices made once per panel showing, so a whim is not re-rolled each frame.
  int mUpgradesThisVisit = 0;
  bool mWantsClaim = false;
  bool mClaimDecided = false;
  bool mRewardedUpgradeDecided = false;
  // The gun sweeps over the open cells; this picks the cell it goes to next.
  int mGunCell = 0;
  float mGunDwell = 0.0f;
};
