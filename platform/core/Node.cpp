/*
 * Implements a scene tree node whose local position, rotation and scale are the source of its
 * world transform. Setters only mark the node and its subtree dirty; the next world read rebuilds
 * the cached matrix, rotation and scale, going up through dirty parents first. A clean node
 * therefore has clean ancestors, and a dirty one has a dirty subtree. Active state works the other
 * way: it is pushed down at once from parent to children, firing component hooks where it changes.
 * SetParent has to keep both in step.
 */
#include "platform/core/Node.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace engine {

// Applied to a vector, the z turn comes first, then x, then y; EulerFromQuat relies on this order.
// For example, (90, 0, 0) takes +z to -y.
glm::quat QuatFromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

// fmod keeps the sign of its input, so -450 gives -90 first and then 270.
static float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0.0f) a += 360.0f;
  return a;
}

// Gives back the same rotation, not always the same angles: x comes from asin and stays within 90
// degrees of level, so (100, 0, 0) returns as (80, 180, 180).
glm::vec3 EulerFromQuat(const glm::quat& qIn) {
  const glm::quat q = glm::normalize(qIn);
  // Inverse of Y*X*Z: rotation matrix elements of the YXZ convention.
  const glm::mat3 m = glm::mat3_cast(q);
  // glm is column-major: m[col][row].
  const float m12 = m[2][1];  // row 1, col 2
  float x, y, z;
  // Rounding can push the element slightly past 1, where asin would give NaN.
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  x = std::asin(sx);
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near straight up or down, y and z turn about the same axis and cannot be told apart, so y
    // takes the whole turn: (90, 50, 20) returns as (90, 30, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Node::Node(Scene* scene, std::string name) : mScene(scene), mName(std::move(name)) {}

Node::~Node() = default;

void Node::SetLayer(int layer) {
  // Clamping before the comparison means that asking for 40 on a node already at 31 notifies
  // nobody.
  layer = std::clamp(layer, 0, 31);
  if (layer == mLayer) return;
  mLayer = layer;
  NotifyWatchers();
}

// The list link lives inside the watcher, so a watcher can be on only one node at a time and must
// be removed before it joins another. Adding it twice to the same node has no effect.
void Node::AddWatcher(NodeWatcher* watcher) {
  if (!watcher) return;
  for (NodeWatcher* w = mWatchers; w; w = w->mNextWatcher)
    if (w == watcher) return;
  watcher->mNextWatcher = mWatchers;
  mWatchers = watcher;
}

void Node::RemoveWatcher(NodeWatcher* watcher) {
  // Walking the links themselves rather than the watchers lets the head and later entries be
  // unlinked the same way.
  for (NodeWatcher** w = &mWatchers; *w; w = &(*w)->mNextWatcher)
    if (*w == watcher) {
      *w = watcher->mNextWatcher;
      watcher->mNextWatcher = nullptr;
      return;
    }
}

void Node::NotifyWatchers() {
  for (NodeWatcher* w = mWatchers; w;) {
    NodeWatcher* next = w->mNextWatcher;  // a watcher may leave while told
    w->OnNodeChanged();
    w = next;
  }
}

void Node::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Node* c : mChildren) c->SetLayerRecursively(layer);
}

// Under an inactive parent this only records the wish; the hooks run once the parent becomes
// active.
void Node::SetActive(bool active) {
  if (mActiveSelf == active) return;
  mActiveSelf = active;
  UpdateActiveInHierarchy(mParent ? mParent->mActiveInHierarchy : true);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && mActiveSelf && !mDestroyed;
  if (now != mActiveInHierarchy) {
    mActiveInHierarchy = now;
    // Every component is synced with the scene before the first hook runs, so no hook sees its
    // siblings half switched. Routines are then stopped for disabled components too, since
    // StartRoutine checks only that the node is active.
    for (auto& c : mComponents) mScene->SyncLive(c.get());
    for (auto& c : mComponents) {
      if (!now) {
        // Deactivation stops the routines the node's components own.
        c->StopAllRoutines();
        if (c->mEnabled) c->OnDisable();
      } else if (c->mEnabled) {
        c->OnEnable();
      }
    }
  }
  for (Node* ch : mChildren) ch->UpdateActiveInHierarchy(mActiveInHierarchy);
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == mParent || parent == this) return;
  // IsChildOf also counts the node itself and walks up to the root, so no descendant can become
  // the parent.
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  glm::vec3 wp{}, ws{};
  glm::quat wr{};
  if (worldPositionStays) {
    // The world values must be read while the old parent is still linked; they are turned into
    // local ones only after the new parent is set.
    wp = Position();
    wr = Rotation();
    ws = LossyScale();
  }
  if (mParent)
    mParent->RemoveChild(this);
  else
    mScene->UnregisterRoot(this);
  mParent = parent;
  if (mParent)
    mParent->mChildren.push_back(this);
  else
    mScene->RegisterRoot(this);
  if (worldPositionStays) {
    MarkWorldDirty();
    SetPosition(wp);
    SetRotation(wr);
    const glm::vec3 ps = mParent ? mParent->LossyScale() : glm::vec3(1.0f);
    // World scale is a plain product per axis, so a world scale of 2 under a parent scale of 4
    // becomes 0.5. A zero parent axis gives 0 instead of a division by zero.
    mLocalScale = glm::vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
  }
  // Without worldPositionStays this is what drops the values cached under the old parent. With it,
  // a watcher may have read the world transform midway, before the scale was written.
  MarkWorldDirty();
  UpdateActiveInHierarchy(mParent ? mParent->mActiveInHierarchy : true);
}

