/*
 * Animates the progress toward the next machine and decides what follows the animation. Initialize
 * arranges the pictures; Show computes the new ratio from the saved one, plays the fill and leaves
 * the saving to OnProgressShown. A full bar opens the offer, which continues the flow when it
 * closes, while a partial bar starts the reward directly. The saved ratio is both the start of the
 * next fill and an input of its calculation, so it must change once per completed level.
 */
#include "ui/NewMachineProgressUI.h"

#include <algorithm>
#include <cmath>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/Utilities.h"
#include "level/LevelManager.h"
#include "machine/Machine.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "ui/LevelFinishedPanel.h"
#include "ui/NewMachineOfferPanel.h"
#include "ui/UIManager.h"

namespace {

PlayerData* Data(const GameManager* gm) { return gm && gm->JsonConverter ? &gm->JsonConverter->PlayerData : nullptr; }

// Null stands for an index outside the list; callers then keep the picture they have or pass an
// empty one.
const PanelSprite* At(const std::vector<PanelSprite>& sprites, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= sprites.size()) return nullptr;
  return &sprites[static_cast<std::size_t>(index)];
}

}  // namespace

void NewMachineProgressUI::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  if (!gameManager || !gameManager->RemoteConfigManager) return;
  const std::vector<int>& order = gameManager->RemoteConfigManager->GetNewMachineOfferOrder();
  // Machine numbers are 1-based; a number without a picture keeps the scene's one.
  for (std::size_t i = 0; i < MachineSprites.size() && i < order.size(); ++i) {
    // An order of {3, 1} puts default picture 2 in slot 0 and default picture 0 in slot 1. Slots
    // beyond the order stay as they are.
    const int look = order[i] - 1;
    if (const PanelSprite* s = At(DefaultMachineSprites, look)) MachineSprites[i] = *s;
    if (i < MachineBGSprites.size())
      if (const PanelSprite* s = At(DefaultMachineBGSprites, look)) MachineBGSprites[i] = *s;
  }
}

bool NewMachineProgressUI::CanShowMachineProgress() const {
  const GameManager* gm = GetGameManager();
  const bool on = gm && gm->RemoteConfigManager && gm->RemoteConfigManager->IsNewMachineOfferOn();
  return on && !IsAllMachineLevelShowed() && !IsMaxUpgradeDone();
}

bool NewMachineProgressUI::IsAllMachineLevelShowed() const {
  const GameManager* gm = GetGameManager();
  // Missing managers count as finished, which makes CanShowMachineProgress answer no.
  if (!gm || !gm->RemoteConfigManager || !gm->LevelManager) return true;
  const std::vector<int>& levels = gm->RemoteConfigManager->GetNewMachineOfferLevels();
  // Only the last entry is compared, so the list must be ascending. A current level equal to it
  // still counts as open.
  return levels.empty() || levels.back() < gm->LevelManager->CurrentLevelNumber;
}

bool NewMachineProgressUI::IsMaxUpgradeDone() const {
  const GameManager* gm = GetGameManager();
  const PlayerData* data = Data(gm);
  const Player* player = gm && gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr;
  if (!data || !player || !player->Machine) return true;
  // Levels are 0-based: five meshes are done at level 4. The size becomes an int before the
  // subtraction, so an empty list gives -1 and counts as done rather than wrapping around.
  return data->MachineUpgradeLevel >= static_cast<int>(player->Machine->DefaultMachineMeshes.size()) - 1;
}

float NewMachineProgressUI::CalculateRatio() const {
  const GameManager* gm = GetGameManager();
  const PlayerData* data = Data(gm);
  if (!data || !gm->RemoteConfigManager || !gm->LevelManager) return 0.0f;
  const std::vector<int>& levels = gm->RemoteConfigManager->GetNewMachineOfferLevels();
  if (levels.empty()) return 0.0f;
  // Past the last target the list's last entry stands.
  const std::size_t index =
      std::min(static_cast<std::size_t>(std::max(data->MachineUpgradeOfferLevel, 0)), levels.size() - 1);
  const float f = data->MachineOfferLastFillRatio;
  // The current level is included, hence the + 1. For target 5 and an empty bar at level 3, three
  // levels are left and the ratio is 1/3; level 4 adds half of the missing 2/3 to reach 2/3; level
  // 5 adds all the rest.
  const float left = static_cast<float>(levels[index] - gm->LevelManager->CurrentLevelNumber + 1);
  // One level past the target divides by zero: the bar is full at once.
  const float ratio = f + (1.0f - f) / left;
  // A full saved bar over zero levels left (0/0) is still full.
  if (std::isnan(ratio)) return std::clamp(f, 0.0f, 1.0f);
  return std::clamp(ratio, 0.0f, 1.0f);
}

