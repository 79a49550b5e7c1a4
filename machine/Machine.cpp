/*
 * Runs the money machine: which rows and columns are on, what a stamp is worth, which look is worn
 * and what a stamp does to the track. Rows and columns put their slots into SpawnParts and take
 * them out, and StampMoney walks that one list, paying gates and printing or raising banknotes by
 * StartValue. SetStartMoney derives StartValue from the saved press level and the double press, so
 * it has to run again after either changes. Offers and the chosen look are kept in the player
 * data, from which Initialize rebuilds the machine.
 */
#include "machine/Machine.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "config/DefaultConfigValues.h"
#include "config/RemoteConfigManager.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/PoolManager.h"
#include "core/Utilities.h"
#include "core/pool/BreakParticle.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "machine/IGateLine.h"
#include "machine/ILevelEndStampGate.h"
#include "machine/IStampableGate.h"
#include "machine/LengthPart.h"
#include "machine/MachineMeshHolder.h"
#include "machine/MoneyObject.h"
#include "machine/SpawnParts.h"
#include "machine/WidthPart.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/tween/TweenManager.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "services/SoundManager.h"
#include "services/VibrationsManager.h"

namespace {

constexpr float GRID_ACROSS_HALF = Constants::MONEY_HEIGHT / 2.0f;  // 0.575

// The compiled-in offer order, read once.
const std::vector<int>& DefaultOfferOrder() {
  // A default text that does not parse gives an empty list; ReorderMeshes then stops at its first
  // entry and the scene's looks stay.
  static const std::vector<int> order =
      RemoteConfigManager::ParseIntList(Kivra::RemoteConfig::DefaultConfigValues::NEW_MACHINE_OFFER_ORDER)
          .value_or(std::vector<int>{});
  return order;
}

const std::vector<int>& DefaultNewPartList() {
  static const std::vector<int> list =
      RemoteConfigManager::ParseIntList(Kivra::RemoteConfig::DefaultConfigValues::NEW_MACHINE_NEW_PART_LIST)
          .value_or(std::vector<int>{});
  return list;
}

// An offer order serves the scene when it has an entry for every offered look
// and every entry names a look of the catalogue.
bool OrderFits(const std::vector<int>& order, std::size_t offered, std::size_t catalogue) {
  // A longer order is fine: entries past the offered count are neither checked here nor read by
  // ReorderMeshes.
  if (order.size() < offered) return false;
  for (std::size_t i = 0; i < offered; ++i)
    if (order[i] < 0 || static_cast<std::size_t>(order[i]) >= catalogue) return false;
  return true;
}

// Takes out the first match and keeps the order of the rest. A slot that is not listed is ignored,
// so dropping the same slot twice does no harm.
void RemoveSlot(std::vector<SpawnParts*>& list, SpawnParts* slot) {
  auto it = std::find(list.begin(), list.end(), slot);
  if (it != list.end()) list.erase(it);
}

}  // namespace

// A value equal to a threshold already belongs to the higher tier. The result, 0 to 6, indexes the
// materials, label colours and particle colours in SetStartMoney.
int Machine::GetMoneyTier(int value) {
  if (value < Constants::MONEY_FIRST) return 0;
  if (value < Constants::MONEY_SECOND) return 1;
  if (value < Constants::MONEY_THIRD) return 2;
  if (value < Constants::MONEY_FOURTH) return 3;
  if (value < Constants::MONEY_FIFTH) return 4;
  if (value < Constants::MONEY_SIXTH) return 5;
  return 6;
}

glm::vec3 Machine::SnapToPrintGrid(const glm::vec3& position) {
  // Along the track: to the nearest half unit. The fraction is taken above the
  // whole part (not with the sign of z), so a machine a little behind the origin
  // snaps to its nearest cell too instead of a whole unit back.
  const float whole = std::floor(position.z);
  // z = 3.6 has the fraction 0.6 and snaps to 3.5; z = -0.2 has the whole part -1 and the fraction
  // 0.8, and snaps to 0.
  const float f = position.z - whole;
  float z = whole + 1.0f;
  if (f < 0.25f)
    z = whole;
  else if (f < 0.75f)
    z = whole + 0.5f;
  // Across: even multiples of 0.575, so the slots' odd offsets land on 1.15 cells.
  int d = NumberFormat::Floor(position.x / GRID_ACROSS_HALF);
  // x = 0.7 is 1.2 half cells, floored to 1 and raised to 2, which gives 1.15. The test is against
  // 0, not 1, because the remainder of a negative odd number is -1 in C++.
  if (d % 2 != 0) d += 1;
  return {static_cast<float>(d) * GRID_ACROSS_HALF, position.y, z};
}

