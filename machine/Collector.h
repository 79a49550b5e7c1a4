#pragma once
// The mouth of the pipe that trails behind the machine. Every banknote that
// enters its volume is taken off the track and, after a short random wait, flown
// through the pipe along the waypoints Zero .. Fourth into the machine's money
// (MoneyObject::Collect). Grey banknotes are left lying.
#include "core/CustomBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

class MoneyObject;

class Collector : public CustomBehaviour {
 public:
  // Longest random wait between the take and the flight, seconds of game time.
  static constexpr float MAX_COLLECT_WAIT = 0.25f;
  // The flight starts this long after the banknote leaves the track.
  static constexpr float FLIGHT_DELAY = 0.1f;
  // The last leg lasts 0.01 s per unit from the collector to Fourth, 0.75 s at most.
  static constexpr float LAST_LEG_SECONDS_PER_UNIT = 0.01f;
  static constexpr float MAX_LAST_LEG = 0.75f;
  // Collect routines whose frames are made at start-up (waiting at once).
  static constexpr std::size_t COLLECTS_AHEAD = 256;
  // Tweens and sequence steps the scene's pool holds from the start: a running
  // level peaks at about 340 live tweens; the largest levels grow it further.
  static constexpr std::size_t TWEENS_AHEAD = 512;

  // The pipe's mouth and the waypoints of the flight (set in the scene). Second
  // and Third are read as positions in the collector's parent's space.
  engine::Node* Zero = nullptr;
  engine::Node* First = nullptr;
  engine::Node* Second = nullptr;
  engine::Node* Third = nullptr;
  engine::Node* Fourth = nullptr;

  void Initialize(GameManager* gameManager) override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Length of the straight last leg from the collector to Fourth.
  static float LastLegDuration(float fourthZ, float collectorZ);

 private:
  engine::Routine CollectRoutine(MoneyObject* money);

  engine::SubscriptionList mSubscriptions;
};
