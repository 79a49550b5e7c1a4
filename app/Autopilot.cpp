#include "app/Autopilot.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "level/Door.h"
#include "progression/BoosterBase.h"
#include "level/LevelManager.h"
#include "level/DoublePressGate.h"
#include "level/Level.h"
#include "machine/Machine.h"
#include "minigame/Milestone.h"
#include "minigame/MoneyGun.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEventSystem.h"
#include "progression/IncrementalManager.h"
#include "runner/Player.h"
#include "save/IncrementalData.h"
#include "save/LevelEndIncrementalData.h"
#include "save/PlayerManager.h"
#include "scene/GameSession.h"
#include "services/AdsManager.h"
#include "ui/ClaimMultiplierUI.h"
#include "ui/BoosterButton.h"
#include "ui/BoosterPanel.h"
#include "ui/CustomButton.h"
#include "ui/IncrementalButton.h"
#include "ui/IncrementalPanel.h"
#include "ui/LevelEndIncrementalButton.h"
#include "ui/LevelEndIncrementalPanel.h"
#include "ui/LevelFinishedPanel.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

namespace {

constexpr const char* PLAY = "MainMenu/ButtonPlay";
constexpr float FRAME = 1.0f / 60.0f;
// A person takes a moment between looking and pressing again.
constexpr int COOLDOWN_FRAMES = 30;
constexpr int IDLE_FRAMES = 6;
constexpr int MAX_UPGRADES_PER_VISIT = 6;
// Where the finger rests when it goes down: the lower middle of the screen.
constexpr glm::vec2 FINGER_HOME{0.5f, 0.3f};

// The skilled plan: the upgrade that pays itself back soonest (price over the
// gain per level it brings at the recent reward) is bought first.
// It saves for the best upgrade when that many levels' rewards bring its price.
constexpr float SAVE_LEVELS = 3.0f;
// A watched claim raises every later upgrade price by its rise of the rewarded
// effect times the base price; over the upgrades still to come that is a cost.
constexpr float UPGRADES_STILL_TO_BUY = 12.0f;
constexpr float TYPICAL_BASE_PRICE = 1000.0f;
// A claim whose advertisement did not come is tried again after a moment
// (an advertisement loads in about a second), a few times at most.
constexpr float CLAIM_RETRY_SECONDS = 1.5f;
// The double press bought with coins when it costs at most this share of a level's reward.
constexpr float BOOSTER_SHARE_OF_REWARD = 0.25f;
constexpr int MAX_CLAIM_TRIES = 4;

// The casual player: how often it watches an advertisement for more, takes an
// offer, and how long it looks at a panel before pressing.
constexpr float CASUAL_CLAIM_CHANCE = 0.3f;
constexpr float CASUAL_OFFER_CHANCE = 0.5f;
constexpr float CASUAL_MAX_DITHER_SECONDS = 2.5f;
constexpr std::array<float, 5> CASUAL_LANES{-2.875f, -1.15f, 0.0f, 1.15f, 2.875f};
constexpr std::array<float, 5> CASUAL_LANE_WEIGHTS{1.0f, 2.0f, 4.0f, 2.0f, 1.0f};
constexpr float CASUAL_GUN_SPEED = 1.2f;  // units per second of its slow sweep

// The path of a UI node from its panel ("Finish/ButtonClaim").
std::string PathOf(const engine::Node* node) {
  std::string path;
  // Up to, not including, the canvas node at the top.
  for (const engine::Node* n = node; n && n->Parent(); n = n->Parent())
    path = path.empty() ? n->Name() : n->Name() + "/" + path;
  return path;
}

// Whether path is still the path of node (PathOf without building it).
bool HasPath(const engine::Node* node, std::string_view path) {
  for (const engine::Node* n = node; n && n->Parent(); n = n->Parent()) {
    const std::string& name = n->Name();
    if (path.size() < name.size() || path.substr(path.size() - name.size()) != name) return false;
    path.remove_suffix(name.size());
    if (n->Parent()->Parent()) {
      if (path.empty() || path.back() != '/') return false;
      path.remove_suffix(1);
    }
  }
  return path.empty();
}

int Coins(const GameManager& gm) { return gm.PlayerManager ? gm.PlayerManager->GetTotalCoinCount() : 0; }

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// A control a person would take for "watch an advertisement for this".
bool IsRewarded(std::string_view name) {
  return Contains(name, "Rw") || Contains(name, "Reward") || Contains(name, "Ads") || Contains(name, "Video");
}

// Every pressable control below a panel, in tree order.
void Controls(const engine::Node* node, std::vector<const engine::Node*>& out) {
  if (!node->ActiveSelf()) return;
  if (const auto* s = node->GetComponent<engine::Selectable>(); s && s->Interactable) out.push_back(node);
  for (const engine::Node* child : node->Children()) Controls(child, out);
}

const engine::Node* Named(const std::vector<const engine::Node*>& controls, std::string_view want) {
  for (const engine::Node* c : controls)
    if (Contains(c->Name(), want) && !IsRewarded(c->Name())) return c;
  return nullptr;
}

bool Pressable(const CustomButton* button) {
  if (!button) return false;
  const engine::Node* n = button->GetNode();
  if (!n || !n->ActiveInHierarchy()) return false;
  const auto* s = n->GetComponent<engine::Selectable>();
  return s && s->Interactable;
}

// The overlay's paths, as the ad network names them.
const std::string& AdPath(int which) {
  static const std::string PATHS[] = {
      std::string(engine::AdOverlay::CANVAS) + "/" + engine::AdOverlay::REWARDED + "/ButtonClose",
      std::string(engine::AdOverlay::CANVAS) + "/" + engine::AdOverlay::INTERSTITIAL + "/ButtonClose",
      std::string(engine::AdOverlay::CANVAS) + "/" + engine::AdOverlay::REWARDED,
      std::string(engine::AdOverlay::CANVAS) + "/" + engine::AdOverlay::INTERSTITIAL,
      std::string(engine::AdOverlay::CANVAS) + "/" + engine::AdOverlay::REWARDED + "/Progress/Fill"};
  return PATHS[which];
}
enum AdPathIndex { REWARDED_CLOSE, INTERSTITIAL_CLOSE, REWARDED, INTERSTITIAL, REWARDED_FILL };

template <typename T>
const void* TypeTag() {
  static const char tag = 0;
  return &tag;
}

// Panels that are not a step of the chain between runs.
bool IsBackground(Panels id) {
  return id == Panels::Hud || id == Panels::Banner || id == Panels::MessageBroadccast || id == Panels::Incremental ||
         id == Panels::Booster || id == Panels::KeysPanel || id == Panels::Loading;
}

}  // namespace