void Node::RemoveChild(Node* child) { std::erase(mChildren, child); }

std::size_t Node::SiblingIndex() const {
  if (!mParent) {
    const RootList roots = mScene->Roots();
    return static_cast<std::size_t>(std::distance(roots.begin(), std::find(roots.begin(), roots.end(), this)));
  }
  const auto& list = mParent->mChildren;
  auto it = std::find(list.begin(), list.end(), this);
  return static_cast<std::size_t>(it - list.begin());
}

void Node::SetSiblingIndex(std::size_t index) {
  if (!mParent) return;
  auto& list = mParent->mChildren;
  std::erase(list, this);
  // The index counts positions after the node has been taken out: in A, B, C, moving A to 2 gives
  // B, C, A. SetAsLastSibling passes 3 there and relies on this limit.
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Node::SetAsLastSibling() {
  if (mParent) SetSiblingIndex(mParent->mChildren.size());
}

// Follows direct children one name at a time, taking the first match without backtracking to a
// later sibling of the same name. An empty path returns this node.
Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (Node* c : cur->mChildren)
      if (c->mName == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(cur);
}

// Depth first: a match deep under the first child wins over a direct second child. The node itself
// is not tested.
Node* Node::FindDeep(std::string_view name) const {
  for (Node* c : mChildren) {
    if (c->mName == name) return c;
    if (Node* n = c->FindDeep(name)) return n;
  }
  return nullptr;
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->mParent)
    if (n == ancestor) return true;
  return false;
}

std::string Node::Path() const {
  if (!mParent) return mName;
  return mParent->Path() + "/" + mName;
}

void Node::MarkWorldDirty() {
  // Already dirty: so is the subtree, and nobody has read the version since it
  // last went up, so there is nothing new to tell.
  if (mWorldDirty) return;
  mWorldDirty = true;
  // Goes up once per change from clean to dirty: three setters in a row with no world read between
  // them add 1.
  ++mTransformVersion;
  if (mWatchers) NotifyWatchers();
  for (Node* c : mChildren) c->MarkWorldDirty();
}

void Node::SetLocalPosition(const glm::vec3& p) {
  mLocalPosition = p;
  MarkWorldDirty();
}
void Node::SetLocalRotation(const glm::quat& q) {
  // Normalizing here keeps repeated Rotate calls from drifting away from unit length.
  mLocalRotation = glm::normalize(q);
  MarkWorldDirty();
}
void Node::SetLocalScale(const glm::vec3& s) {
  mLocalScale = s;
  MarkWorldDirty();
}
glm::vec3 Node::LocalEulerAngles() const { return EulerFromQuat(mLocalRotation); }
void Node::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(QuatFromEuler(d)); }

const glm::mat4& Node::LocalToWorld() const {
  if (mWorldDirty) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), mLocalPosition) * glm::mat4_cast(mLocalRotation) *
                      glm::scale(glm::mat4(1.0f), mLocalScale);
    // The parent's LocalToWorld must run first, because the next two lines read its cached
    // rotation and scale directly.
    mWorld = mParent ? mParent->LocalToWorld() * local : local;
    mWorldRotation = mParent ? mParent->mWorldRotation * mLocalRotation : mLocalRotation;
    mWorldScale = mParent ? mParent->mWorldScale * mLocalScale : mLocalScale;
    mWorldDirty = false;
  }
  return mWorld;
}

glm::vec3 Node::Position() const { return glm::vec3(LocalToWorld()[3]); }

void Node::SetPosition(const glm::vec3& p) {
  if (mParent)
    SetLocalPosition(glm::vec3(glm::inverse(mParent->LocalToWorld()) * glm::vec4(p, 1.0f)));
  else
    SetLocalPosition(p);
}

glm::quat Node::Rotation() const {
  if (mWorldDirty) LocalToWorld();
  return mWorldRotation;
}

// World rotation is parent times local, so the parent's inverse goes on the left.
void Node::SetRotation(const glm::quat& q) {
  if (mParent)
    SetLocalRotation(glm::inverse(mParent->Rotation()) * q);
  else
    SetLocalRotation(q);
}

glm::vec3 Node::EulerAngles() const { return EulerFromQuat(Rotation()); }
void Node::SetEulerAngles(const glm::vec3& d) { SetRotation(QuatFromEuler(d)); }

glm::vec3 Node::LossyScale() const {
  if (mWorldDirty) LocalToWorld();
  return mWorldScale;
}

glm::vec3 Node::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f)); }
glm::vec3 Node::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(p, 1.0f));
}
// Uses rotation only, so the length is kept; TransformPoint also applies scale and position.
glm::vec3 Node::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Node::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Node::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Node::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Node::LookAt(const glm::vec3& target, const glm::vec3& up) {
  const glm::vec3 dir = target - Position();
  // Closer than about 1e-6 units there is no usable direction, and normalizing a zero vector would
  // give NaN.
  if (glm::dot(dir, dir) < 1e-12f) return;
  // quatLookAt looks down -z; our forward is +z.
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

// Multiplying on the right turns the node about its own axes, not its parent's.
void Node::Rotate(const glm::vec3& eulerDegrees) { SetLocalRotation(mLocalRotation * QuatFromEuler(eulerDegrees)); }

// Takes ownership. OnEnable comes last, when the component already knows its node and is
// registered; on an inactive node it waits for UpdateActiveInHierarchy.
void Node::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->mNode = this;
  mComponents.push_back(std::move(c));
  mScene->RegisterComponent(raw);
  if (mActiveInHierarchy && raw->mEnabled) raw->OnEnable();
}

}  // namespace engine