// Null until both the game manager and its converter are there. A non-null result therefore also
// proves mGameManager, which the offer methods below rely on.
PlayerData* Machine::Data() const {
  return mGameManager && mGameManager->JsonConverter ? &mGameManager->JsonConverter->PlayerData : nullptr;
}

void Machine::Save() {
  if (mGameManager && mGameManager->JsonConverter) mGameManager->JsonConverter->SavePlayerData();
}

Player* Machine::GetPlayer() const {
  if (mGameManager && mGameManager->PlayerManager && mGameManager->PlayerManager->CurrentPlayer)
    return mGameManager->PlayerManager->CurrentPlayer;
  return GetNode()->GetComponentInParent<Player>();
}

int Machine::PressCountLevel() const {
  const PlayerData* data = Data();
  constexpr auto index = static_cast<std::size_t>(IncrementalTypes::PressCount);
  // A save without an entry for the press count plays as level 1.
  if (!data || data->IncrementalData.size() <= index) return 1;
  return data->IncrementalData[index].Level;
}

// Counts the slots of rows and columns that are off too, so the reserve in Initialize holds the
// fully grown machine and adding slots later need not move the list.
int Machine::SlotCapacity() const {
  int n = 0;
  for (const LengthPart* row : LengthParts) {
    if (!row) continue;
    n += static_cast<int>(row->DefaultSpawnParts.size());
    for (const WidthPart* column : row->WidthParts)
      if (column) n += static_cast<int>(column->SpawnParts.size());
  }
  return n;
}

// --- start-up ---------------------------------------------------------------

void Machine::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  // The steps build on each other: the offered looks are put in order before SetMeshObjects picks
  // one by index, and the rows get their machine pointer and order before EvolveLength makes them
  // hand over their slots.
  CheckLastShownMachineNumber();
  ReorderMeshes();

  // Every row starts off the machine; the evolves below bring the first ones in.
  SpawnParts.clear();
  SpawnParts.reserve(static_cast<std::size_t>(SlotCapacity()));
  Length = 0;
  for (std::size_t i = 0; i < LengthParts.size(); ++i) {
    LengthPart* row = LengthParts[i];
    if (!row) continue;
    row->Machine = this;
    row->Initialize(gameManager);
    row->Order = static_cast<int>(i) + 1;
    for (WidthPart* column : row->WidthParts)
      if (column) column->GetNode()->SetActive(false);
    // Width has to match the number of active columns, and all of them have just been switched
    // off.
    row->Width = 0;
    row->GetNode()->SetActive(false);
  }

  if (const PlayerData* data = Data()) SetMeshObjects(data->ActiveMachineOrder);
  SetStartMoney();
  // A saved length level of 1 means two rows, the same as without player data. EvolveLength
  // ignores calls beyond the longest machine.
  const int rows = Data() ? Data()->MachineLengthLevel + 1 : 2;
  for (int i = 0; i < rows; ++i) EvolveLength();
}

void Machine::CheckLastShownMachineNumber() {
  const PlayerData* data = Data();
  // The last shown number is one below its index in MachineMeshes. With 5 looks it runs from 0 to
  // 3, so a saved 4 would point past the end and the next offer is picked at once.
  if (data && data->LastShownMachineNumber >= static_cast<int>(MachineMeshes.size()) - 1)
    SetNextLastShownMachineNumber();
}

