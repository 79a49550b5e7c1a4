#pragma once
// Scene node: name, layer, tag, local transform, hierarchy, active flags and the
// components it carries. The Scene owns every node; pointers between nodes and
// components are non-owning and stay valid until the node is destroyed (deferred
// to the end of the frame). Pooled objects are never destroyed.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Scene;

// Told when a node's world transform or layer may have changed (the physics
// volumes use it, so a world of resting volumes costs nothing per frame). A
// watcher hears of the first change after it last read the node's transform;
// reading the transform (or TransformVersion) re-arms it.
class NodeWatcher {
 public:
  virtual void OnNodeChanged() = 0;

 protected:
  NodeWatcher() = default;
  ~NodeWatcher() = default;

 private:
  friend class Node;
  NodeWatcher* mNextWatcher = nullptr;
};

class Node {
 public:
  Node(Scene* scene, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  Scene* GetScene() const { return mScene; }
  const std::string& Name() const { return mName; }
  void SetName(std::string name) { mName = std::move(name); }
  int Layer() const { return mLayer; }
  void SetLayer(int layer);
  // Sets the layer on this node and every descendant.
  void SetLayerRecursively(int layer);
  const std::string& Tag() const { return mTag; }
  void SetTag(std::string tag) { mTag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return mTag == tag; }

  // --- activity ---
  bool ActiveSelf() const { return mActiveSelf; }
  bool ActiveInHierarchy() const { return mActiveInHierarchy; }
  void SetActive(bool active);
  bool IsDestroyed() const { return mDestroyed; }

  // --- hierarchy ---
  Node* Parent() const { return mParent; }
  void SetParent(Node* parent, bool worldPositionStays = true);
  std::size_t ChildCount() const { return mChildren.size(); }
  Node* GetChild(std::size_t i) const { return i < mChildren.size() ? mChildren[i] : nullptr; }
  const std::vector<Node*>& Children() const { return mChildren; }
  // Room for count children, for a node that takes objects in and out while the
  // game runs (a pipe's joints, a stacking area), so that costs no allocation.
  void ReserveChildren(std::size_t count) { mChildren.reserve(count); }
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // Finds a descendant by a "/"-separated path of child names ("Panel/ButtonPlay").
  Node* Find(std::string_view path) const;
  // Depth-first search of the whole subtree (self excluded) for a name.
  Node* FindDeep(std::string_view name) const;
  bool IsChildOf(const Node* ancestor) const;
  // Path from the root, "Root/Child/Leaf".
  std::string Path() const;

  // --- transform: local ---
  const glm::vec3& LocalPosition() const { return mLocalPosition; }
  const glm::quat& LocalRotation() const { return mLocalRotation; }
  const glm::vec3& LocalScale() const { return mLocalScale; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  void SetLocalScale(float s) { SetLocalScale(glm::vec3(s)); }
  // Euler angles in degrees, applied in Z, X, Y order (the game's convention).
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // --- transform: world ---
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LossyScale() const;
  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 Forward() const;  // +z
  glm::vec3 Right() const;    // +x
  glm::vec3 Up() const;       // +y
  void LookAt(const glm::vec3& worldPoint, const glm::vec3& up = glm::vec3(0, 1, 0));
  void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
  void Rotate(const glm::vec3& eulerDegrees);  // in local space
  // Differs from any value read before the world transform changed. Reading it
  // brings the cached world transform up to date.
  std::uint64_t TransformVersion() const {
    if (mWorldDirty) LocalToWorld();
    return mTransformVersion;
  }
  // A watcher is told of changes of this node's transform or layer; it must be
  // removed before it dies or the node does.
  void AddWatcher(NodeWatcher* watcher);
  void RemoveWatcher(NodeWatcher* watcher);

  // --- components ---
  template <typename T, typename... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : mComponents)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : mComponents)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Depth-first, self first. Inactive nodes are skipped unless includeInactive.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !mActiveInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Node* ch : mChildren)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !mActiveInHierarchy) return;
    GetComponents<T>(out);
    for (Node* ch : mChildren) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  // Self first, then each parent in turn.
  template <typename T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->mParent)
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return mComponents; }

 private:
  friend class Scene;
  friend class PhysicsWorld;
  void AttachComponent(std::unique_ptr<Component> c);
  void MarkWorldDirty();
  void NotifyWatchers();
  void UpdateActiveInHierarchy(bool parentActive);
  void RemoveChild(Node* child);

  Scene* mScene;
  std::string mName;
  std::string mTag = "Untagged";
  int mLayer = 0;
  bool mActiveSelf = true;
  bool mActiveInHierarchy = true;
  bool mDestroyed = false;
  // Rigid bodies on this node registered with the scene's physics: the physics
  // looks for a collider's body only on nodes that have one.
  std::uint16_t mPhysicsBodies = 0;
  static constexpr std::uint32_t NOT_A_ROOT = 0xffffffffu;
  std::uint32_t mRootSlot = NOT_A_ROOT;  // its place in the scene's root list, while it is a root
  std::uint32_t mOwnedSlot = 0;          // its place in the scene's list of owned nodes
  Node* mParent = nullptr;
  std::vector<Node*> mChildren;
  std::vector<std::unique_ptr<Component>> mComponents;

  glm::vec3 mLocalPosition{0.0f};
  glm::quat mLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 mLocalScale{1.0f};
  mutable glm::mat4 mWorld{1.0f};
  // World rotation and lossy scale, cached with mWorld (the same products of
  // the parents' values, computed once per change instead of per read).
  mutable glm::quat mWorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 mWorldScale{1.0f};
  // Set while the cached world matrix is stale. A dirty node's whole subtree is
  // dirty too (a node is only cleaned after its parents), so marking stops at
  // the first node that is already dirty instead of walking on.
  mutable bool mWorldDirty = true;
  std::uint64_t mTransformVersion = 1;
  NodeWatcher* mWatchers = nullptr;
};

// Unity-style Euler helpers (degrees, Z then X then Y).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace engine
