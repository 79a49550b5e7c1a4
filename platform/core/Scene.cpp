#include "platform/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name) : mName(std::move(name)) {
  mComponents.reserve(4096);
  mOwned.reserve(4096);
}

Scene::~Scene() {
  mRoutines.StopEverything();
  for (Component* c : mComponents)
    if (c) c->OnDestroy();
  // Components go before the systems they may have registered with.
  for (auto& n : mOwned) n->mComponents.clear();
  mComponents.clear();
  mOwned.clear();
  mSystems.clear();
}

Node* Scene::CreateNode(std::string name, Node* parent) {
  auto node = std::make_unique<Node>(this, std::move(name));
  Node* raw = node.get();
  mOwned.push_back(std::move(node));
  ++mNodeCount;
  if (parent) {
    raw->mParent = parent;
    parent->mChildren.push_back(raw);
    raw->mActiveInHierarchy = parent->mActiveInHierarchy;
  } else {
    mRoots.push_back(raw);
  }
  return raw;
}

Node* Scene::Instantiate(const Template& tpl, Node* parent) {
  if (!tpl.Build) return nullptr;
  return tpl.Build(*this, parent);
}

void Scene::Destroy(Node* node) {
  if (!node || node->mDestroyed) return;
  node->mDestroyed = true;
  mPendingDestroy.push_back(node);
}

void Scene::DestroyNow(Node* n) {
  // Children first, so every component sees its parents intact in OnDestroy.
  while (!n->mChildren.empty()) DestroyNow(n->mChildren.back());
  if (n->mActiveInHierarchy) {
    for (auto& c : n->mComponents) {
      c->StopAllRoutines();
      if (c->mEnabled) c->OnDisable();
    }
    n->mActiveInHierarchy = false;
  } else {
    for (auto& c : n->mComponents) c->StopAllRoutines();
  }
  for (auto& c : n->mComponents) {
    c->OnDestroy();
    UnregisterComponent(c.get());
  }
  n->mComponents.clear();
  if (n->mParent)
    n->mParent->RemoveChild(n);
  else
    UnregisterRoot(n);
  if (mMainCamera == n) mMainCamera = nullptr;
  auto it = std::find_if(mOwned.begin(), mOwned.end(), [n](const auto& p) { return p.get() == n; });
  if (it != mOwned.end()) {
    mOwned.erase(it);
    --mNodeCount;
  }
}

void Scene::FlushDestroyed() {
  while (!mPendingDestroy.empty()) {
    std::vector<Node*> batch;
    batch.swap(mPendingDestroy);
    for (Node* n : batch) {
      // A node destroyed together with an ancestor goes with the ancestor.
      bool ancestorPending = false;
      for (Node* p = n->mParent; p; p = p->mParent)
        if (p->mDestroyed) ancestorPending = true;
      if (!ancestorPending) DestroyNow(n);
    }
  }
  if (mComponentsDirty) {
    std::erase(mComponents, nullptr);
    for (std::size_t i = 0; i < mComponents.size(); ++i) mComponents[i]->mSceneSlot = static_cast<std::uint32_t>(i);
    mComponentsDirty = false;
  }
}

Node* Scene::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (Node* r : mRoots) {
    if (r->Name() != rootName) continue;
    if (slash == std::string_view::npos) return r;
    if (Node* n = r->Find(path.substr(slash + 1))) return n;
  }
  return nullptr;
}

void Scene::RegisterRoot(Node* n) { mRoots.push_back(n); }
void Scene::UnregisterRoot(Node* n) { std::erase(mRoots, n); }

void Scene::RegisterComponent(Component* c) {
  c->mSceneSlot = static_cast<std::uint32_t>(mComponents.size());
  mComponents.push_back(c);
}

void Scene::UnregisterComponent(Component* c) {
  if (c->mSceneSlot < mComponents.size() && mComponents[c->mSceneSlot] == c) {
    mComponents[c->mSceneSlot] = nullptr;
    mComponentsDirty = true;
  }
}

void Scene::RunPhase(FramePhase p) {
  for (std::size_t i = 0; i < mSystems.size(); ++i) mSystems[i].System->OnPhase(p);
}

void Scene::Tick(float realDelta) {
  mTime.Advance(realDelta);
  mRoutines.SetClock(mTime.FrameCount, mTime.TimeSinceStart, mTime.UnscaledTime);

  RunPhase(FramePhase::Input);

  mFixedAccumulator += mTime.DeltaTime;
  int fixedSteps = 0;
  while (mFixedAccumulator >= mTime.FixedDeltaTime && fixedSteps < 8) {
    mFixedAccumulator -= mTime.FixedDeltaTime;
    ++fixedSteps;
    const std::size_t n = mComponents.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = mComponents[i];
      if (c && c->IsActiveAndEnabled()) c->FixedUpdate();
    }
  }
  if (fixedSteps == 8) mFixedAccumulator = 0.0f;  // do not spiral after a long stall

  RunPhase(FramePhase::Physics);

  // Components added during Update get their first Update next frame.
  std::size_t n = mComponents.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = mComponents[i];
    if (!c || !c->IsActiveAndEnabled()) continue;
    if (!c->mStarted) {
      c->mStarted = true;
      c->Start();
      if (!c->IsActiveAndEnabled()) continue;
    }
    c->Update();
  }

  mRoutines.Tick(mTime);
  RunPhase(FramePhase::Tweens);

  n = mComponents.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = mComponents[i];
    if (c && c->IsActiveAndEnabled()) c->LateUpdate();
  }

  RunPhase(FramePhase::EndOfFrame);
  FlushDestroyed();
}

}  // namespace engine