Autopilot::Autopilot(std::uint64_t seed, PlayerKind kind) : mKind(kind), mRandom(seed) {
  mControls.reserve(64);
}

bool Autopilot::Pressed(const engine::UIClickResult& result, const std::string& path) {
  if (!result.Ok()) return false;
  ++mPresses;
  mPressLog.push_back(path);
  mCooldownFrames = COOLDOWN_FRAMES;
  spdlog::info("Autopilot : pressed {}", path);
  return true;
}

bool Autopilot::Press(engine::UIEventSystem& ui, const std::string& path) { return Pressed(ui.Click(path), path); }

bool Autopilot::PressFound(engine::UIEventSystem& ui, engine::Node* node, const std::string& path) {
  return Pressed(ui.Click(node), path);
}

bool Autopilot::PressNode(engine::UIEventSystem& ui, const engine::Node* node) {
  if (!node) return false;
  for (const PressTarget& t : mTargets)
    if (t.Node == node && HasPath(node, t.Path)) return PressFound(ui, t.Node, t.Path);
  std::string path = PathOf(node);
  engine::Node* found = ui.Find(path);
  // A path that finds another node (a namesake first in the tree) is pressed by path every time.
  if (found != node) return Press(ui, path);
  std::erase_if(mTargets, [&](const PressTarget& t) { return t.Node == node; });
  mTargets.push_back({found, std::move(path)});
  return PressFound(ui, mTargets.back().Node, mTargets.back().Path);
}

