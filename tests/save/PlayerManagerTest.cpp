/*
 * Runs one launched game per test and drives the player record through the manager's own calls,
 * the game phases (start, completion, return to the menu) and purchase events raised by hand. The
 * live record and the stored text are checked separately: the first shows what the manager holds,
 * the second what has been saved. Several tests depend on the order of the phases, because a key,
 * a milestone flag or a level mark set in one phase is counted, reported or cleared in a later
 * one. The last test destroys the manager and runs the phases without it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "SaveWorld.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/json/JsonParse.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

namespace {

// A launched game on a store of its own.
class PlayerManagerTest : public ::testing::Test {
 protected:
  // World must stay first: members are initialised in declaration order, and the references below
  // point into the game that Start() returns. Another Start() would destroy that game and leave
  // them dangling.
  SaveWorld World;
  SaveGame& G = World.Start();
  PlayerManager& Pm = *G.Players;
  // The live record, not a copy. Writing to it changes what the getters see but saves nothing by
  // itself.
  PlayerData& Data = G.Json->PlayerData;

  // Parses the store afresh on each call, so a check sees the latest save. A parse error is
  // reported as a test failure, and j is still returned.
  engine::OrderedJson Stored() {
    engine::OrderedJson j;
    std::string error;
    EXPECT_TRUE(engine::ParseJson(World.StoredRecord(), j, error)) << error;
    return j;
  }
  // Plays the level number in, the way a return to the main menu activates it.
  void PlayLevel(int levelNumber) {
    // Setting the number alone does not activate the level; the reset does. The fatal check leaves
    // only this helper when it fails, not the calling test.
    Pm.SetLevelData(levelNumber);
    G.Gm->ResetToMainMenu();
    ASSERT_EQ(G.Levels->CurrentLevelNumber, levelNumber);
  }
};

}  // namespace

TEST_F(PlayerManagerTest, SpendingMoreThanTheTotalGoesNegativeAndIsSaved) {
  std::vector<int> changes;
  auto sub = Pm.OnCoinCountChanged.Subscribe([&](int delta) {
    // Subscribers read the new total when they hear of the change.
    changes.push_back(delta);
    EXPECT_EQ(Pm.GetTotalCoinCount(), delta == 100 ? 100 : -50);
  });
  Pm.CoinCountUpdated(100);
  EXPECT_TRUE(Pm.CanPurchase(100));
  EXPECT_FALSE(Pm.CanPurchase(150));
  // CoinCountUpdated does not ask CanPurchase: 100 - 150 gives -50 although the purchase check has
  // just said no.
  Pm.CoinCountUpdated(-150);
  EXPECT_EQ(Pm.GetTotalCoinCount(), -50);
  EXPECT_EQ(Stored()["CoinCount"], -50);
  EXPECT_EQ(changes, (std::vector<int>{100, -150}));
}

TEST_F(PlayerManagerTest, CoinsStopAtTheEndsOfTheirRangeInsteadOfWrapping) {
  Pm.CoinCountUpdated(INT_MAX - 5);
  // The sum would pass INT_MAX by 5, which is undefined behaviour for a plain int addition, so the
  // total has to be clamped.
  Pm.CoinCountUpdated(10);
  EXPECT_EQ(Pm.GetTotalCoinCount(), INT_MAX);
}

TEST_F(PlayerManagerTest, KeysAreCountedWhenTheLevelCompletes) {
  // Starts with one key, so the first completion makes 2 and the second reaches 3.
  Data.CollectedKeyCount = 1;
  G.Json->SavePlayerData();
  int raised = 0;
  auto sub = Pm.OnKeyCollected.Subscribe([&] { ++raised; });

  G.Gm->StartGame();
  // Picking up a key raises the event at once but leaves it pending; the count moves when the
  // level completes.
  Pm.KeyCollected();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Data.CollectedKeyCount, 1);  // not yet
  G.Gm->LevelCompleted();
  EXPECT_EQ(Data.CollectedKeyCount, 2);
  EXPECT_FALSE(Pm.IsAllKeyCollected());

  G.Gm->ResetToMainMenu();
  G.Gm->StartGame();
  Pm.KeyCollected();
  // The third key opens the chest offer at once, and the offer takes the keys.
  G.Gm->LevelCompleted();
  EXPECT_TRUE(G.Gm->UIManager->GetPanel(Panels::KeyChestOfferPanel)->IsShown());
  EXPECT_EQ(Data.CollectedKeyCount, 0);
  EXPECT_EQ(Stored()["CollectedKeyCount"], 0);

  // The key of a completed level counts once only.
  G.Gm->LevelCompleted();
  // No run was started in between, so no key is pending and the count stays 0 instead of going to
  // 1.
  EXPECT_EQ(Data.CollectedKeyCount, 0);
  Pm.ResetKeyCountData();
  EXPECT_EQ(Stored()["CollectedKeyCount"], 0);
  EXPECT_FALSE(Pm.IsAllKeyCollected());
}

TEST_F(PlayerManagerTest, AKeyOfALevelLeftForTheMainMenuCountsAtTheNextCompletion) {
  G.Gm->StartGame();
  Pm.KeyCollected();
  // Leaving without completing neither counts the pending key nor drops it. The next run picks up
  // no key, yet its completion brings the count to 1.
  G.Gm->ResetToMainMenu();
  EXPECT_EQ(Data.CollectedKeyCount, 0);
  G.Gm->StartGame();
  G.Gm->LevelCompleted();
  EXPECT_EQ(Data.CollectedKeyCount, 1);
  EXPECT_EQ(Stored()["CollectedKeyCount"], 1);
}

TEST_F(PlayerManagerTest, GateHardnessStartsTheSecondLevelAfterAPressCountPurchase) {
  // The table below rests on this 1: with the mark at 7, level 8 is one level later and still
  // normal, while 9 is two later and hard.
  ASSERT_EQ(G.Config->GetGateHardnessActivationLevelCountAfterLastPressCountPurchased(), 1);
  PlayLevel(7);
  G.Incrementals->OnIncrementalPurchased.Raise(IncrementalTypes::PressCount, 1200);
  EXPECT_EQ(Data.PressCountIncLastPurchasedLevelNumber, 7);
  EXPECT_EQ(Stored()["PressCountIncLastPurchasedLevelNumber"], 7);

  const struct {
    int Level;
    bool Hard;
  } cases[] = {{7, false}, {8, false}, {9, true}, {10, true}};
  // Each pass changes the played level but not the mark, so the distance from 7 is what decides.
  for (const auto& c : cases) {
    PlayLevel(c.Level);
    EXPECT_EQ(Pm.IsAfterPressCountIncPurchasedHardnessActive(), c.Hard) << "level " << c.Level;
  }
  // Only press-count purchases move the mark.
  G.Incrementals->OnIncrementalPurchased.Raise(IncrementalTypes::Income, 1000);
  G.Incrementals->OnMergePurchased.Raise(100);
  EXPECT_EQ(Data.PressCountIncLastPurchasedLevelNumber, 7);
  // The total began at 0, so a price taken by the purchases raised above would show as a negative
  // number.
  EXPECT_EQ(Data.CoinCount, 0);  // the merge handler takes no coins
}

TEST_F(PlayerManagerTest, TheMarkIsTheLevelBeingPlayedNotTheNextOne) {
  PlayLevel(4);
  G.Gm->StartGame();
  G.Gm->LevelCompleted();  // the level manager counts the completed level
  // The level-end upgrade panel sells after completion, before the next activation.
  G.Incrementals->OnIncrementalPurchased.Raise(IncrementalTypes::PressCount, 0);
  // Completion has already moved GetLevelNumber() to 5; a mark taken from that number would be one
  // level too high.
  EXPECT_EQ(Data.PressCountIncLastPurchasedLevelNumber, 4);
  EXPECT_EQ(Pm.GetLevelNumber(), 5);
}

TEST_F(PlayerManagerTest, ANewPlayerIsCalledPlayer) {
  EXPECT_EQ(Pm.GetName(), "Player");
  Pm.UpdateNameData("Ann");
  EXPECT_EQ(Pm.GetName(), "Ann");
  EXPECT_EQ(Stored()["Name"], "Ann");
  Pm.UpdateSelectedPlayerId(4);
  Pm.UpdateSelectedLevelNumber(6);
  EXPECT_EQ(Stored()["SelectedPlayerId"], 4);
  EXPECT_EQ(Pm.GetSelectedLevelNumber(), 6);
  EXPECT_EQ(Stored()["SelectedLevelNumber"], 6);
}

TEST_F(PlayerManagerTest, GatePricingValuesAndOfferLimitsReadTheRecord) {
  EXPECT_EQ(Pm.GetSpawnPartCount(), 4);
  // Set in the live record without saving: the getter has to work from the current value, giving 8
  // instead of the 4 of a new record.
  Data.MachineLengthLevel = 3;
  EXPECT_EQ(Pm.GetSpawnPartCount(), 8);
  EXPECT_EQ(Pm.GetPressCountIncLevel(), 1);
  // Entry 1 is the press-count upgrade, as the getter's change from 1 to 5 shows.
  Data.IncrementalData[1].Level = 5;
  EXPECT_EQ(Pm.GetPressCountIncLevel(), 5);

  // Each table has the last level below the maximum and the first one at it; 12 shows that a gun
  // level beyond 9 still counts as maximum.
  const struct {
    int Level;
    bool Max;
  } gun[] = {{0, false}, {8, false}, {9, true}, {12, true}}, pipe[] = {{9, false}, {10, true}};
  for (const auto& c : gun) {
    Data.MoneyGunStartLevel = c.Level;
    EXPECT_EQ(Pm.IsMoneyGunStartLevelMax(), c.Max) << c.Level;
  }
  for (const auto& c : pipe) {
    Data.PipeObjectLevel = c.Level;
    EXPECT_EQ(Pm.IsPipeLevelMax(), c.Max) << c.Level;
  }
}

TEST_F(PlayerManagerTest, TheRunFlagsFollowTheLevelAndReportTheFillStatus) {
  const struct {
    bool Average, Best;
    // Best wins over average: reaching it reports 2 whether or not the average was reached too.
    int Status;
  } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 2}};
  engine::AnalyticsSink& sink = engine::AnalyticsSink::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Status);
    // The sink is shared by the whole process, so it is emptied on each pass for the count of one
    // to mean this run's event.
    sink.Clear();
    EXPECT_FALSE(Pm.IsLevelStarted());
    G.Gm->StartGame();
    EXPECT_TRUE(Pm.IsLevelStarted());
    EXPECT_TRUE(G.Runner->CanMoveForward);
    if (c.Average) Pm.OnMilestoneReachedAverage();
    if (c.Best) Pm.OnMilestoneReachedBest();
    EXPECT_EQ(Pm.IsAverageReached(), c.Average);
    EXPECT_EQ(Pm.IsBestReached(), c.Best);
    G.Gm->LevelCompleted();
    EXPECT_FALSE(Pm.IsLevelStarted());
    ASSERT_EQ(sink.Count("mini_game_fill_status"), 1u);
    const engine::AnalyticsEvent* e = sink.Last("mini_game_fill_status");
    ASSERT_NE(e, nullptr);
    // Fatal, because Params[0] is read next.
    ASSERT_EQ(e->Params.size(), 1u);
    EXPECT_EQ(e->Params[0].Key, "status");
    EXPECT_EQ(e->Params[0].Value.AsInt(), c.Status);
    EXPECT_EQ(e->Level, G.Levels->CurrentLevelNumber);
    G.Gm->ResetToMainMenu();
    EXPECT_FALSE(Pm.IsAverageReached());
    EXPECT_FALSE(Pm.IsBestReached());
    EXPECT_FALSE(G.Runner->CanMoveForward);
  }
  Pm.OnMilestoneReachedAverage();
  Pm.OnMilestoneReachedBest();
  Pm.ResetMilestoneReachPoint();
  EXPECT_FALSE(Pm.IsAverageReached() || Pm.IsBestReached());
}

TEST_F(PlayerManagerTest, DestroyedItRemovesEveryHandlerItAdded) {
  GameManager& gm = *G.Gm;
  // Other objects may listen to the same events, so the counts are noted first and compared by
  // difference.
  const std::size_t start = gm.OnStartGame.SubscriberCount();
  const std::size_t reset = gm.OnResetToMainMenu.SubscriberCount();
  const std::size_t completed = gm.OnLevelCompleted.SubscriberCount();
  const std::size_t failed = gm.OnLevelFailed.SubscriberCount();
  const std::size_t finished = gm.OnGameFinished.SubscriberCount();
  const std::size_t purchased = G.Incrementals->OnIncrementalPurchased.SubscriberCount();
  const std::size_t merged = G.Incrementals->OnMergePurchased.SubscriberCount();
  // The counts are unsigned: with no subscriber, the minus one below would wrap to a huge number.
  ASSERT_GE(start, 1u);
  ASSERT_GE(purchased, 1u);
  ASSERT_GE(merged, 1u);

  // Pm and Data belong to the game being taken apart; Pm must not be used once the flush is done.
  G.Scene.Destroy(Pm.GetNode());
  G.Scene.FlushDestroyed();
  // Cleared by hand so that the phases run below cannot reach the destroyed manager through it.
  gm.PlayerManager = nullptr;
  EXPECT_EQ(gm.OnStartGame.SubscriberCount(), start - 1);
  EXPECT_EQ(gm.OnResetToMainMenu.SubscriberCount(), reset - 1);  // the level manager keeps its own
  EXPECT_EQ(gm.OnLevelCompleted.SubscriberCount(), completed - 1);
  EXPECT_EQ(gm.OnLevelFailed.SubscriberCount(), failed - 1);
  EXPECT_EQ(gm.OnGameFinished.SubscriberCount(), finished - 1);
  EXPECT_EQ(G.Incrementals->OnIncrementalPurchased.SubscriberCount(), purchased - 1);
  EXPECT_EQ(G.Incrementals->OnMergePurchased.SubscriberCount(), merged - 1);
  // Nothing is expected of these calls except that they return: a handler left behind would run on
  // a destroyed object.
  gm.StartGame();
  gm.LevelCompleted();
  gm.ResetToMainMenu();
}
