/*
 * Creates the game scene's nodes from the settings and the loaded levels, and links the managers
 * through the pointers of one GameManager. LoadContent reads the levels first; Definition then
 * packs them with settings and seed into two callbacks, one that builds the scene and one that
 * starts it. Inside Build the order of steps matters, because later ones use pointers set by
 * earlier ones. Find connects the two callbacks by looking up the root node by name.
 */
#include "scene/GameScene.h"

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/GameOptions.h"
#include "core/PoolManager.h"
#include "core/enums/CameraTypes.h"
#include "level/LevelManager.h"
#include "minigame/TapOnTime.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "progression/BoosterManager.h"
#include "progression/IncrementalManager.h"
#include "progression/RewardManager.h"
#include "runner/CameraManager.h"
#include "runner/InputManager.h"
#include "runner/PathManager.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "scene/levels/LevelBuilder.h"
#include "scene/levels/LevelLoader.h"
#include "scene/levels/LevelLooks.h"
#include "scene/levels/LevelTemplates.h"
#include "scene/templates/machine/MachineTemplates.h"
#include "scene/templates/minigame/MechanicTemplates.h"
#include "services/Confetti.h"
#include "services/ConfettiTemplates.h"
#include "services/CustomEventManager.h"
#include "services/FacebookEventManager.h"
#include "services/SoundManager.h"
#include "services/VibrationsManager.h"
#include "tools/DebuggingManager.h"
#include "ui/CreativePanel.h"
#include "ui/HudPanel.h"
#include "ui/PanelBuilder.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

