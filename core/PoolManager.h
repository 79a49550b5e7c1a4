#pragma once
// Owns every pooled object, spawned or resting. Objects are handed out again
// instead of making new scene nodes: copies are made at start-up, reused last in
// first out, and made anew only when a pool is empty.
//
// Pools are keyed by the concrete class of the pooled component, not by object
// type: every object of one class shares one stack, whatever template it was
// copied from. A template carries one PoolObject component on its root node.
//
// Which class a template makes is learnt once, from the first copy of it (at
// start-up for the entries of PoolPrefabs), and remembered by template name, so
// spawning never builds a node just to look at it.
#include <cstddef>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/CustomBehaviour.h"
#include "core/enums/ObjectTypes.h"
#include "core/pool/PoolController.h"
#include "core/pool/PoolObject.h"
#include "core/pool/PoolPrefab.h"

class PoolManager : public CustomBehaviour {
 public:
  // Starts with one empty entry per object type, in ObjectTypes order; the scene
  // fills in the templates and sizes.
  PoolManager();

  // Entry i serves object type i, so the list is ordered exactly like ObjectTypes.
  std::vector<PoolPrefab> PoolPrefabs;

  // Base set-up, then the pools and their start-up copies (all resting, with
  // OnDeSpawn already run once).
  void Initialize(GameManager* gameManager) override;

  // An object of class T (or a subclass) copied from the template of objectType:
  // active, at position in the world, a child of parent when one is given (else
  // at the scene root), initialised when autoInitialize and not yet initialised,
  // with OnSpawn run. Null, with an error in the log, for a type beyond the list,
  // a type without a template or a template without a T.
  template <typename T>
  T* SpawnItem(ObjectTypes objectType, const glm::vec3& position, engine::Node* parent = nullptr,
               bool autoInitialize = true) {
    const engine::Template* prefab = GetPrefab(objectType);
    if (!prefab) return nullptr;
    return SpawnItem<T>(*prefab, position, parent, autoInitialize);
  }

  template <typename T>
  T* SpawnItem(const engine::Template& prefab, const glm::vec3& position, engine::Node* parent = nullptr,
               bool autoInitialize = true) {
    static_assert(std::is_base_of_v<PoolObject, T>, "only PoolObject classes are pooled");
    return static_cast<T*>(Spawn(prefab, position, parent, autoInitialize, &CastTo<T>, typeid(T)));
  }

  // DeSpawnItem(current) then SpawnItem<T>(objectType, position, parent), for an
  // effect replaced by a new one on the same parent. When the spawn would hand
  // current straight back (its class's pool is the template's, last in first
  // out) and current can replay (PoolObject::CanReplay), it replays where it
  // hangs instead: it keeps its parent and its place among the siblings when it
  // is the last child already (where the round trip would put it), and skips
  // the deactivation, the two re-parentings and the stack. Its local rotation
  // and scale stay as they were (the round trip recomputes them from the world
  // ones, equal up to rounding): the caller sets those it needs. A null current
  // is a plain SpawnItem.
  template <typename T>
  T* RespawnItem(T* current, ObjectTypes objectType, const glm::vec3& position, engine::Node* parent) {
    static_assert(std::is_base_of_v<PoolObject, T>, "only PoolObject classes are pooled");
    if (current && Replays(current, objectType, parent)) {
      current->Replay(position);
      return current;
    }
    if (current) DeSpawnItem(current);
    return SpawnItem<T>(objectType, position, parent);
  }

  // Returns an object to its pool. False only for null; despawning an object that
  // is already resting changes nothing (and runs no second OnDeSpawn).
  virtual bool DeSpawnItem(PoolObject* poolObject);

  // The pool of a class, or null when none was made yet (debug console, tests).
  const PoolController* FindPoolController(const std::type_info& pooledClass) const;
  std::size_t PoolCount() const { return mPoolControllers.size(); }

  static constexpr int DEFAULT_POOL_SIZE = 1000;  // stack capacity of a class first met at run time

 private:
  using PoolCast = void* (*)(PoolObject*);
  template <typename T>
  static void* CastTo(PoolObject* poolObject) {
    return dynamic_cast<T*>(poolObject);
  }

  // What the first copy of a template showed: the pool of its class, or null when
  // the template carries no PoolObject. Templates are told apart by name and by
  // the type of their builder, so two templates that happen to share a name but
  // are built differently never share an answer.
  struct TemplateClass {
    std::type_index Builder;
    PoolController* Controller = nullptr;
  };

  const engine::Template* GetPrefab(ObjectTypes objectType) const;
  bool Replays(PoolObject* current, ObjectTypes objectType, const engine::Node* parent) const;
  void* Spawn(const engine::Template& prefab, const glm::vec3& position, engine::Node* parent, bool autoInitialize,
              PoolCast cast, const std::type_info& requested);
  void InitializePoolObject(PoolObject* poolObject, const engine::Template& prefab);
  PoolController* GetPoolController(PoolObject* poolObject, int sizeIfNew = DEFAULT_POOL_SIZE);
  void CreateInitialPoolObjects();
  // The pool of the template's class (null: it carries no PoolObject). The first
  // time a template is met, a copy is made to learn its class; that copy is handed
  // back through firstCopy for the caller to use.
  PoolController* ClassOf(const engine::Template& prefab, int sizeIfNew, PoolObject*& firstCopy);
  void Discard(engine::Node* copy);
  void LogMissingClass(const engine::Template& prefab, const std::type_info& requested) const;

  // The last answer of Replays, so a stamp's prints hash no name and no class:
  // a template known by name and builder keeps its class, and a class its pool.
  struct ReplayCheck {
    const engine::Template* Prefab = nullptr;
    std::string Name;
    const std::type_info* Builder = nullptr;
    const std::type_info* Class = nullptr;
    bool Same = false;
  };
  mutable ReplayCheck mLastReplay;

  std::unordered_map<std::type_index, std::unique_ptr<PoolController>> mPoolControllers;
  std::unordered_map<std::string, std::vector<TemplateClass>> mTemplateClasses;
};
