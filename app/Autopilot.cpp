#include "app/Autopilot.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/LAYERS.h"
#include "level/Interactable.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "machine/IStampableGate.h"
#include "machine/Machine.h"
#include "machine/SpawnParts.h"
#include "minigame/Milestone.h"
#include "minigame/MoneyGun.h"
#include "platform/ads/AdOverlay.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextGraphic.h"
#include "platform/ui/UIEventSystem.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "scene/GameSession.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

namespace {

constexpr const char* PLAY = "MainMenu/ButtonPlay";
// A person takes a moment between looking and pressing again.
constexpr int COOLDOWN_FRAMES = 30;
constexpr int IDLE_FRAMES = 6;
constexpr int MAX_UPGRADES_PER_VISIT = 6;
// How often a whim says yes to watching an advertisement for more.
constexpr float CLAIM_CHANCE = 0.4f;
// How often, with nothing affordable, it watches one for a free upgrade.
constexpr float REWARDED_UPGRADE_CHANCE = 0.5f;
// Where the finger rests when it goes down: the lower middle of the screen.
constexpr glm::vec2 FINGER_HOME{0.5f, 0.3f};
constexpr std::array<float, 5> LANES{-2.875f, -1.15f, 0.0f, 1.15f, 2.875f};

// The path of a UI node from its panel ("Finish/ButtonClaim").
std::string PathOf(const engine::Node* node) {
  std::string path;
  // Up to, not including, the canvas node at the top.
  for (const engine::Node* n = node; n && n->Parent(); n = n->Parent())
    path = path.empty() ? n->Name() : n->Name() + "/" + path;
  return path;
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

// A price as the screen shows it ("$1.5K", "250"); negative when unreadable.
double ShownPrice(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i >= text.size()) return -1.0;
  char* end = nullptr;
  double v = std::strtod(text.c_str() + i, &end);
  if (end && *end) {
    const char unit = static_cast<char>(std::toupper(static_cast<unsigned char>(*end)));
    v *= unit == 'K' ? 1e3 : unit == 'M' ? 1e6 : unit == 'B' ? 1e9 : 1.0;
  }
  return v;
}

// The price label of an upgrade card, when it shows one (a card at its
// maximum level hides it).
const engine::TextGraphic* PriceLabel(const engine::Node* node) {
  if (!node->ActiveSelf()) return nullptr;
  if (node->Name() == "CostText") return node->GetComponent<engine::TextGraphic>();
  for (const engine::Node* child : node->Children())
    if (const engine::TextGraphic* t = PriceLabel(child)) return t;
  return nullptr;
}

// Whether a person reading the card would press it: it shows a price the
// balance covers.
bool Affordable(const engine::Node* card, int coins) {
  const engine::TextGraphic* label = PriceLabel(card);
  if (!label) return false;
  const double price = ShownPrice(label->GetText());
  return price >= 0.0 && price <= static_cast<double>(coins);
}

// The value a gate caption promises: "+2" is 2, "-1" is -1, "x1.6" is 1.6; 0 when unreadable.
float CaptionValue(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && !(text[i] == '+' || text[i] == '-' || std::isdigit(static_cast<unsigned char>(text[i]))))
    ++i;
  if (i >= text.size()) return 0.0f;
  char* end = nullptr;
  const float v = std::strtof(text.c_str() + i, &end);
  return end == text.c_str() + i ? 0.0f : v;
}

// The captions a gate shows on its own node tree.
void Captions(const engine::Node* node, std::vector<const std::string*>& out) {
  if (!node->ActiveSelf()) return;
  if (const auto* t = node->GetComponent<engine::WorldText>()) out.push_back(&t->Text());
  for (const engine::Node* child : node->Children()) Captions(child, out);
}

// The obstacle volumes below a node (world boxes, x and z extents).
template <typename Box>
void Obstacles(const engine::Node* node, std::vector<Box>& out) {
  if (!node->ActiveSelf()) return;
  if (node->Layer() == LAYERS::OBSTACLE) {
    if (const auto* c = node->GetComponent<engine::BoxCollider>(); c && c->Enabled()) {
      const glm::vec3 centre = node->TransformPoint(c->Center());
      const glm::vec3 half = c->Size() * 0.5f * node->LossyScale();
      // A turning blade sweeps its largest extent.
      const float reach = std::max({half.x, half.y, half.z});
      out.push_back({centre.x - half.x, centre.x + half.x, centre.z - reach, centre.z + reach});
    }
  }
  for (const engine::Node* child : node->Children()) Obstacles(child, out);
}

}  // namespace