// A remote offer order that names a look the scene does not have is refused for
// the compiled-in one.
void Machine::ReorderMeshes() {
  // The size is unsigned, so an empty list has to be caught before 1 is taken off.
  const std::size_t offered = MachineMeshes.empty() ? 0 : MachineMeshes.size() - 1;
  const std::vector<int>* order = &DefaultOfferOrder();
  if (mGameManager && mGameManager->RemoteConfigManager) {
    const std::vector<int>& remote = mGameManager->RemoteConfigManager->GetNewMachineOfferOrder();
    if (OrderFits(remote, offered, DefaultMachineMeshes.size()))
      order = &remote;
    else
      spdlog::error(
          "Machine : NewMachineOfferOrderV23 must name one of the scene's {} machine looks (0..{}) for each of the {} "
          "offered machines; the default order is used",
          DefaultMachineMeshes.size(), DefaultMachineMeshes.size() - 1, offered);
  }
  // Look 0 stays as the scene set it; entry i of the order fills look i + 1. An order starting
  // with 3 puts catalogue look 3 into MachineMeshes[1]. The looks are copied from the separate
  // catalogue, so replacing one entry cannot disturb a later one.
  for (std::size_t i = 0; i + 1 < MachineMeshes.size(); ++i) {
    // Even the default may not fit a scene with fewer looks: such an entry keeps the scene's look.
    if (i >= order->size()) break;
    const int look = (*order)[i];
    if (look < 0 || static_cast<std::size_t>(look) >= DefaultMachineMeshes.size()) continue;
    MachineMeshes[i + 1] = DefaultMachineMeshes[static_cast<std::size_t>(look)];
  }
}

// --- rows -------------------------------------------------------------------

void Machine::EvolveLength() {
  // Length is both the number of active rows and the index of the next one to switch on, so it
  // goes up only after the row is activated. A full machine or a missing row leaves it unchanged.
  if (Length > Constants::MAX_MACHINE_LENGTH - 1) return;
  if (static_cast<std::size_t>(Length) >= LengthParts.size() || !LengthParts[Length]) return;
  LengthParts[Length]->Activate();
  ++Length;
}

// Keeps the first length rows: with five rows on, RemoveLength(3) takes off rows 4 and 5 together
// with their columns. Rows that are already off are deactivated again, but show no break effect
// because the row checks that itself.
void Machine::RemoveLength(int length, bool withEffect) {
  // Rows beyond the active ones are off already: the machine never grows here.
  length = std::clamp(length, 0, Length);
  for (LengthPart* row : LengthParts)
    if (row && row->Order > length) row->Deactivate(withEffect);
  Length = length;
}

// --- columns ----------------------------------------------------------------

void Machine::EvolveWidth(int change) {
  // Adds change columns one at a time, in pairs along the rows. With three active rows of widths
  // 2, 1 and 0 and change = 3, the second row is completed first, then the third gets both its
  // columns, which leaves 2, 2 and 2.
  const int rowCount = static_cast<int>(LengthParts.size());
  const int length = std::min(Length, rowCount);
  auto width = [this](int i) { return LengthParts[static_cast<std::size_t>(i)]->Width; };

  // The start: a row with an odd width finishes its pair first; otherwise the
  // narrowest row that still has room (the earliest on a tie), else row 1.
  int current = 0;
  bool found = false;
  for (int i = 0; i < length && !found; ++i)
    if (width(i) % 2 != 0) {
      current = i;
      found = true;
    }
  if (!found) {
    int best = -1;
    for (int i = 0; i < length; ++i)
      if (width(i) < Constants::MAX_MACHINE_WIDTH && (best < 0 || width(i) < width(best))) best = i;
    current = best < 0 ? 0 : best;
  }
  if (change < 1) return;

  for (int step = 0; step < change; ++step) {
    // Only a machine without active rows meets this, with current and length both 0; the steps
    // then pass without effect.
    if (current >= length) continue;
    while (current < rowCount - 1 && width(current) > Constants::MAX_MACHINE_WIDTH - 1) ++current;
    // Past the last active row the walk ends; it does not wrap back here.
    if (current >= length) return;
    LengthPart* row = LengthParts[static_cast<std::size_t>(current)];
    row->WidthChange();
    // An even width means the pair is complete and the walk moves on. An odd width keeps it here,
    // so the next step adds the partner column.
    if (row->Width % 2 == 0) {
      ++current;
      if (current >= length) current = 0;
    }
  }
}