void Autopilot::Step(GameSession& session) {
  if (!session.InGameScene()) return;
  GameManager* gm = session.Game();
  engine::Scene* scene = session.ActiveScene();
  if (!gm || !scene) return;
  ++mFrame;
  mInStep = true;
  struct StepEnd {
    bool& Flag;
    ~StepEnd() { Flag = false; }
  } stepEnd{mInStep};
  auto& ui = scene->GetSystem<engine::UIEventSystem>();
  RefreshCache(*scene, *gm);
  // The advertisement overlay is made when the ad network starts: its nodes are
  // looked up once then, not in the middle of a run.
  if (!mCache.AdsLookedUp)
    if (const auto* ads = scene->FindSystem<engine::LocalAdNetwork>();
        ads && ads->GetSdkState() != engine::LocalAdNetwork::SdkState::NotInitialized) {
      mCache.AdsLookedUp = true;
      FindAdNodes(ui);
    }
  Player* player = gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr;
  mPreviousStage.assign(mStage);
  UpdateStage(*gm, player);
  if (mStage != mPreviousStage) {
    spdlog::info("Autopilot : sees {} at {:.1f} s", mStage, session.SimulatedSeconds());
    if (player && player->Machine && mStage == "level_end")
      spdlog::info("Autopilot : reached the level end with {} printing slots, {} a stamp, ${:.0f} in the machine",
                   player->Machine->SpawnParts.size(), player->Machine->StartValue, player->Machine->TotalMoney);
    mPanelSeconds = 0.0f;
    if (mPreviousStage == "milestone" && mLastMilestone)
      spdlog::info("Autopilot : left the milestone with {} stacks from {} shots, fill {:.2f}",
                   mLastMilestone->StackedMoneys.size(), mLastMilestone->MoneyGun ? mLastMilestone->MoneyGun->ShotCount() : 0,
                   mLastMilestone->GetAreaFillRatio());
  } else {
    mPanelSeconds += FRAME;
  }

  const bool running = player && (player->CanMoveHorizontal || player->MiniGameActive);
  if (running) {
    DriveRun(ui, *gm, *player);
    return;
  }
  if (mFingerDown) LiftFinger(ui);
  if (mPanelSeconds < MenuHoldSeconds) return;
  if (mCooldownFrames > 0) {
    --mCooldownFrames;
    return;
  }
  // Nothing to press yet: look again in a moment rather than every frame.
  if (!DriveMenus(ui, *gm) && mCooldownFrames == 0) mCooldownFrames = IDLE_FRAMES;
}

void Autopilot::RefreshCache(engine::Scene& scene, GameManager& gm) {
  const std::int64_t frame = scene.GetTime().FrameCount;
  // Another scene (a reload may put it where the old one was: its frames start again).
  if (mCache.Scene != &scene || mCache.Game != &gm || frame < mCache.Frame) {
    mCache = Cache{};
    mTargets.clear();
    mCache.Scene = &scene;
    mCache.Game = &gm;
  }
  mCache.Frame = frame;
}

void Autopilot::FindAdNodes(engine::UIEventSystem& ui) {
  if (mCache.AdsFound) return;
  mCache.RewardedClose = ui.Find(AdPath(REWARDED_CLOSE));
  mCache.InterstitialClose = ui.Find(AdPath(INTERSTITIAL_CLOSE));
  mCache.Rewarded = ui.Find(AdPath(REWARDED));
  mCache.Interstitial = ui.Find(AdPath(INTERSTITIAL));
  mCache.RewardedFill = ui.Find(AdPath(REWARDED_FILL));
  mCache.AdsFound = mCache.RewardedClose && mCache.InterstitialClose && mCache.Rewarded && mCache.Interstitial &&
                    mCache.RewardedFill;
}

bool Autopilot::AdVisible(const engine::Node* node) {
  // What UIEventSystem::IsVisible checks once it has found the node by path.
  if (!node || !node->ActiveInHierarchy()) return false;
  const auto* canvas = node->GetComponentInParent<engine::Canvas>();
  if (!canvas || !canvas->Enabled()) return false;
  if (!(engine::UIGroup::Effective(node).Alpha > 0.0f)) return false;
  return !engine::RectTransform::ResolveNode(*node).Degenerate();
}

template <typename T>
T* Autopilot::PanelAs(const GameManager& gm, Panels id) const {
  if (!gm.UIManager) return nullptr;
  const auto i = static_cast<std::size_t>(id);
  const std::vector<UIPanel*>& panels = gm.UIManager->UIPanels;
  if (i >= panels.size()) return nullptr;
  UIPanel* raw = panels[i];
  if (i >= static_cast<std::size_t>(Cache::PANELS)) return dynamic_cast<T*>(raw);
  CachedPanel& c = mCache.Panels[i];
  if (c.Raw != raw || c.Type != TypeTag<T>()) c = {raw, TypeTag<T>(), dynamic_cast<T*>(raw)};
  return static_cast<T*>(c.Typed);
}

void Autopilot::SetStage(std::string_view stage) {
  if (mStage != stage) mStage.assign(stage.data(), stage.size());
}

void Autopilot::UpdateStage(GameManager& gm, const Player* player) {
  if (player && player->MiniGameActive) {
    SetStage("milestone");
    return;
  }
  if (player && (player->CanMoveHorizontal || player->CanMoveForward)) {
    SetStage(player->LevelEnd ? "level_end" : "run");
    return;
  }
  if (!gm.UIManager) return;
  const std::vector<UIPanel*>& panels = gm.UIManager->UIPanels;
  for (std::size_t k = panels.size(); k-- > 0;) {
    const auto id = static_cast<Panels>(k);
    if (!panels[k] || !panels[k]->IsShown()) continue;
    if (IsBackground(id) && id != Panels::Loading) continue;
    SetStage(id == Panels::MainMenu ? std::string_view("main_menu") : ToString(id));
    return;
  }
}