Autopilot::Autopilot(std::uint64_t seed) : mRandom(seed) {}

bool Autopilot::Press(engine::UIEventSystem& ui, const std::string& path) {
  const engine::UIClickResult r = ui.Click(path);
  if (!r.Ok()) return false;
  ++mPresses;
  mPressLog.push_back(path);
  mCooldownFrames = COOLDOWN_FRAMES;
  spdlog::info("Autopilot : pressed {}", path);
  return true;
}

void Autopilot::Step(GameSession& session) {
  if (!session.InGameScene()) return;
  GameManager* gm = session.Game();
  engine::Scene* scene = session.ActiveScene();
  if (!gm || !scene) return;
  auto& ui = scene->GetSystem<engine::UIEventSystem>();
  Player* player = gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr;
  mPreviousStage.assign(mStage);
  UpdateStage(*gm, player);
  if (mStage != mPreviousStage) {
    spdlog::info("Autopilot : sees {} at {:.1f} s", mStage, session.SimulatedSeconds());
    if (player && player->Machine && mStage == "level_end")
      spdlog::info("Autopilot : reached the level end with {} printing slots, {} a stamp, ${:.0f} in the machine",
                   player->Machine->SpawnParts.size(), player->Machine->StartValue, player->Machine->TotalMoney);
  }

  const bool running = player && (player->CanMoveHorizontal || player->MiniGameActive);
  if (running) {
    DriveRun(ui, *gm, *player);
    return;
  }
  if (mFingerDown) LiftFinger(ui);
  if (mCooldownFrames > 0) {
    --mCooldownFrames;
    return;
  }
  // Nothing to press yet: look again in a moment rather than every frame.
  if (!DriveMenus(ui, *gm)) mCooldownFrames = IDLE_FRAMES;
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
    if (id == Panels::Hud || id == Panels::Banner || id == Panels::MessageBroadccast || id == Panels::Incremental ||
        id == Panels::Booster || id == Panels::KeysPanel)
      continue;
    SetStage(id == Panels::MainMenu ? std::string_view("main_menu") : ToString(id));
    return;
  }
}