void NewMachineProgressUI::SetProgressImage() {
  const GameManager* gm = GetGameManager();
  const PlayerData* data = Data(gm);
  const int n = data ? data->LastShownMachineNumber : 0;
  const PanelSprite* machine = At(MachineSprites, n);
  const PanelSprite* background = At(MachineBGSprites, n);
  if (machine) machine->ShowOn(ProgressImage);
  if (background) background->ShowOn(ProgressBackgroundImage);
  ::UIManager* ui = gm ? gm->UIManager : nullptr;
  // The offer gets the same pictures now, because it may open as soon as this fill ends.
  if (auto* offer = ui ? ui->GetPanel<NewMachineOfferPanel>(Panels::NewMachineOfferPanel) : nullptr)
    offer->SetOfferImages(machine ? *machine : PanelSprite{}, background ? *background : PanelSprite{});
}

void NewMachineProgressUI::Show() {
  SetProgressImage();
  Utilities::Open(GetUIGroup());
  engine::Node* block = GetNode();
  engine::TweenManager& tm = engine::TweenManager::Of(block);
  mProgressSequence.Kill();
  mProgressSequence = tm.CreateSequence();
  // The previous run ended with the block shrunk to 0.5.
  block->SetLocalScale(1.0f);

  const PlayerData* data = Data(GetGameManager());
  const float from = data ? data->MachineOfferLastFillRatio : 0.0f;
  const float ratio = CalculateRatio();
  if (RatioText) RatioText->SetText(NumberFormat::FormatFixed(ratio * 100.0f, 0) + "%");
  if (ProgressImage) {
    engine::Image* image = ProgressImage;
    image->SetFillAmount(from);
    mProgressSequence.Append(tm.To([image] { return image->FillAmount(); },
                                   [image](float v) { image->SetFillAmount(v); }, ratio, FILL_SECONDS, image));
  } else {
    // Without a picture the pause keeps the timing equal: 1 second to fill, 1 to hold and 0.5 to
    // shrink.
    mProgressSequence.AppendInterval(FILL_SECONDS);
  }
  mProgressSequence.AppendInterval(HOLD_SECONDS)
      .Append(tm.LocalScale(block, SHRINK_SCALE, SHRINK_SECONDS).SetEase(engine::Ease::InBack))
      .OnComplete([this, ratio] { OnProgressShown(ratio); });
}

void NewMachineProgressUI::OnProgressShown(float ratio) {
  GameManager* gm = GetGameManager();
  PlayerData* data = Data(gm);
  if (!data) return;
  // Stored only after the animation, and with the value captured in Show, so the saved ratio
  // matches the one displayed.
  data->MachineOfferLastFillRatio = ratio;
  gm->JsonConverter->SavePlayerData();
  ::UIManager* ui = gm->UIManager;
  if (!ui) return;
  if (ratio >= 1.0f) {
    // The offer's own ShowPanel resets the saved ratio to 0, so it has to come after the
    // assignment above.
    if (UIPanel* offer = ui->GetPanel(Panels::NewMachineOfferPanel)) offer->ShowPanel();
    // Moves on to the next target level whether the offer is then claimed or refused; the second
    // save records it.
    data->MachineUpgradeOfferLevel += 1;
    gm->JsonConverter->SavePlayerData();
    // The reward waits here, since the offer panel starts it on closing.
    return;
  }
  if (auto* finished = ui->GetPanel<LevelFinishedPanel>(Panels::Finish)) finished->AnimateClaimMultiplier();
}

void NewMachineProgressUI::Hide() { Utilities::Close(GetUIGroup()); }