// --- between runs ----------------------------------------------------------

bool Autopilot::DriveMenus(engine::UIEventSystem& ui, GameManager& gm) {
  // A full-screen advertisement that waits for its viewer: close it once it
  // offers its close button.
  FindAdNodes(ui);
  engine::Node* const closes[] = {mCache.RewardedClose, mCache.InterstitialClose};
  for (int which : {REWARDED_CLOSE, INTERSTITIAL_CLOSE}) {
    const std::string& path = AdPath(which);
    if (!AdVisible(closes[which])) continue;
    // A rewarded video is watched to its end: closing it early forfeits the reward.
    if (which == REWARDED_CLOSE) {
      const engine::Node* fill = mCache.RewardedFill;
      const auto* bar = fill ? fill->GetComponent<engine::Image>() : nullptr;
      if (bar && bar->FillAmount() < 1.0f) return false;
    }
    if (PressFound(ui, closes[which], path)) return true;
  }
  // While a full-screen advertisement plays, nothing under it can be pressed.
  if (AdVisible(mCache.Rewarded) || AdVisible(mCache.Interstitial))
    return false;
  if (!gm.UIManager) return false;
  const std::vector<UIPanel*>& panels = gm.UIManager->UIPanels;

  // The panels of the level-end chain and the offers, topmost first.
  for (std::size_t k = panels.size(); k-- > 0;) {
    UIPanel* panel = panels[k];
    const auto id = static_cast<Panels>(k);
    if (!panel || !panel->IsShown()) continue;
    if (id == Panels::MainMenu || IsBackground(id)) continue;
    if (mDecidedPanel != static_cast<int>(k)) {
      // A new panel: decide its whims once.
      mDecidedPanel = static_cast<int>(k);
      mPanelYes = mKind == PlayerKind::Skilled ? true : mRandom.Value() < CASUAL_OFFER_CHANCE;
      mPanelPatience = mRandom.Value() * CASUAL_MAX_DITHER_SECONDS;
      mPanelSeconds = 0.0f;
      mUpgradesThisVisit = 0;
      mClaimDecided = false;
      mClaimTries = 0;
      mClaimPressedAt = -1e9f;
    }
    switch (id) {
      case Panels::Finish: return DriveFinish(ui, gm, *panel);
      case Panels::LevelEndIncrementalPanel: return DriveLevelEndUpgrades(ui, gm, *panel);
      case Panels::NewMachineOfferPanel:
      case Panels::NewPipeOfferPanel:
      case Panels::KeyChestOfferPanel:
      case Panels::DoublePressOfferPanel: return DriveOffer(ui, *panel);
      default: return DriveOtherPanel(ui, *panel);
    }
  }
  if (mDecidedPanel != -1) {
    mDecidedPanel = -1;
    mUpgradesThisVisit = 0;
  }
  return DriveMainMenu(ui, gm);
}