bool Autopilot::DriveMenus(engine::UIEventSystem& ui, GameManager& gm) {
  // A full-screen advertisement that waits for its viewer: close it once it
  // offers its close button.
  static const std::string CLOSE_AD[] = {
      std::string(engine::AdOverlay::CANVAS) + "/" + engine::AdOverlay::REWARDED + "/ButtonClose",
      std::string(engine::AdOverlay::CANVAS) + "/" + engine::AdOverlay::INTERSTITIAL + "/ButtonClose"};
  static const std::string REWARDED_PROGRESS =
      std::string(engine::AdOverlay::CANVAS) + "/" + engine::AdOverlay::REWARDED + "/Progress/Fill";
  for (const std::string& path : CLOSE_AD) {
    if (!ui.IsVisible(path)) continue;
    // A rewarded video is watched to its end: closing it early forfeits the reward.
    if (&path == &CLOSE_AD[0]) {
      const engine::Node* fill = ui.Find(REWARDED_PROGRESS);
      const auto* bar = fill ? fill->GetComponent<engine::Image>() : nullptr;
      if (bar && bar->FillAmount() < 1.0f) return false;
    }
    if (Press(ui, path)) return true;
  }
  if (!gm.UIManager) return false;
  const std::vector<UIPanel*>& panels = gm.UIManager->UIPanels;
  auto shown = [&](Panels id) {
    const auto i = static_cast<std::size_t>(id);
    return i < panels.size() && panels[i] && panels[i]->IsShown() ? panels[i] : nullptr;
  };

  // The panels of the level-end chain and the offers, topmost first.
  for (std::size_t k = panels.size(); k-- > 0;) {
    UIPanel* panel = panels[k];
    const auto id = static_cast<Panels>(k);
    if (!panel || !panel->IsShown()) continue;
    if (id == Panels::MainMenu || id == Panels::Hud || id == Panels::Banner || id == Panels::MessageBroadccast ||
        id == Panels::Incremental || id == Panels::Loading || id == Panels::Booster || id == Panels::KeysPanel)
      continue;
    std::vector<const engine::Node*>& controls = mControls;
    controls.clear();
    Controls(panel->GetNode(), controls);
    if (controls.empty()) continue;
    if (!mClaimDecided) {
      mWantsClaim = mRandom.Value() < CLAIM_CHANCE;
      mClaimDecided = true;
    }
    // Upgrades on the way out come first, then the way on.
    if (id == Panels::LevelEndIncrementalPanel && mUpgradesThisVisit < MAX_UPGRADES_PER_VISIT) {
      for (const engine::Node* c : controls) {
        if (IsRewarded(c->Name()) || !Affordable(c, Coins(gm))) continue;
        if (Press(ui, PathOf(c))) {
          ++mUpgradesThisVisit;
          return true;
        }
      }
    }
    static constexpr std::array<std::string_view, 9> ORDER{"Claim",   "Take", "Get",   "Continue", "NoThanks",
                                                           "Decline", "Skip", "Close", "Ok"};
    for (std::string_view want : ORDER) {
      for (const engine::Node* c : controls) {
        const std::string& name = c->Name();
        if (!Contains(name, want)) continue;
        // Watching an advertisement is a whim; the free way on is always fine.
        if (IsRewarded(name) || want == "Claim") {
          if (!mWantsClaim) continue;
        }
        if (Press(ui, PathOf(c))) {
          mUpgradesThisVisit = 0;
          return true;
        }
      }
    }
    // A panel the pilot does not understand yet: wait for its controls.
    return false;
  }

  if (!shown(Panels::MainMenu)) return false;
  mClaimDecided = false;
  // Spend what the coins allow on the upgrades under the menu, then play.
  if (UIPanel* upgrades = shown(Panels::Incremental); upgrades && mUpgradesThisVisit < MAX_UPGRADES_PER_VISIT) {
    std::vector<const engine::Node*>& controls = mControls;
    controls.clear();
    Controls(upgrades->GetNode(), controls);
    const int start = controls.empty() ? 0 : mRandom.Range(0, static_cast<int>(controls.size()));
    for (std::size_t k = 0; k < controls.size(); ++k) {
      const engine::Node* c = controls[(static_cast<std::size_t>(start) + k) % controls.size()];
      if (IsRewarded(c->Name()) || !Affordable(c, Coins(gm))) continue;
      if (Press(ui, PathOf(c))) {
        ++mUpgradesThisVisit;
        return true;
      }
    }
    // Nothing affordable: now and then watch an advertisement for a free one.
    if (!mRewardedUpgradeDecided) {
      mRewardedUpgradeDecided = true;
      if (mRandom.Value() < REWARDED_UPGRADE_CHANCE) {
        for (std::size_t k = 0; k < controls.size(); ++k) {
          const engine::Node* c = controls[(static_cast<std::size_t>(start) + k) % controls.size()];
          if (!IsRewarded(c->Name())) continue;
          if (Press(ui, PathOf(c))) {
            ++mUpgradesThisVisit;
            return true;
          }
        }
      }
    }
  }
  if (Press(ui, PLAY)) {
    mUpgradesThisVisit = 0;
    mRewardedUpgradeDecided = false;
    return true;
  }
  return false;
}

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
    const float dx = (GunTarget(player) - gun->Gun->Position().x) / swipe;
    MoveFinger(ui, std::clamp(dx, -MAX_FINGER_SPEED, MAX_FINGER_SPEED));
    return;
  }
  mGunCell = 0;
  if (player.SwipeSpeed <= 0.0f) return;
  const float target = ChooseLane(gm, player);
  const float dx = (target - player.GetTransform()->Position().x) / player.SwipeSpeed;
  if (std::abs(dx) < 1.0f) return;
  MoveFinger(ui, std::clamp(dx, -MAX_FINGER_SPEED, MAX_FINGER_SPEED));
}

