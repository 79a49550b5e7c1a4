#pragma once
// A bare scene for the feedback services, each made and started on its own: a
// GameManager (not started, no other managers) on the data folder of a fresh
// install (tests/support/TestGame.h) with a recording speaker.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "platform/core/Scene.h"
#include "platform/haptics/Haptics.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/support/TestGame.h"

class FeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Folder.Ok());
    Gm = Scene.CreateNode("GameManager")->AddComponent<GameManager>();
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
  void ReopenStore() { ASSERT_TRUE(Folder.ReopenStore()); }

  engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }
  engine::Haptics& Pulses() { return engine::Haptics::Instance(); }
  engine::AnalyticsSink& Sink() { return engine::AnalyticsSink::Instance(); }

  // The data folder, store, speaker and process-wide records of a fresh install.
  testsupport::DataFolder Folder{"feedback"};
  engine::Scene Scene{"scnGame"};
  GameManager* Gm = nullptr;
  engine::RecordingAudioOutput& Output = Folder.Output;
};
