#pragma once
// A bare game scene for the feedback services: a GameManager (not started, no
// other managers), a fresh key-value store file, a recording speaker and clean
// analytics and haptics records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/GameManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "platform/core/Scene.h"
#include "platform/haptics/Haptics.h"
#include "platform/storage/KeyValueStore.h"

class FeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    mStorePath = (fs::temp_directory_path() / ("cashpress-feedback-" + std::to_string(::getpid()) + "-" + test + ".db"))
                     .string();
    RemoveStoreFiles();
    ASSERT_TRUE(engine::KeyValueStore::Instance().Open(mStorePath));
    engine::AnalyticsSink::Instance().Clear();
    engine::Haptics::Instance().Clear();
    engine::AudioOutput::Install(&Output);
    Gm = Scene.CreateNode("GameManager")->AddComponent<GameManager>();
  }

  void TearDown() override {
    engine::AudioOutput::Install(nullptr);
    engine::KeyValueStore::Instance().Close();
    RemoveStoreFiles();
  }

  // A manager on its own node under the GameManager, initialised like start-up does.
  template <typename T>
  T* Make(const char* name, bool initialize = true) {
    T* c = Scene.CreateNode(name, Gm->GetNode())->template AddComponent<T>();
    if (initialize) c->Initialize(Gm);
    return c;
  }

  // Runs whole frames of 1/60 s.
  void Run(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) Scene.Tick(1.0f / 60.0f);
  }

  // Closes and reopens the store, as a restarted game would.
  void ReopenStore() {
    engine::KeyValueStore::Instance().Close();
    ASSERT_TRUE(engine::KeyValueStore::Instance().Open(mStorePath));
  }

  engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }
  engine::Haptics& Pulses() { return engine::Haptics::Instance(); }
  engine::AnalyticsSink& Sink() { return engine::AnalyticsSink::Instance(); }

  engine::Scene Scene{"scnGame"};
  GameManager* Gm = nullptr;
  engine::RecordingAudioOutput Output;

 private:
  void RemoveStoreFiles() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(mStorePath + suffix, ec);
  }
  std::string mStorePath;
};