float Autopilot::ChooseLane(GameManager& gm, const Player& player) {
  const glm::vec3 at = player.GetTransform()->Position();
  Level* level = gm.LevelManager ? gm.LevelManager->GetActivatedLevel() : nullptr;
  if (!level) return at.x;

  // The machine's half width across the track, from its printing slots.
  float half = 0.6f;
  if (player.Machine) {
    for (const SpawnParts* slot : player.Machine->SpawnParts)
      if (slot) half = std::max(half, std::abs(slot->GetTransform()->Position().x - at.x) + 0.575f);
  }

  std::array<float, LANES.size()> score{};
  // Staying put is a little better than moving for nothing.
  for (std::size_t i = 0; i < LANES.size(); ++i) score[i] = -0.05f * std::abs(LANES[i] - at.x);

  // Gates ahead: drive through the ones whose caption promises more, the
  // nearest counting most; a locked gate is worth its promise only when the
  // machine will have paid it by then, which the pilot cannot know: it trusts it.
  for (Interactable* item : level->GetInteractables()) {
    auto* gate = dynamic_cast<IStampableGate*>(item);
    if (!gate || !item->GetNode()->ActiveInHierarchy()) continue;
    const glm::vec3 p = item->GetTransform()->Position();
    const float ahead = p.z - at.z;
    if (ahead < 0.5f || ahead > LOOK_AHEAD + 10.0f) continue;
    mCaptions.clear();
    Captions(item->GetNode(), mCaptions);
    float value = 0.0f;
    double owed = 0.0;
    for (const std::string* caption : mCaptions) {
      const std::string& c = *caption;
      if (!c.empty() && (c[0] == '+' || c[0] == '-')) value = CaptionValue(c);
      // "$12 / $30": paid so far and the price.
      if (const std::size_t slash = c.find(" / "); slash != std::string::npos && !c.empty() && c[0] == '$')
        owed = std::max(0.0, ShownPrice(c.substr(slash + 3)) - ShownPrice(c.substr(0, slash)));
    }
    if (gate->GetGateType() == GateType::Range) value = 0.0f;
    // A locked gate is only worth it when the stamps still to come over its
    // stripes can pay what it still asks.
    if (!gate->GetCanInteract() && owed > 0.0 && value > 0.0f) {
      const float stampsLeft = std::max(0.0f, ahead - 0.5f) / std::max(0.1f, player.Speed * player.StampInterval);
      const float perStamp = player.Machine ? static_cast<float>(player.Machine->StartValue) *
                                                  static_cast<float>(player.Machine->SpawnParts.size())
                                            : 1.0f;
      if (static_cast<double>(stampsLeft * perStamp) < owed) value = 0.0f;
    }
    const float width = item->GetNode()->GetComponent<engine::BoxCollider>()
                            ? item->GetNode()->GetComponent<engine::BoxCollider>()->Size().x
                            : 4.6f;
    const float weight = 1.0f / (1.0f + ahead / 10.0f);
    const float sign = value > 0.0f ? 1.0f : value < 0.0f ? -1.5f : 0.0f;
    for (std::size_t i = 0; i < LANES.size(); ++i)
      if (std::abs(LANES[i] - p.x) < width * 0.5f) score[i] += sign * weight * 2.0f;
  }

  // Obstacles ahead: never drive the machine into one.
  mBoxes.clear();
  Obstacles(level->GetNode(), mBoxes);
  for (const ObstacleBox& b : mBoxes) {
    if (b.MaxZ < at.z - 1.0f || b.MinZ > at.z + LOOK_AHEAD * 0.6f) continue;
    for (std::size_t i = 0; i < LANES.size(); ++i)
      if (LANES[i] + half > b.MinX - 0.2f && LANES[i] - half < b.MaxX + 0.2f) score[i] -= 10.0f;
  }

  std::size_t best = 0;
  for (std::size_t i = 1; i < LANES.size(); ++i)
    if (score[i] > score[best]) best = i;
  return LANES[best];
}

float Autopilot::GunTarget(const Player& player) {
  Milestone* milestone = player.ActiveMilestone;
  if (!milestone) return 0.0f;
  // The open cells, swept one after the other so the stacks spread out.
  std::vector<float>& open = mOpenCells;
  open.clear();
  for (const engine::Node* cell : milestone->AreaObstacles)
    if (cell && !cell->ActiveSelf()) open.push_back(cell->Position().x);
  if (open.empty()) return 0.0f;
  mGunDwell += 1.0f / 60.0f;
  if (mGunDwell > 0.8f) {
    mGunDwell = 0.0f;
    mGunCell = (mGunCell + 1) % static_cast<int>(open.size());
  }
  return open[static_cast<std::size_t>(mGunCell) % open.size()];
}