bool Autopilot::DriveFinish(engine::UIEventSystem& ui, GameManager& gm, UIPanel& panel) {
  auto* finish = PanelAs<LevelFinishedPanel>(gm, Panels::Finish);
  ClaimMultiplierUI* claim = finish ? finish->ClaimMultiplierUI : nullptr;
  mControls.clear();
  Controls(panel.GetNode(), mControls);
  const bool claimShown = claim && (Pressable(claim->ButtonClaim) || Pressable(claim->ButtonNoThanks));
  if (!claimShown) {
    // Without the claim multiplier the way on is Continue (or whatever offers itself).
    if (const engine::Node* next = Named(mControls, "Continue")) return PressNode(ui, next);
    return DriveOtherPanel(ui, panel);
  }
  if (!mClaimDecided) {
    // The block's buttons can be tappable before it pops in, while it still
    // holds the last level's reward: decide once its arrow swings.
    if (!claim->IsArrowSwinging()) return false;
    // Decided once per panel: is the multiplied reward worth an advertisement?
    mClaimDecided = true;
    const float reward = static_cast<float>(claim->AmountBeforeClaim());
    if (reward > 0.0f) mRewardEstimate = 0.6f * mRewardEstimate + 0.4f * reward;
    if (mKind == PlayerKind::Skilled) {
      float best = 1.0f;
      for (float v : claim->MultiplierValues()) best = std::max(best, v);
      // Every claim raises later upgrade prices by the step of the rewarded effect.
      float rise = 1.0f;
      if (gm.AdsManager && gm.RemoteConfigManager) {
        const int level = gm.AdsManager->GetRwdEffectLevel(RwdEffectType::IncrementalStartValue);
        const float now = level <= 0 ? 1.0f : gm.RemoteConfigManager->GetIncrementalRwdEffectValue(level);
        rise = gm.RemoteConfigManager->GetIncrementalRwdEffectValue(level + 1) - now;
      }
      const float cost = std::max(0.0f, rise) * TYPICAL_BASE_PRICE * UPGRADES_STILL_TO_BUY;
      spdlog::info("Autopilot : a claim would add {:.0f} coins against {:.0f} on later prices", reward * (best - 1.0f),
                   cost);
      mPanelYes = reward * (best - 1.0f) > cost;
    } else {
      mPanelYes = mRandom.Value() < CASUAL_CLAIM_CHANCE;
    }
  }
  const engine::Node* claimButton = Pressable(claim->ButtonClaim) ? claim->ButtonClaim->GetNode() : nullptr;
  const engine::Node* noThanks = Pressable(claim->ButtonNoThanks) ? claim->ButtonNoThanks->GetNode() : nullptr;
  if (mPanelYes && claimButton && !claim->IsArrowSwinging()) {
    // Claim is tappable again with the arrow standing: the advertisement did not
    // come (none ready yet, or it broke off). The zone it stopped in still holds,
    // so try again once one has had time to load; after a few tries take the
    // plain reward rather than wait at this panel for good.
    if (mClaimTries >= MAX_CLAIM_TRIES && noThanks) return PressNode(ui, noThanks);
    // Without No Thanks, Claim is the only way on: keep trying it now and then.
    if (mPanelSeconds - mClaimPressedAt < CLAIM_RETRY_SECONDS) return false;
    return PressClaim(ui, claimButton);
  }
  if (mPanelYes && claimButton) {
    if (mKind == PlayerKind::Casual) {
      if (mPanelSeconds < mPanelPatience) return false;
      return PressClaim(ui, claimButton);
    }
    // Stop the arrow in the zone that pays most; watch it every frame meanwhile.
    int bestZone = 0;
    const std::vector<float>& values = claim->MultiplierValues();
    for (std::size_t z = 1; z < values.size(); ++z)
      if (values[z] > values[static_cast<std::size_t>(bestZone)]) bestZone = static_cast<int>(z);
    if (claim->LastMultiplierIndex() == bestZone) return PressClaim(ui, claimButton);
    mCooldownFrames = 0;
    return true;
  }
  if (noThanks && (mKind == PlayerKind::Skilled || mPanelSeconds >= mPanelPatience)) return PressNode(ui, noThanks);
  return false;
}

bool Autopilot::PressClaim(engine::UIEventSystem& ui, const engine::Node* claimButton) {
  if (!PressNode(ui, claimButton)) return false;
  ++mClaimTries;
  mClaimPressedAt = mPanelSeconds;
  return true;
}

bool Autopilot::DriveLevelEndUpgrades(engine::UIEventSystem& ui, GameManager& gm, UIPanel& panel) {
  auto* upgrades = PanelAs<LevelEndIncrementalPanel>(gm, Panels::LevelEndIncrementalPanel);
  if (upgrades && mUpgradesThisVisit < MAX_UPGRADES_PER_VISIT) {
    const UpgradeChoice pick = mKind == PlayerKind::Skilled ? BestUpgrade(gm) : CheapestUpgrade(gm, true);
    const bool buy = pick.Button && pick.LevelEnd && pick.Price <= Coins(gm) &&
                     (mKind == PlayerKind::Skilled || mUpgradesThisVisit == 0);
    if (buy && PressNode(ui, pick.Button)) {
      ++mUpgradesThisVisit;
      return true;
    }
  }
  if (upgrades && Pressable(upgrades->ButtonContinue)) return PressNode(ui, upgrades->ButtonContinue->GetNode());
  return DriveOtherPanel(ui, panel);
}

bool Autopilot::DriveOffer(engine::UIEventSystem& ui, UIPanel& panel) {
  mControls.clear();
  Controls(panel.GetNode(), mControls);
  // Offers are paid with an advertisement: the skilled player always takes
  // them, the casual one when it feels like it.
  if (mKind == PlayerKind::Casual && mPanelSeconds < mPanelPatience) return false;
  for (const engine::Node* c : mControls)
    if (Contains(c->Name(), mPanelYes ? "Claim" : "NoThanks")) return PressNode(ui, c);
  return false;
}

