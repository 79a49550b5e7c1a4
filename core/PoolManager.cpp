#include "core/PoolManager.h"

#include <cxxabi.h>
#include <spdlog/spdlog.h>

#include <cstdlib>

#include "core/pool/PoolParticleObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace {

// The class name as the game's messages show it: unqualified, no namespace.
std::string ClassName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  const auto colon = name.rfind("::");
  if (colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

std::string TypeName(ObjectTypes objectType) {
  const std::string_view name = ToString(objectType);
  return name.empty() ? std::to_string(static_cast<int>(objectType)) : std::string(name);
}

}  // namespace

PoolManager::PoolManager() {
  PoolPrefabs.resize(static_cast<std::size_t>(ObjectTypes::MAX));
  for (std::size_t i = 0; i < PoolPrefabs.size(); ++i) PoolPrefabs[i].ObjectType = static_cast<ObjectTypes>(i);
}

void PoolManager::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  mPoolControllers.clear();
  mTemplateClasses.clear();
  mLastReplay = {};
  CreateInitialPoolObjects();
}

void PoolManager::CreateInitialPoolObjects() {
  engine::Scene& scene = *GetScene();
  // The resting copies' volumes get their physics memory now, so the first time
  // one comes out mid-level nothing is allocated.
  std::size_t volumes = 0, bodies = 0, effects = 0;
  PoolParticleObject* anyEffect = nullptr;
  std::vector<engine::Collider*> colliders;
  std::vector<engine::RigidBody*> rigidBodies;
  auto countVolumes = [&](PoolObject* copy) {
    colliders.clear();
    rigidBodies.clear();
    copy->GetNode()->GetComponentsInChildren(colliders, true);
    copy->GetNode()->GetComponentsInChildren(rigidBodies, true);
    volumes += colliders.size();
    bodies += rigidBodies.size();
    if (auto* effect = dynamic_cast<PoolParticleObject*>(copy)) {
      ++effects;
      anyEffect = effect;
    }
  };
  for (const PoolPrefab& entry : PoolPrefabs) {
    if (!entry.Prefab) continue;
    // The first copy tells the entry's class; the pool of a class takes the size
    // of the first entry that makes it.
    PoolObject* firstCopy = nullptr;
    if (!ClassOf(entry.Prefab, entry.InitialPoolSize, firstCopy)) {
      LogMissingClass(entry.Prefab, typeid(PoolObject));
      continue;
    }
    for (int i = 0; i < entry.InitialPoolSize; ++i) {
      PoolObject* copy = nullptr;
      if (firstCopy) {
        copy = firstCopy;
        firstCopy = nullptr;
      } else if (engine::Node* node = PoolController::CreateCopy(entry.Prefab, scene)) {
        copy = node->GetComponent<PoolObject>();
        if (!copy) Discard(node);
      }
      if (copy) {
        countVolumes(copy);
        InitializePoolObject(copy, entry.Prefab);
      }
    }
    // An entry of size 0 makes no copies: the one made to learn its class goes.
    if (firstCopy) Discard(firstCopy->GetNode());
  }
  scene.GetSystem<engine::PhysicsWorld>().ReserveVolumes(volumes, bodies);
  // Every resting effect may be out with its despawn timer running at once.
  if (anyEffect) engine::ReserveRoutineFrames(effects, [anyEffect] { return anyEffect->DespawnParticle(); });
}

void PoolManager::InitializePoolObject(PoolObject* poolObject, const engine::Template& /*prefab*/) {
  poolObject->IsActive = true;
  if (!poolObject->GetGameManager()) poolObject->Initialize(mGameManager);
  DeSpawnItem(poolObject);
}

const engine::Template* PoolManager::GetPrefab(ObjectTypes objectType) const {
  const int index = static_cast<int>(objectType);
  if (index < 0 || static_cast<std::size_t>(index) >= PoolPrefabs.size()) {
    // A set-up fault: the list and the enumeration are out of step.
    const std::string name = TypeName(objectType);
    spdlog::error(
        "{0} düzgün ayarlanmamış. Lütfen PoolManager' daki {1} listesindeki sıralama ile ve constanttaki "
        "{0} 'ın aynı sıralamada olduğundan emin olun.",
        name, "PoolPrefab[]");
    return nullptr;
  }
  const PoolPrefab& entry = PoolPrefabs[static_cast<std::size_t>(index)];
  if (!entry.Prefab) {
    spdlog::error("{} tipinde kayıtlı prefab yok. Lütfen PoolManager'a bu tipte prefab tanımlı olduğundan emin olun.",
                  TypeName(objectType));
    return nullptr;
  }
  return &entry.Prefab;
}