void Machine::RemoveWidth(int amount) {
  // Works from the last row forward and from the outermost column inward. The columns further out
  // on a side are gone before the inner one is reached, so each call takes off just one column.
  // With widths 4 and 2, an amount of 3 removes both columns of the last row and then column 4 of
  // the row before it.
  if (amount < 1) return;
  int calls = 0;
  for (int sweep = 0; sweep < amount; ++sweep) {
    const int before = calls;
    for (auto r = LengthParts.rbegin(); r != LengthParts.rend(); ++r) {
      LengthPart* row = *r;
      if (!row || !row->IsActive()) continue;
      for (auto c = row->WidthParts.rbegin(); c != row->WidthParts.rend(); ++c) {
        WidthPart* column = *c;
        if (!column || !column->IsActive()) continue;
        row->RemoveWidth(column->Order);
        if (++calls == amount) return;
      }
    }
    if (calls == before) return;  // nothing left to remove: further sweeps would find nothing either
  }
}

// Empties the slot list only: rows and columns stay shown and keep their widths, but StampMoney
// has nothing to press until slots are handed over again.
void Machine::ResetWidth() { SpawnParts.clear(); }

void Machine::PlayBreakEffect(const glm::vec3& position) {
  if (!mGameManager || !mGameManager->PoolManager) return;
  auto* effect =
      mGameManager->PoolManager->SpawnItem<BreakParticle>(ObjectTypes::BrakeParticle, position, nullptr, true);
  if (!effect) return;
  if (engine::ParticleSystem* ps = effect->GetParticleSystem()) {
    // The pieces take the colour that SetStartMoney gave the first evolve effect, so they match
    // the current money tier. It is set before Play so that the first particles have it too.
    if (!EvolveParticles.empty() && EvolveParticles[0]) ps->StartColor = EvolveParticles[0]->StartColor;
    ps->Play(true);
  }
}

void Machine::TakeSlots(const std::vector<::SpawnParts*>& slots) {
  // Duplicates are not checked, and a slot listed twice would press twice per stamp. Callers
  // therefore hand over slots only when a row or column goes from off to on.
  for (::SpawnParts* slot : slots)
    if (slot) SpawnParts.push_back(slot);
}

void Machine::DropSlots(const std::vector<::SpawnParts*>& slots) {
  for (::SpawnParts* slot : slots) RemoveSlot(SpawnParts, slot);
}

void Machine::DropSlot(::SpawnParts* slot) { RemoveSlot(SpawnParts, slot); }

// --- stamp value, money, display --------------------------------------------

void Machine::SetStartMoney() {
  StartValue = PressCountLevel();
  // The doubling comes before the label and the tier are worked out: press level 30 shows $60 and
  // takes the colours of 60.
  if (IsDoublePressActive) StartValue *= 2;
  const std::string label = "$" + std::to_string(StartValue);
  const int tier = GetMoneyTier(StartValue);
  const engine::Material* material =
      static_cast<std::size_t>(tier) < ColorMaterials.size() ? ColorMaterials[static_cast<std::size_t>(tier)] : nullptr;

  // Rows and columns that are off are painted as well, so one that joins later already shows the
  // right value. A tier without a material or colour leaves the old one in place.
  auto paint = [&](const std::vector<engine::MeshRenderer*>& renderers, const std::vector<engine::WorldText*>& texts,
                   const std::vector<glm::vec4>& colours) {
    if (material)
      for (engine::MeshRenderer* r : renderers)
        if (r) r->SetMaterial(material);
    for (engine::WorldText* text : texts) {
      if (!text) continue;
      text->SetText(label);
      if (static_cast<std::size_t>(tier) < colours.size()) text->Color = colours[static_cast<std::size_t>(tier)];
    }
  };
  for (LengthPart* row : LengthParts) {
    if (!row) continue;
    paint(row->MeshRenderers, row->MoneyTexts, row->MoneyTextColors);
    for (WidthPart* column : row->WidthParts)
      if (column) paint(column->MeshRenderers, column->MoneyTexts, column->MoneyTextColors);
  }

  if (static_cast<std::size_t>(tier) < ParticleColors.size())
    for (engine::ParticleSystem* ps : EvolveParticles)
      if (ps) ps->StartColor = ParticleColors[static_cast<std::size_t>(tier)];
  // Switching the first glow off and on restarts it in its new colour. Going
  // inactive does not stop an effect here, so it is stopped on the way.
  if (!EvolveParticles.empty() && EvolveParticles[0]) {
    engine::Node* glow = EvolveParticles[0]->GetNode();
    glow->SetActive(false);
    EvolveParticles[0]->Stop(true, true);
    glow->SetActive(true);
  }
}