namespace GameScene {

namespace {
// Gives a component its own named node below the parent and returns the component, ready to be
// stored in a GameManager pointer. T appears only in the return type, so each call has to name it.
template <typename T>
T* Child(engine::Scene& scene, engine::Node* parent, const char* name) {
  return scene.CreateNode(name, parent)->AddComponent<T>();
}
}  // namespace

Content LoadContent(const std::string& assetsDir, std::vector<std::string>& problems) {
  Content c;
  // Faults are collected in problems instead of ending the load here; GameSession::Start refuses
  // to run if the list holds anything.
  c.Levels = LevelLoader::LoadAll(assetsDir, problems);
  return c;
}

GameManager* Build(engine::Scene& scene, const SceneSettings& settings, const Content& content) {
  // Find() searches for this exact name. Renamed here alone, the node would not be found on
  // activation and Awake would be skipped without a message.
  engine::Node* root = scene.CreateNode("GameManager");
  auto* gm = root->AddComponent<GameManager>();

  // Kept in a local because the confetti points are attached below it further down.
  engine::Node* camera = scene.CreateNode("Main Camera");
  camera->AddComponent<engine::Camera>();
  camera->SetPosition({0.0f, 9.0f, -9.0f});
  camera->SetLocalEulerAngles({35.0f, 0.0f, 0.0f});
  scene.SetMainCamera(camera);

  gm->RemoteConfigManager = Child<RemoteConfigManager>(scene, root, "RemoteConfigManager");
  gm->CustomEventManager = Child<CustomEventManager>(scene, root, "CustomEventManager");

  auto* options = Child<GameOptions>(scene, root, "GameOptions");
  const GameOptionsSettings& go = settings.GameOptions;
  options->GameMechanic = go.GameMechanic;
  options->UseCountdown = go.UseCountdown;
  options->UseIncremental = go.UseIncremental;
  options->UseMerge = go.UseMerge;
  options->UseLevelProgressionBar = go.UseLevelProgressionBar;
  options->ShowIncrementalInGame = go.ShowIncrementalInGame;
  // Has to follow the option assignments: it receives the options object, which would otherwise
  // still hold its defaults.
  MechanicTemplates::Build(scene, *options, settings);
  gm->GameOptions = options;

  gm->JsonConverter = Child<JsonConverter>(scene, root, "JsonConverter");
  gm->InputManager = Child<InputManager>(scene, root, "InputManager");
  gm->SoundManager = Child<SoundManager>(scene, root, "SoundManager");
  gm->PoolManager = Child<PoolManager>(scene, root, "PoolManager");
  gm->IncrementalManager = Child<IncrementalManager>(scene, root, "IncrementalManager");
  gm->PlayerManager = Child<PlayerManager>(scene, root, "PlayerManager");
  engine::Node* playerNode = scene.CreateNode("Player");
  auto* player = playerNode->AddComponent<Player>();
  // PlayerManager::Initialize reads this pointer; left null, it logs an error and initialises no
  // player.
  gm->PlayerManager->CurrentPlayer = player;
  MachineTemplates::BuildPlayerParts(scene, *player);
  MachineTemplates::FillPoolPrefabs(*gm->PoolManager);
  MachineTemplates::ConfigurePhysicsLayers(scene.GetSystem<engine::PhysicsWorld>());
  gm->PathManager = Child<PathManager>(scene, root, "PathManager");
  gm->LevelManager = Child<LevelManager>(scene, root, "LevelManager");
  gm->VibrationsManager = Child<VibrationsManager>(scene, root, "VibrationsManager");
  gm->RewardManager = Child<RewardManager>(scene, root, "RewardManager");
  gm->CameraManager = Child<CameraManager>(scene, root, "CameraManager");
  {
    // The follow camera of the run; it starts on the Platform setting so the
    // first frame does not sweep.
    CameraManager* cm = gm->CameraManager;
    cm->CameraOptions = CameraManager::DefaultOptions();
    // The list is indexed by the enum's value, so DefaultOptions() must keep its entries in
    // CameraTypes order, or the run would open with another camera's values. The reference points
    // into the list, which must not be resized before the copies below are done.
    const CameraOption& start = cm->CameraOptions[static_cast<int>(CameraTypes::Platform)];
    auto* vcam = scene.CreateNode("CM vcam1")->AddComponent<engine::VirtualCamera>();
    vcam->Offset = start.Offset;
    // The option's Angle shifts the tracked point here; it is not applied as a rotation.
    vcam->TrackedObjectOffset = start.Angle;
    vcam->FieldOfView = start.FOV;
    cm->VirtualCamera = vcam;
    cm->SetTarget(playerNode);
    // The player and the camera manager share this one virtual camera, so a change made through
    // either affects both.
    player->cam = vcam;
    player->temp = scene.CreateNode("CameraTravelTarget");
  }
  gm->BoosterManager = Child<BoosterManager>(scene, root, "BoosterManager");
  gm->UIManager = Child<UIManager>(scene, root, "UIManager");
  // Must come before the GetPanel lookups below; without built panels, the HUD display, the tap
  // bar's parent and the capture tool's materials would stay unset.
  PanelBuilder::Build(scene, *gm->UIManager);
  // The milestones, the levels and the runner feed the HUD's mini-game display.
  gm->MiniGameHud = gm->UIManager->GetPanel<HudPanel>(Panels::Hud);
  // The tap-on-time bar is made on the HUD.
  for (GameMechanic* mechanic : options->Mechanics)
    if (auto* tap = dynamic_cast<TapOnTime*>(mechanic))
      if (UIPanel* hud = gm->UIManager->GetPanel(Panels::Hud)) tap->BarParent = hud->GetNode();
  // The capture tool recolours the two ground materials in place.
  if (auto* creative = gm->UIManager->GetPanel<CreativePanel>(Panels::CreativePanel)) {
    // These are the addresses of the shared materials, not copies, so the materials have to
    // outlive the panel.
    creative->Foreground = &LevelLooks::Ground();
    creative->StartForeground = &LevelLooks::LevelEndGround();
  }
  gm->Confetti = Child<Confetti>(scene, root, "Confetti");
  ConfettiTemplates::Fill(*gm->Confetti);
  // Bursts at both sides of the view, in front of the camera.
  for (float side : {-1.0f, 1.0f}) {
    engine::Node* point = scene.CreateNode(side < 0 ? "ConfettiLeft" : "ConfettiRight", camera);
    // Being children of the camera, the points at local (-3, -2, 8) and (3, -2, 8) move and turn
    // with the view.
    point->SetLocalPosition({side * 3.0f, -2.0f, 8.0f});
    gm->Confetti->SpawnPointList.push_back(point);
  }
  gm->DebuggingManager = Child<DebuggingManager>(scene, root, "DebuggingManager");
  gm->FacebookEventManager = Child<FacebookEventManager>(scene, root, "FacebookEventManager");
  const LevelEndSettings& end = settings.LevelEnd;
  // Built from the scene's level-end values and assigned before BuildLevels, which is handed the
  // same level manager.
  gm->LevelManager->LevelEndObjectTemplate =
      LevelTemplates::LevelEndTrack(end.StepLength, end.FirstStepDistance, end.MultiplierIncrease);
  LevelTemplates::Apply(gm->PathManager, gm->LevelManager, gm->PoolManager);
  const std::vector<Level*> levels = BuildLevels(scene, gm->LevelManager, content.Levels);
  // Works on the levels just returned, so it cannot move above BuildLevels. With default content
  // there are no level files to build from.
  LevelBuilder::SetGunLandingPoints(scene, levels, settings.MoneyGun.StacksPerShot, settings.MoneyGun.StackSpacing);
  return gm;
}

engine::SceneDefinition Definition(SceneSettings settings, std::shared_ptr<const Content> content,
                                   std::uint64_t seed) {
  // A null pointer becomes empty content, because the build callback dereferences it
  // unconditionally.
  if (!content) content = std::make_shared<const Content>();
  // Settings, content and seed are captured by value, so the callback can run again on a scene
  // reload, long after the caller's variables are gone. The shared pointer spares a second copy of
  // the levels.
  return {[settings = std::move(settings), content, seed](engine::Scene& s) {
            // Seeding comes before Build so that random draws made during assembly follow from the
            // seed too; a reload starts the same sequence again.
            s.Rng().Seed(seed);
            Build(s, settings, *content);
          },
          [](engine::Scene& s) {
            // Looked up afresh instead of remembered from the build, since a reload creates a new
            // GameManager and an old pointer would dangle.
            if (GameManager* gm = Find(s)) gm->Awake();
          }};
}

GameManager* Find(engine::Scene& scene) {
  engine::Node* root = scene.Find("GameManager");
  // Null covers both a missing node and a node without the component. GameSession relies on it to
  // leave scenes without a game, such as the loading scene, alone.
  return root ? root->GetComponent<GameManager>() : nullptr;
}

}  // namespace GameScene
