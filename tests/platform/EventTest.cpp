/*
 * Checks the order and lifetime rules of Event: what a raise calls when handlers come and go while
 * it runs, and what happens when a Subscription or its event goes first. Handlers leave their
 * trace in a captured string or counter. Each Subscription is kept in a variable, since destroying
 * it unsubscribes its handler.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Event.h"

using engine::Event;
using engine::Subscription;

TEST(Event, HandlersRunInSubscriptionOrderAndRaiseWithoutSubscribersDoesNothing) {
  Event<float> e;
  e.Raise(2.5f);  // nobody listens
  std::string log;
  auto a = e.Subscribe([&](float v) { log += "a" + std::to_string(static_cast<int>(v)); });
  auto b = e.Subscribe([&](float) { log += "b"; });
  auto c = e.Subscribe([&](float) { log += "c"; });
  e.Raise(1.0f);
  EXPECT_EQ(log, "a1bc");
}

TEST(Event, UnsubscribingInsideAHandlerSkipsTheRemovedOnesFromThenOn) {
  Event<> e;
  std::string log;
  Subscription b;
  Subscription self;
  auto a = e.Subscribe([&] {
    log += "a";
    // The raise has not reached b yet, so b must not run at all: the first raise logs "as", the
    // second only "a".
    b.Unsubscribe();  // removes a later handler during the raise
  });
  b = e.Subscribe([&] { log += "b"; });
  self = e.Subscribe([&] {
    log += "s";
    self.Unsubscribe();  // removes itself while running
  });
  e.Raise();
  e.Raise();
  EXPECT_EQ(log, "asa");
  EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(Event, HandlerAddedDuringRaiseRunsFromTheNextRaise) {
  Event<> e;
  int late = 0;
  std::vector<Subscription> keep;
  auto a = e.Subscribe([&] {
    // Raise one only adds a handler; raise two runs that one and adds another, so late is 1.
    if (keep.size() < 50) keep.push_back(e.Subscribe([&] { ++late; }));  // grows the list while it runs
  });
  e.Raise();
  EXPECT_EQ(late, 0);
  e.Raise();
  EXPECT_EQ(late, 1);
}

TEST(Event, SubscriptionOutlivingTheEventIsHarmless) {
  Subscription s;
  {
    Event<> e;
    s = e.Subscribe([] {});
  }
  EXPECT_FALSE(s.Active());
  s.Unsubscribe();
}

TEST(Event, DestroyingTheSubscriptionUnsubscribes) {
  Event<> e;
  int n = 0;
  {
    auto s = e.Subscribe([&] { ++n; });
    e.Raise();
  }
  e.Raise();
  EXPECT_EQ(n, 1);
}