void Machine::UpdateTotalMoney(float amount) {
  TotalMoney += amount;
  UpdateDisplay(TotalMoney);
}

void Machine::UpdateDisplay(float totalMoney) {
  if (!DisplayText) return;
  // TotalMoney keeps its fraction and only the shown number is rounded down: 12.75 is displayed
  // from 12, and a further 0.25 brings it to 13.
  DisplayText->SetText(Utilities::ToCoinString(std::floor(totalMoney)));
  // The text changes on every call, but a pop that is running is not restarted. The flag is
  // cleared only when the shrinking half ends, so a quick run of payments cannot keep resetting
  // the scale.
  if (mDisplayAnim) return;
  mDisplayAnim = true;
  engine::Node* node = DisplayText->GetNode();
  node->SetLocalScale(1.0f);
  mTween = engine::TweenManager::Of(node).LocalScale(node, DISPLAY_POP_SCALE, DISPLAY_POP_UP).OnComplete([this, node] {
    mTween = engine::TweenManager::Of(node).LocalScale(node, 1.0f, DISPLAY_POP_DOWN).OnComplete([this] {
      mDisplayAnim = false;
    });
  });
}

// --- looks and the new-machine offer ----------------------------------------

void Machine::SetMeshObjects(int order) {
  // An order outside the list changes nothing and is not saved. Otherwise the choice is stored
  // first and then shown on all rows and columns, including those that are off.
  if (order < 0 || static_cast<std::size_t>(order) >= MachineMeshes.size()) return;
  if (PlayerData* data = Data()) {
    data->ActiveMachineOrder = order;
    Save();
  }
  const MachineMesh& mesh = MachineMeshes[static_cast<std::size_t>(order)];
  for (LengthPart* row : LengthParts) {
    if (!row) continue;
    for (MachineMeshHolder* holder : row->MeshFilters)
      if (holder) holder->Show(mesh);
    for (WidthPart* column : row->WidthParts)
      if (column)
        for (MachineMeshHolder* holder : column->MeshFilters)
          if (holder) holder->Show(mesh);
  }
}

int Machine::NewPartEntry(int upgradeLevel) const {
  if (upgradeLevel < 0) return 0;
  const auto index = static_cast<std::size_t>(upgradeLevel);
  if (mGameManager && mGameManager->RemoteConfigManager) {
    // The lists are tried one after the other for each level: a remote list of 3 entries answers
    // levels 0 to 2, and level 3 is looked up in the default list.
    const std::vector<int>& remote = mGameManager->RemoteConfigManager->GeNewMachineNewPartList();
    if (index < remote.size()) return remote[index];
  }
  // A level beyond the list brings no extra row.
  const std::vector<int>& fallback = DefaultNewPartList();
  return index < fallback.size() ? fallback[index] : 0;
}

void Machine::MachineUpgradeLevelUp(int meshOrder) {
  PlayerData* data = Data();
  if (!data || !mGameManager->RemoteConfigManager) return;
  const auto offers = mGameManager->RemoteConfigManager->GetNewMachineOfferLevels().size();
  if (data->MachineUpgradeLevel >= static_cast<int>(offers)) return;
  // The entry is read with the level before it goes up, so the first accepted machine uses entry
  // 0.
  if (NewPartEntry(data->MachineUpgradeLevel) == 1) {
    // This machine also brings one more row.
    EvolveLength();
    // Initialize builds the rows from this number, so the extra row comes back at the next start.
    data->MachineLengthLevel += 1;
  }
  data->UsedMachineNumbers.push_back(meshOrder);
  data->MachineUpgradeLevel += 1;
  Save();
  SetMeshObjects(meshOrder);
}

void Machine::AcceptNewMachine() {
  // The shown number plus 1 is the look's index, as look 0 is not on offer. The look must be taken
  // before the next line moves the number on; by then it is also listed as used and will be
  // skipped.
  if (const PlayerData* data = Data()) MachineUpgradeLevelUp(data->LastShownMachineNumber + 1);
  SetNextLastShownMachineNumber();
}

void Machine::RejectNewMachine() {
  // A refused machine comes round again later in the cycle.
  SetNextLastShownMachineNumber();
}

