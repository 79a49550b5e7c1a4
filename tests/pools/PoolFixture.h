#pragma once
// A bare game scene for pool tests: a GameManager and a PoolManager wired to each
// other, small templates of pooled classes, and a capture of the log.
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace pooltest {

constexpr float FRAME = 1.0f / 60.0f;

// A banknote-like pooled object that counts its hooks.
struct Banknote : PoolObject {
  int Inits = 0;
  int Spawns = 0;
  int DeSpawns = 0;
  void Initialize(GameManager* gm) override {
    PoolObject::Initialize(gm);
    ++Inits;
  }
  void OnSpawn() override { ++Spawns; }
  void OnDeSpawn() override { ++DeSpawns; }
};

// The root node is named after the template, so a test can tell copies apart.
inline engine::Template BanknoteTemplate(std::string name = "Banknote") {
  return {name, [name](engine::Scene& s, engine::Node* parent) {
            engine::Node* n = s.CreateNode(name, parent);
            n->AddComponent<Banknote>();
            engine::Node* mesh = s.CreateNode("Mesh", n);
            mesh->AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, nullptr);
            return n;
          }};
}

struct PoolScene {
  engine::Scene Scene{"scnGame"};
  GameManager* Gm = nullptr;
  PoolManager* Pm = nullptr;

  PoolScene() {
    Gm = Scene.CreateNode("GameManager")->AddComponent<GameManager>();
    Pm = Scene.CreateNode("PoolManager")->AddComponent<PoolManager>();
    Gm->PoolManager = Pm;
  }
  void Set(ObjectTypes type, engine::Template prefab, int initialPoolSize) {
    PoolPrefab& entry = Pm->PoolPrefabs[static_cast<std::size_t>(type)];
    entry.Prefab = std::move(prefab);
    entry.InitialPoolSize = initialPoolSize;
  }
  void Init() { Pm->Initialize(Gm); }
  void Run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / FRAME));
    for (int i = 0; i < frames; ++i) Scene.Tick(FRAME);
  }
  template <typename T>
  int CountComponents() const {
    int n = 0;
    Scene.ForEachComponent([&n](engine::Component& c) { n += dynamic_cast<T*>(&c) != nullptr; });
    return n;
  }
  std::size_t Resting(const std::type_info& cls) const {
    const PoolController* c = Pm->FindPoolController(cls);
    return c ? c->Count() : 0;
  }
};

// Routes the default logger into a buffer for the test's lifetime.
class LogCapture {
 public:
  LogCapture() : mPrevious(spdlog::default_logger()) {
    mSink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
    auto logger = std::make_shared<spdlog::logger>("capture", mSink);
    logger->set_pattern("%l|%v");
    spdlog::set_default_logger(logger);
  }
  ~LogCapture() { spdlog::set_default_logger(mPrevious); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // "level|message" lines, oldest first.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out = mSink->last_formatted();
    for (std::string& l : out)
      while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    return out;
  }

 private:
  std::shared_ptr<spdlog::logger> mPrevious;
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> mSink;
};

}  // namespace pooltest