bool Autopilot::DriveOtherPanel(engine::UIEventSystem& ui, UIPanel& panel) {
  mControls.clear();
  Controls(panel.GetNode(), mControls);
  static constexpr std::array<std::string_view, 8> ORDER{"Continue", "Take", "Get",  "NoThanks",
                                                         "Decline",  "Skip", "Close", "Ok"};
  for (std::string_view want : ORDER)
    if (const engine::Node* c = Named(mControls, want)) return PressNode(ui, c);
  // A panel the pilot does not understand yet: wait for its controls.
  return false;
}

bool Autopilot::DriveMainMenu(engine::UIEventSystem& ui, GameManager& gm) {
  auto* menu = PanelAs<UIPanel>(gm, Panels::MainMenu);
  if (!menu || !menu->IsShown()) return false;
  if (mUpgradesThisVisit < MAX_UPGRADES_PER_VISIT) {
    const UpgradeChoice pick = mKind == PlayerKind::Skilled ? BestUpgrade(gm) : CheapestUpgrade(gm, false);
    const bool buy = pick.Button && !pick.LevelEnd && pick.Price <= Coins(gm) &&
                     (mKind == PlayerKind::Skilled || mUpgradesThisVisit == 0);
    if (buy && PressNode(ui, pick.Button)) {
      ++mUpgradesThisVisit;
      return true;
    }
  }
  if (mKind == PlayerKind::Skilled && !mBoosterTried) {
    // One try per visit: its advertisement may not come, and Play goes on then.
    mBoosterTried = true;
    if (auto* panel = PanelAs<BoosterPanel>(gm, Panels::Booster))
      for (const BoosterButton* b : panel->BoosterButtonList)
        if (b && Pressable(b) && WantsBooster(gm, *b) && PressNode(ui, b->GetNode())) return true;
  }
  if (!mCache.Play) mCache.Play = ui.Find(PLAY);
  static const std::string PLAY_PATH = PLAY;
  if (mCache.Play ? PressFound(ui, mCache.Play, PLAY_PATH) : Press(ui, PLAY_PATH)) {
    mUpgradesThisVisit = 0;
    mBoosterTried = false;
    return true;
  }
  return false;
}

bool Autopilot::WantsBooster(GameManager& gm, const BoosterButton& button) const {
  const BoosterBase* booster = button.Booster();
  if (button.Type != BoosterTypes::DoublePress || !booster || booster->IsRunning()) return false;
  // A level with a double-press gate starts it for free on the way.
  const Level* level = gm.LevelManager ? gm.LevelManager->GetActivatedLevel() : nullptr;
  if (level && level->DoublePressGate && level->DoublePressGate->IsActive) return false;
  // Doubled stamps pay gates and the level-end walls twice as fast; the gates
  // and the silo ask more of it, but the walls do not, and they set the end
  // multiplier (measured: about a quarter more coins a level). For an
  // advertisement that always pays; for coins, when a small part of a level's reward covers it.
  if (booster->GetPurchaseState() == -1) return true;
  return booster->GetPurchaseState() == 1 && booster->GetPrice() <= BOOSTER_SHARE_OF_REWARD * mRewardEstimate &&
         booster->GetPrice() <= static_cast<float>(Coins(gm));
}

// --- the upgrade plan --------------------------------------------------------