void Machine::SetNextLastShownMachineNumber() {
  PlayerData* data = Data();
  if (!data || !mGameManager->RemoteConfigManager) return;
  const auto offers = mGameManager->RemoteConfigManager->GetNewMachineOfferLevels().size();
  // Once all offers have been accepted, the number stays where it is.
  if (data->MachineUpgradeLevel >= static_cast<int>(offers)) return;
  const int looks = static_cast<int>(MachineMeshes.size());
  int n = data->LastShownMachineNumber;
  const std::vector<int>& used = data->UsedMachineNumbers;
  // Goes round the offered looks to the next unused one. With 5 looks, last shown 3 and look 1
  // used, n wraps to 0, is refused because look 1 is taken, and stops at 1, which offers look 2.
  // The loop tries each offered look at most once, so it also ends when all are used.
  for (int i = 0; i < looks - 1; ++i) {
    n = n + 1 < looks - 1 ? n + 1 : 0;
    if (std::find(used.begin(), used.end(), n + 1) == used.end()) break;
  }
  data->LastShownMachineNumber = n;
  Save();
}

// --- double press -----------------------------------------------------------

void Machine::ShowDoublePressObjects(bool show) {
  // Plates of inactive rows and columns are switched too, so a part added during the double press
  // shows its plate.
  for (LengthPart* row : LengthParts) {
    if (!row) continue;
    if (row->DoublePressObject) row->DoublePressObject->SetActive(show);
    for (WidthPart* column : row->WidthParts)
      if (column && column->DoublePressObject) column->DoublePressObject->SetActive(show);
  }
}

Level* Machine::ActiveLevel() const {
  return mGameManager && mGameManager->LevelManager ? mGameManager->LevelManager->GetActivatedLevel() : nullptr;
}

void Machine::ActivateDoublePress() {
  // A second call would raise the machine twice, while Deactivate lowers it once. The flag is set
  // before SetStartMoney, which reads it to double the value.
  if (IsDoublePressActive) return;
  IsDoublePressActive = true;
  // The level is remembered so that the same one is told when the double press ends, even if
  // another level has become active by then.
  mDoublePressLevel = ActiveLevel();
  if (mDoublePressLevel) mDoublePressLevel->ActivateDoublePress();
  ShowDoublePressObjects(true);
  SetStartMoney();
  engine::Node* node = GetNode();
  node->SetLocalPosition(node->LocalPosition() + glm::vec3(0.0f, DOUBLE_PRESS_LIFT, 0.0f));
}

void Machine::DeactivateDoublePress() {
  if (!IsDoublePressActive) return;
  IsDoublePressActive = false;
  Level* level = mDoublePressLevel ? mDoublePressLevel : ActiveLevel();
  mDoublePressLevel = nullptr;
  if (level) level->DeactivateDoublePress();
  ShowDoublePressObjects(false);
  SetStartMoney();
  engine::Node* node = GetNode();
  node->SetLocalPosition(node->LocalPosition() - glm::vec3(0.0f, DOUBLE_PRESS_LIFT, 0.0f));
}

// --- one stamp --------------------------------------------------------------

namespace {

// The look-downs of one stamp all lie in the box under the machine's slots: the
// physics world walks its tree over that box once instead of once per slot.
class LookDownRegion {
 public:
  // Opens the cast region on construction and closes it on destruction, so it covers the rest of
  // the scope it is declared in. Without a scene or slots mWorld stays null and nothing is closed;
  // copying is barred because two copies would close the region twice.
  explicit LookDownRegion(const Machine& machine) {
    engine::Scene* scene = machine.GetScene();
    if (!scene) return;
    // The box starts inside out, so the first slot sets both corners. If it is still inside out
    // after the loop, there was no slot.
    glm::vec3 min(std::numeric_limits<float>::max()), max(-std::numeric_limits<float>::max());
    for (const ::SpawnParts* slot : machine.SpawnParts) {
      if (!slot) continue;
      const glm::vec3 origin = slot->GetNode()->Position() + glm::vec3(0.0f, ::SpawnParts::LOOK_DOWN_HEIGHT, 0.0f);
      min = glm::min(min, origin - glm::vec3(0.0f, engine::PhysicsWorld::MAX_CAST_DISTANCE, 0.0f));
      max = glm::max(max, origin);
    }
    if (min.x > max.x) return;
    // A little room, so that no look-down falls outside by rounding.
    const glm::vec3 pad(0.01f, 1.0f, 0.01f);
    mWorld = &scene->GetSystem<engine::PhysicsWorld>();
    // On the look-downs' layers only: the machine's own parts lie in the same box.
    mWorld->BeginCastRegion(min - pad, max + pad, ::SpawnParts::LookDownMask());
  }
  ~LookDownRegion() {
    if (mWorld) mWorld->EndCastRegion();
  }
  LookDownRegion(const LookDownRegion&) = delete;
  LookDownRegion& operator=(const LookDownRegion&) = delete;

