#pragma once
// The money machine's content: the machine with its 12 rows and 6 columns per
// row, the banknote, the money bundle, the coin popup, the break and print
// effects, the collector and the pipe, and the eighteen machine looks.
//
// Geometry. The machine's node rests 1 above the runner (a press takes it to
// 0). Rows lie 0.5 apart along the track, row 1 in front at z = 0 and row 12 at
// z = -5.5, which is exactly the print grid along the track: with the runner's
// 4.05 units per stamp (4.5 per second, a stamp every 0.9 s) the last rows of a
// long machine come down on the cells the first rows printed a stamp earlier,
// so a longer machine makes richer banknotes. Across, the fixed pair sits at
// x = -+0.575 and the columns at -+1.725, -+2.875, -+4.025 (odd orders left,
// even orders right, inner pair first), the 1.15 cells of the band -4.6..4.6.
// Slots sit 0.02 above the machine's origin, so banknotes lie just on the
// platform top (y = 0).
#include <vector>

#include "machine/MachineMesh.h"
#include "platform/core/Template.h"

class PoolManager;
class Player;
class Machine;
class Collector;
class PipeObject;
namespace engine {
class Node;
class PhysicsWorld;
class Scene;
}  // namespace engine

class MachineTemplates {
 public:
  MachineTemplates() = delete;

  // --- layout ---
  static constexpr int ROW_COUNT = 12;
  static constexpr int COLUMN_COUNT = 6;
  static constexpr float ROW_SPACING = 0.5f;   // one print cell along the track
  static constexpr float SLOT_HEIGHT = 0.02f;  // above the machine's origin
  static constexpr float MACHINE_REST_HEIGHT = 1.0f;
  static constexpr float COLLECTOR_Z = -9.0f;  // behind the runner's origin
  static constexpr int LOOK_COUNT = 18;        // the starting look and the 17 the offer order reaches
  static constexpr int PIPE_LEVEL_COUNT = 10;  // pipe levels above the plain pipe

  // Pool sizes: banknotes are printed by every slot at every stamp and lie on
  // the track until the collector (9 units behind) takes them.
  static constexpr int MONEY_POOL_SIZE = 2000;
  static constexpr int PRINT_EFFECT_POOL_SIZE = 300;
  static constexpr int BREAK_EFFECT_POOL_SIZE = 30;
  static constexpr int BANKROLL_POOL_SIZE = 120;
  static constexpr int COIN_POPUP_POOL_SIZE = 60;

  // Column x by order (1..6).
  static float ColumnX(int order);

  // The machine with every row, column, slot, volume, label, glow and
  // double-press plate wired; its look catalogue and colour tables filled.
  static engine::Template MakeMachine();
  // Pooled objects.
  static engine::Template MakeBanknote();
  static engine::Template MakeBankroll();
  static engine::Template MakeCoinPopup();
  static engine::Template MakeBreakEffect();
  static engine::Template MakePrintEffect();

  // Every machine look in catalogue order: 18 distinct procedural looks.
  static std::vector<MachineMesh> MachineLooks();

  // Fills the pool entries of Money, BrakeParticle, Bankroll, CoinObject and
  // SpawnMoneyParticle with these templates and sizes.
  static void FillPoolPrefabs(PoolManager& pools);

  // Builds the runner's machine (under the player, at rest height), the
  // collector (9 behind) with its flight waypoints, and the pipe rig (a root
  // node the runner drags along: cross piece, long piece, joints, far end) with
  // the pipe look, and sets the Player's fields for them.
  struct PlayerParts {
    ::Machine* Machine = nullptr;
    ::Collector* Collector = nullptr;
    ::PipeObject* PipeObject = nullptr;
    engine::Node* Pipe = nullptr;
  };
  static PlayerParts BuildPlayerParts(engine::Scene& scene, Player& player);

  // Layer pairs that never need to meet: banknotes against the machine, the
  // slots and the platforms, and the machine's and collector's volumes among
  // themselves. Ray and box casts are not affected.
  static void ConfigurePhysicsLayers(engine::PhysicsWorld& world);
};