Autopilot::UpgradeChoice Autopilot::BestUpgrade(GameManager& gm) const {
  UpgradeChoice best;
  const float reward = std::max(1.0f, mRewardEstimate);
  const Player* player = gm.PlayerManager ? gm.PlayerManager->CurrentPlayer : nullptr;
  const int stampValue = player && player->Machine ? std::max(1, player->Machine->StartValue) : 1;
  // The quickest to pay back of all, and of those the coins cover now.
  UpgradeChoice affordable;
  const int coins = Coins(gm);
  auto consider = [&](const CustomButton* button, int price, float gainPerLevel, bool levelEnd) {
    if (!button || price <= 0 || gainPerLevel <= 0.0f) return;
    const float payback = static_cast<float>(price) / gainPerLevel;
    if (payback < best.Payback) best = {button->GetNode(), price, payback, levelEnd};
    if (price <= coins && payback < affordable.Payback) affordable = {button->GetNode(), price, payback, levelEnd};
  };
  if (auto* panel = PanelAs<IncrementalPanel>(gm, Panels::Incremental)) {
    for (const IncrementalButton* b : panel->IncrementalButtonsList) {
      if (!b || !b->GetData() || b->IsMaxLevel() || !b->GetNode()->ActiveInHierarchy()) continue;
      const float level = static_cast<float>(std::max(1, b->GetData()->Level));
      float gain = 0.0f;
      switch (b->Type) {
        // The income factor goes from 1 + 0.1 L to 1 + 0.1 (L + 1).
        case IncrementalTypes::Income: gain = reward * 0.1f / (1.0f + 0.1f * level); break;
        // Every banknote and every gun stack is worth the press count: one more of L.
        case IncrementalTypes::PressCount: gain = reward / level; break;
        // Money in the machine at the start fills the first silo a little.
        case IncrementalTypes::StartingMoney: gain = reward * 0.05f / level; break;
        default: break;
      }
      consider(b, b->GetCurrentCost(), gain, false);
    }
  }
  if (auto* panel = PanelAs<LevelEndIncrementalPanel>(gm, Panels::LevelEndIncrementalPanel)) {
    for (const LevelEndIncrementalButton* b : panel->IncrementalButtonsList) {
      if (!b || !b->GetData() || b->IsMaxLevel()) continue;
      const float level = static_cast<float>(std::max(1, b->GetData()->Level));
      float gain = 0.0f;
      // A stack is worth ten stamps plus the fire power; a shot comes 1 % sooner per fire-rate level.
      if (b->Type == LevelEndIncrementalTypes::FirePower)
        gain = reward / (10.0f * static_cast<float>(stampValue) + level);
      else if (b->Type == LevelEndIncrementalTypes::FireRate)
        gain = reward * 0.01f / std::max(0.2f, 1.0f - 0.01f * level);
      consider(b, b->GetCurrentCost(), gain, true);
    }
  }
  // Save for the best one when a few levels bring its price; coins lying idle
  // otherwise buy the best of what they cover.
  if (best.Button && best.Price > coins && static_cast<float>(best.Price - coins) > SAVE_LEVELS * reward) return affordable;
  return best;
}

Autopilot::UpgradeChoice Autopilot::CheapestUpgrade(GameManager& gm, bool levelEnd) const {
  UpgradeChoice best;
  best.Price = 1 << 30;
  auto consider = [&](const CustomButton* button, int price) {
    if (button && price > 0 && price < best.Price) best = {button->GetNode(), price, 0.0f, levelEnd};
  };
  if (!levelEnd) {
    if (auto* panel = PanelAs<IncrementalPanel>(gm, Panels::Incremental))
      for (const IncrementalButton* b : panel->IncrementalButtonsList)
        if (b && b->GetData() && !b->IsMaxLevel() && b->GetNode()->ActiveInHierarchy())
          consider(b, b->GetCurrentCost());
  } else if (auto* panel = PanelAs<LevelEndIncrementalPanel>(gm, Panels::LevelEndIncrementalPanel)) {
    for (const LevelEndIncrementalButton* b : panel->IncrementalButtonsList)
      if (b && b->GetData() && !b->IsMaxLevel()) consider(b, b->GetCurrentCost());
  }
  if (!best.Button) best.Price = 0;
  return best;
}

// --- during a run --------------------------------------------------------------

void Autopilot::HoldFinger(engine::UIEventSystem& ui) {
  mFinger = FINGER_HOME * ui.ScreenSize();
  ui.PointerDown(0, mFinger);
  mFingerDown = true;
}

void Autopilot::MoveFinger(engine::UIEventSystem& ui, float dx) {
  const float width = ui.ScreenSize().x;
  // Out of room at the screen's edge: lift and put the finger down again.
  if (mFinger.x + dx < 0.05f * width || mFinger.x + dx > 0.95f * width) {
    LiftFinger(ui);
    HoldFinger(ui);
    return;
  }
  mFinger.x += dx;
  ui.PointerMove(0, mFinger);
}

void Autopilot::LiftFinger(engine::UIEventSystem& ui) {
  ui.PointerUp(0, mFinger);
  mFingerDown = false;
}

void Autopilot::DriveRun(engine::UIEventSystem& ui, GameManager& gm, Player& player) {
  if (!mFingerDown) {
    HoldFinger(ui);
    return;
  }
  if (player.MiniGameActive) {
    MoneyGun* gun = player.GetMoneyGun();
    if (!gun || !gun->Gun) return;
    const float swipe = gm.RemoteConfigManager ? gm.RemoteConfigManager->GetMiniGameSwipeSpeed() : 0.01f;
    if (swipe <= 0.0f) return;
    const float dx = (GunTarget(gm, player) - gun->Gun->Position().x) / swipe;
    if (std::abs(dx) < 1.0f) return;
    MoveFinger(ui, std::clamp(dx, -MAX_FINGER_SPEED, MAX_FINGER_SPEED));
    return;
  }
  mGun.Reset();
  if (player.SwipeSpeed <= 0.0f) return;
  const float target = ChooseLane(gm, player);
  const float dx = (target - player.GetTransform()->Position().x) / player.SwipeSpeed;
  if (std::abs(dx) < 1.0f) return;
  MoveFinger(ui, std::clamp(dx, -MAX_FINGER_SPEED, MAX_FINGER_SPEED));
}