 private:
  engine::PhysicsWorld* mWorld = nullptr;
};

}  // namespace

// One press of the whole machine. For each slot it pays a level-end wall, then checks the print
// band, pays a gate and finally raises the banknote below or prints a new one.
void Machine::StampMoney() {
  if (mGameManager) {
    if (mGameManager->VibrationsManager)
      mGameManager->VibrationsManager->PlayVibration(engine::HapticKind::LightImpact);
    if (mGameManager->SoundManager) mGameManager->SoundManager->PlaySFXSound(SFXSounds::Stamp);
  }
  const Player* player = GetPlayer();
  const bool levelEnd = player && player->LevelEnd;
  const float band = levelEnd ? LEVEL_END_PRINT_BAND : PRINT_BAND;
  const glm::vec3 machine = GetNode()->Position();
  const glm::vec3 grid = SnapToPrintGrid(machine);
  PoolManager* pool = mGameManager ? mGameManager->PoolManager : nullptr;
  bool passableGatePaid = false;
  LookDownRegion region(*this);
  LookDownLookups lookups;

  // Slots never join or leave the list during a stamp; an index walk keeps that honest.
  for (std::size_t i = 0; i < SpawnParts.size(); ++i) {
    ::SpawnParts* slot = SpawnParts[i];
    if (!slot || !slot->CanPress(&lookups)) continue;  // no platform under the slot

    // This stands before the band check, so slots too far to the side to print still hit the wall.
    // Each slot pays separately: four slots at a value of 10 make four calls with -10.
    if (levelEnd && slot->InteractedGateLine && slot->InteractedLevelEndGate) {
      slot->InteractedLevelEndGate->UpdateHealth(-StartValue);
      slot->InteractedLevelEndGate->PunchAnim(slot->InteractedGateLine->GetOrder());
    }

    const glm::vec3 at = slot->GetNode()->Position();
    // The machine is snapped once and the slots keep their exact offsets from it, so all prints of
    // a stamp share one grid. A machine at x = 0.7 snaps to 1.15, and a slot 0.575 to its right
    // prints at 1.725. The height is relative to the machine.
    const glm::vec3 print(grid.x + (at.x - machine.x), at.y - machine.y, grid.z + (at.z - machine.z));
    if (print.x < -band || print.x > band) continue;

    if (IStampableGate* gate = slot->InteractedGate) {
      // The gate is asked again for each slot, so one that unlocks partway through a stamp is
      // treated as unlocked by the slots after it.
      if (gate->GetGateType() != GateType::Range && gate->GetCanInteract()) {
        // An unlocked gate gains one per stamp, however many slots stand over it.
        if (!passableGatePaid) {
          passableGatePaid = true;
          gate->UpdateValue(1, 1);
          if (slot->InteractedGateLine) gate->PunchAnim(slot->InteractedGateLine->GetOrder());
        }
      } else {
        // A locked gate, or one of type Range, gets the full stamp value from every slot over it.
        gate->UpdateValue(StartValue, 1);
        if (slot->InteractedGateLine) gate->PunchAnim(slot->InteractedGateLine->GetOrder());
      }
    }

    MoneyObject* money = slot->InteractedMoney();
    // A banknote already under the slot grows instead of a second one being laid on top. A new one
    // gets its value from the same Increase call; without a pool nothing is printed.
    if (!money && pool) money = pool->SpawnItem<MoneyObject>(ObjectTypes::Money, print, nullptr, true);
    if (money) money->Increase(StartValue, false);
  }
}