PoolController* PoolManager::ClassOf(const engine::Template& prefab, int sizeIfNew, PoolObject*& firstCopy) {
  firstCopy = nullptr;
  const std::type_index builder(prefab.Build.target_type());
  std::vector<TemplateClass>& known = mTemplateClasses[prefab.Name];
  for (const TemplateClass& k : known)
    if (k.Builder == builder) return k.Controller;
  TemplateClass cls{builder, nullptr};
  if (engine::Node* node = PoolController::CreateCopy(prefab, *GetScene())) {
    if (auto* poolObject = node->GetComponent<PoolObject>()) {
      cls.Controller = GetPoolController(poolObject, sizeIfNew);
      firstCopy = poolObject;
    } else {
      Discard(node);
    }
  }
  known.push_back(cls);
  return cls.Controller;
}

void* PoolManager::Spawn(const engine::Template& prefab, const glm::vec3& position, engine::Node* parent,
                         bool autoInitialize, PoolCast cast, const std::type_info& requested) {
  PoolObject* firstCopy = nullptr;
  PoolController* controller = ClassOf(prefab, DEFAULT_POOL_SIZE, firstCopy);
  if (!controller) {
    LogMissingClass(prefab, requested);
    return nullptr;
  }
  if (firstCopy && controller->Peek()) {
    // A template met for the first time, whose class has objects resting: one
    // of those is handed out (pools are per class), and the copy made only to
    // learn the class goes.
    Discard(firstCopy->GetNode());
    firstCopy = nullptr;
  }
  PoolObject* poolObject = nullptr;
  if (firstCopy) {
    // The copy just made to learn the class is the new copy an empty pool would make.
    poolObject = firstCopy;
    poolObject->IsActive = true;
  } else {
    // Check the class before taking anything off the stack, so a wrong request
    // leaves the pool as it was.
    if (PoolObject* next = controller->Peek(); next && !cast(next)) {
      LogMissingClass(prefab, requested);
      return nullptr;
    }
    poolObject = controller->Spawn(prefab, *GetScene());
    if (!poolObject) {
      LogMissingClass(prefab, requested);
      return nullptr;
    }
  }
  void* result = cast(poolObject);
  if (!result) {
    // A new copy of the wrong class still belongs to its pool.
    LogMissingClass(prefab, requested);
    InitializePoolObject(poolObject, prefab);
    return nullptr;
  }
  engine::Node* node = poolObject->GetNode();
  node->SetPosition(position);
  if (parent) node->SetParent(parent, true);
  // Initialised once in its life, however often it is reused.
  if (autoInitialize && !poolObject->GetGameManager()) poolObject->Initialize(mGameManager);
  poolObject->OnSpawn();
  return result;
}

bool PoolManager::Replays(PoolObject* current, ObjectTypes objectType, const engine::Node* parent) const {
  if (!current->IsActive || !current->CanReplay() || !current->GetGameManager() || !parent) return false;
  const engine::Node* node = current->GetNode();
  if (node->Parent() != parent || parent->Children().back() != node || !node->ActiveInHierarchy()) return false;
  const engine::Template* prefab = GetPrefab(objectType);
  if (!prefab) return false;
  const std::type_info& builder = prefab->Build.target_type();
  const std::type_info& cls = typeid(*current);
  ReplayCheck& last = mLastReplay;
  if (last.Prefab == prefab && last.Builder && *last.Builder == builder && last.Class && *last.Class == cls &&
      last.Name == prefab->Name)
    return last.Same;
  // The template's class must be known already and be current's own: then its
  // pool hands back what was given back last.
  const PoolController* controller = nullptr;
  if (auto known = mTemplateClasses.find(prefab->Name); known != mTemplateClasses.end())
    for (const TemplateClass& k : known->second)
      if (k.Builder == std::type_index(builder)) controller = k.Controller;
  auto own = mPoolControllers.find(std::type_index(cls));
  const bool same = controller && own != mPoolControllers.end() && own->second.get() == controller;
  // Only a known template and a pool that exists are remembered: either may come later.
  if (controller && own != mPoolControllers.end()) last = ReplayCheck{prefab, prefab->Name, &builder, &cls, same};
  return same;
}

bool PoolManager::DeSpawnItem(PoolObject* poolObject) {
  if (!poolObject) return false;
  GetPoolController(poolObject)->DeSpawn(poolObject);
  return true;
}

PoolController* PoolManager::GetPoolController(PoolObject* poolObject, int sizeIfNew) {
  const std::type_index key(typeid(*poolObject));
  auto it = mPoolControllers.find(key);
  if (it == mPoolControllers.end())
    it = mPoolControllers.emplace(key, std::make_unique<PoolController>(sizeIfNew)).first;
  return it->second.get();
}

const PoolController* PoolManager::FindPoolController(const std::type_info& pooledClass) const {
  auto it = mPoolControllers.find(std::type_index(pooledClass));
  return it == mPoolControllers.end() ? nullptr : it->second.get();
}

void PoolManager::Discard(engine::Node* copy) {
  // Never handed out, so never pooled: it can go like any other node.
  copy->SetActive(false);
  GetScene()->Destroy(copy);
}

void PoolManager::LogMissingClass(const engine::Template& prefab, const std::type_info& requested) const {
  spdlog::error("{} prefabine {} veya ondan türemiş bir classın ekli olduğundan emin olun.", prefab.Name,
                ClassName(requested));
}