float Autopilot::ChooseLane(GameManager& gm, const Player& player) {
  const float x = player.GetTransform()->Position().x;
  // Called on its own (a test), every call is a fresh look.
  if (!mInStep) ++mFrame;
  if (!mTrack.Refresh(gm, player, mFrame)) return x;
  if (!player.LevelEnd) mLevelEndLaneChosen = false;
  if (mKind == PlayerKind::Casual) return CasualLane(player);
  if (player.LevelEnd) {
    if (!mLevelEndLaneChosen) {
      mLevelEndLane = std::abs(x) < TrackReader::LEVEL_END_LANE_WIDTH * 0.5f ? 1 : (x < 0.0f ? 0 : 2);
      mLevelEndLaneChosen = true;
    }
    mLevelEndLane = pilot::SkilledLevelEndLane(mTrack, mLevelEndLane);
    return TrackReader::LaneX(mLevelEndLane);
  }
  mLaneTarget = mLanes.Choose(mTrack, player, mLaneTarget);
  if (spdlog::should_log(spdlog::level::debug) && mFrame % 20 == 0) {
    const TrackReader::MachineView& m = mTrack.Machine();
    spdlog::debug("Autopilot : at x {:.2f} front {:.1f}, {} slots [{:.2f}, {:.2f}], going to {:.2f}", m.X, m.FrontZ,
                  m.Slots, m.MinDx, m.MaxDx, mLaneTarget);
    for (const TrackReader::GateInfo& g : mTrack.Gates()) {
      if (g.Z < m.FrontZ || g.Z > m.FrontZ + 30.0f) continue;
      float front = 0.0f;
      const float pay = pilot::PaymentBeforeGate(m, mLaneTarget, g, &front);
      spdlog::debug("Autopilot :   gate at ({:.1f}, {:.1f}) health {} value {} pay here {:.0f} ({} stamps)", g.X, g.Z,
                    g.Gate->Health, g.Gate->Value, pay, front);
    }
  }
  return mLaneTarget;
}

float Autopilot::CasualLane(const Player& player) {
  if (player.LevelEnd) {
    // One lane on a whim when the level end comes, and it stays there.
    if (!mLevelEndLaneChosen) {
      mLevelEndLane = mRandom.Range(0, TrackReader::LEVEL_END_LANES);
      mLevelEndLaneChosen = true;
    }
    return TrackReader::LaneX(mLevelEndLane);
  }
  mCasualHold -= FRAME;
  if (mCasualHold <= 0.0f) {
    // Another lane now and then, the middle ones more often.
    float total = 0.0f;
    for (float w : CASUAL_LANE_WEIGHTS) total += w;
    float pick = mRandom.Value() * total;
    std::size_t lane = 0;
    while (lane + 1 < CASUAL_LANES.size() && pick >= CASUAL_LANE_WEIGHTS[lane]) pick -= CASUAL_LANE_WEIGHTS[lane++];
    mCasualTarget = CASUAL_LANES[lane];
    mCasualHold = 1.5f + 2.5f * mRandom.Value();
  }
  return mCasualTarget;
}

float Autopilot::GunTarget(GameManager& gm, const Player& player) {
  (void)gm;
  Milestone* milestone = player.ActiveMilestone;
  MoneyGun* gun = player.GetMoneyGun();
  if (!milestone || !gun) return 0.0f;
  mLastMilestone = milestone;
  if (mKind == PlayerKind::Skilled) return mGun.Target(player, *gun, *milestone);
  // The casual sweep: slowly from side to side over the open cells.
  float lo = 1e9f, hi = -1e9f;
  for (const engine::Node* cell : milestone->AreaObstacles) {
    if (!cell || cell->ActiveSelf()) continue;
    lo = std::min(lo, cell->Position().x);
    hi = std::max(hi, cell->Position().x);
  }
  if (lo > hi) return 0.0f;
  mSweepX += mSweepDir * CASUAL_GUN_SPEED * FRAME;
  if (mSweepX > hi) mSweepDir = -1.0f;
  if (mSweepX < lo) mSweepDir = 1.0f;
  mSweepX = std::clamp(mSweepX, lo - 0.1f, hi + 0.1f);
  return mSweepX;
}
