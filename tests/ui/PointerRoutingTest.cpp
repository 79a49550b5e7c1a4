/*
 * Checks how queued pointer events find their target and what that target then hears. A test
 * places buttons or logging components on the canvas, queues downs, moves and ups, and runs a
 * frame to have them processed; Tap needs no extra frame before its outcome is read. The route
 * under test is: find the topmost graphic that takes touches, walk up to the nearest enabled
 * handler, then decide between click and drag. That decision depends on the distance travelled and
 * on the place of release. Positions are screen pixels around the centre (540, 960).
 */
#include <string>

#include "UITestTree.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"

using namespace engine;
using namespace uitest;

namespace {

// A game component that logs every pointer event it gets, as "down up click".
struct PointerLog : Component,
                    IPointerDownHandler,
                    IPointerUpHandler,
                    IPointerClickHandler,
                    IBeginDragHandler,
                    IDragHandler,
                    IEndDragHandler {
  // Words are separated by single spaces with none at the ends, so tests can compare the whole
  // string.
  std::string Log;
  void Add(const char* what) { Log += Log.empty() ? what : std::string(" ") + what; }
  void OnPointerDown(const PointerEventData&) override { Add("down"); }
  void OnPointerUp(const PointerEventData&) override { Add("up"); }
  void OnPointerClick(const PointerEventData&) override { Add("click"); }
  void OnBeginDrag(const PointerEventData&) override { Add("begin"); }
  void OnDrag(const PointerEventData&) override { Add("drag"); }
  void OnEndDrag(const PointerEventData&) override { Add("end"); }
};

// Only takes pointer-down and pointer-up (like the game's full-screen touch areas).
struct TouchArea : Component, IPointerDownHandler, IPointerUpHandler {
  int Downs = 0, Ups = 0;
  // The position where the press began, copied because the event is only borrowed for the call.
  glm::vec2 LastPress{0.0f};
  void OnPointerDown(const PointerEventData& e) override {
    ++Downs;
    LastPress = e.PressPosition;
  }
  void OnPointerUp(const PointerEventData&) override { ++Ups; }
};

class PointerRouting : public UITree {};

}  // namespace

TEST_F(PointerRouting, EventsWaitForTheInputPhaseOfTheNextFrame) {
  Button* b = ButtonNode(canvasNode, "B", Centred({0, 0}, {200, 100}));
  int& clicks = CountClicks(b);
  ui.PointerDown(0, {540, 960});
  ui.PointerUp(0, {540, 960});
  // Both events are only queued so far. The single frame below handles the down and the up in
  // order, which is enough for a click.
  EXPECT_EQ(clicks, 0);
  Frame();
  EXPECT_EQ(clicks, 1);
  Tap({540, 1100});  // outside the button
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, TopmostWinsByHierarchyOrderAndCanvasSortOrder) {
  // First covers x 440..640 and Second x 490..690, so x 560 lies in both and x 460 only in First.
  Button* first = ButtonNode(canvasNode, "First", Centred({0, 0}, {200, 200}));
  Button* second = ButtonNode(canvasNode, "Second", Centred({50, 0}, {200, 200}));
  int& firstClicks = CountClicks(first);
  int& secondClicks = CountClicks(second);

  Tap({560, 960});  // where both overlap: the later sibling is on top
  EXPECT_EQ(secondClicks, 1);
  EXPECT_EQ(firstClicks, 0);
  Tap({460, 960});  // only the first one is there
  EXPECT_EQ(firstClicks, 1);

  // Moves Second below First, so the same spot now belongs to First.
  second->GetNode()->SetAsFirstSibling();
  Tap({560, 960});
  EXPECT_EQ(firstClicks, 2);
  EXPECT_EQ(secondClicks, 1);

  // A canvas made earlier but sorted higher covers this one.
  Node* overlayNode = scene.CreateNode("Overlay");
  auto* overlay = overlayNode->AddComponent<Canvas>();
  Button* cover = ButtonNode(overlayNode, "Cover", FullStretch());
  int& coverClicks = CountClicks(cover);
  // Below the main canvas, so the full-screen cover gets nothing although its canvas was created
  // last.
  overlay->SortOrder = -1;
  Tap({560, 960});
  EXPECT_EQ(firstClicks, 3);
  overlay->SortOrder = 5;
  Tap({560, 960});
  EXPECT_EQ(coverClicks, 1);
  EXPECT_EQ(firstClicks, 3);
  // Raycast answers at once, without queuing an event or running a frame.
  EXPECT_EQ(ui.Raycast({560, 960}).HitCanvas, overlay);
}

TEST_F(PointerRouting, AGroupThatDoesNotBlockRaycastsLetsTouchesThroughToWhatIsBelow) {
  Button* below = ButtonNode(canvasNode, "Below", Centred({0, 0}, {200, 200}));
  int& clicks = CountClicks(below);
  Node* panel = Panel(canvasNode, "Panel", FullStretch());
  auto* group = panel->AddComponent<UIGroup>();
  Node* inner = Panel(panel, "Inner", FullStretch());
  inner->AddComponent<Image>()->Color = glm::vec4(0.0f);  // invisible, still takes touches
  // The deepest child lies on top of its parents, so it is the node the raycast reports.
  ImageNode(inner, "Deep", Centred({0, 0}, {300, 300}));

  Tap({540, 960});
  EXPECT_EQ(clicks, 0) << "the panel covers the button";
  EXPECT_EQ(ui.Raycast({540, 960}).HitNode->Name(), "Deep");

  group->BlocksRaycasts = false;  // nested two levels down, the rule still holds
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);

  // Its BlocksRaycasts is still false but no longer counts, so the panel covers the button again
  // and the count stays at 1.
  group->SetEnabled(false);  // a disabled group has no say
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, NotInteractableStopsTheControlButStillBlocks) {
  // Both buttons have the same rectangle, so a tap that fell through the top one would show up in
  // belowClicks.
  Button* below = ButtonNode(canvasNode, "Below", Centred({0, 0}, {200, 200}));
  Button* top = ButtonNode(canvasNode, "Top", Centred({0, 0}, {200, 200}));
  int& belowClicks = CountClicks(below);
  int& topClicks = CountClicks(top);

  top->Interactable = false;
  Tap({540, 960});
  EXPECT_EQ(topClicks, 0);
  EXPECT_EQ(belowClicks, 0) << "a disabled button is not clicked through";
  EXPECT_EQ(top->CurrentState(), SelectionState::Disabled);
  EXPECT_EQ(top->GetNode()->GetComponent<Image>()->Tint, top->Colors.DisabledColor);

  top->Interactable = true;
  auto* group = Panel(canvasNode, "Group", FullStretch())->AddComponent<UIGroup>();
  top->GetNode()->SetParent(group->GetNode(), false);
  group->Interactable = false;
  Tap({540, 960});
  // The button's own flag is true here; a group above it is enough to make it not interactable.
  EXPECT_FALSE(top->IsInteractable());
  EXPECT_EQ(topClicks, 0);
  EXPECT_EQ(belowClicks, 0);

  group->Interactable = true;
  Tap({540, 960});
  EXPECT_EQ(topClicks, 1);
}

// Card handles every kind of event and Row only down and up, while Icon is the only graphic. A hit
// therefore starts at Icon and climbs, and each kind of event may stop at a different node.
TEST_F(PointerRouting, EventsBubbleToTheNearestParentThatHandlesThem) {
  Node* card = Panel(canvasNode, "Card", Centred({0, 0}, {400, 400}));
  auto* outer = card->AddComponent<PointerLog>();
  Node* row = Panel(card, "Row", FullStretch());
  auto* area = row->AddComponent<TouchArea>();
  ImageNode(row, "Icon", Centred({0, 0}, {100, 100}));

  Tap({540, 960});  // on the icon: down/up go to the row; the click has only the card to go to
  EXPECT_EQ(area->Downs, 1);
  EXPECT_EQ(area->Ups, 1);
  EXPECT_EQ(area->LastPress, glm::vec2(540, 960));
  // A click needs the node that took the press to be the click handler too. Here Row took the
  // press and Card would take the click, so neither gets one.
  EXPECT_EQ(outer->Log, "") << "the press belongs to the row, which is not the click handler";

  // With Row out of the way, Card takes both the press and the click, so all three events reach
  // it.
  area->SetEnabled(false);  // a disabled handler is skipped
  Tap({540, 960});
  EXPECT_EQ(outer->Log, "down up click");
  EXPECT_EQ(area->Downs, 1);

  Tap({540, 1300});  // outside every graphic
  EXPECT_EQ(outer->Log, "down up click");
}

TEST_F(PointerRouting, APointerThatTravelsTheDragThresholdDoesNotClick) {
  Button* b = ButtonNode(canvasNode, "B", Centred({0, 0}, {400, 400}));
  int& clicks = CountClicks(b);
  ASSERT_FLOAT_EQ(ui.DragThreshold, 10.0f);
  struct Case {
    float Travel;
    bool Clicks;
  };
  // The limit is inclusive: 9.9 px still clicks and exactly 10 px does not.
  const Case cases[] = {{0, true}, {6, true}, {9.9f, true}, {10, false}, {25, false}};
  for (const auto& c : cases) {
    const int before = clicks;
    ui.PointerDown(3, {540, 960});
    // The factors 0.6 and 0.8 form a 3-4-5 triangle, so the straight distance equals Travel: 10
    // moves by (6, 8). A check of x or y alone would miss that case.
    ui.PointerMove(3, {540 + c.Travel * 0.6f, 960 + c.Travel * 0.8f});
    ui.PointerUp(3, {540, 960});  // back where it started: travelling once is enough
    Frame();
    EXPECT_EQ(clicks - before, c.Clicks ? 1 : 0) << "travel " << c.Travel;
  }
}

TEST_F(PointerRouting, DragsBeginAtTheThresholdAndTakeThePointerFromThePress) {
  // The list handles drags and the button inside it handles clicks, so one finger has two possible
  // owners.
  Node* list = Panel(canvasNode, "List", Centred({0, 0}, {600, 600}));
  auto* drag = list->AddComponent<PointerLog>();
  list->AddComponent<Image>();
  Button* item = ButtonNode(list, "Item", Centred({0, 0}, {200, 100}));
  int& clicks = CountClicks(item);

  ui.PointerDown(0, {540, 960});
  // 5 px from the press, under the threshold of 10, so the button keeps the pointer.
  ui.PointerMove(0, {545, 960});
  Frame();
  EXPECT_TRUE(item->IsPressed());
  EXPECT_EQ(drag->Log, "") << "below the threshold nothing drags yet";
  // Now 20 px from the press. The move that crosses the threshold raises both the begin and the
  // first drag.
  ui.PointerMove(0, {560, 960});
  Frame();
  EXPECT_EQ(drag->Log, "begin drag");
  EXPECT_FALSE(item->IsPressed()) << "the drag released the button";
  EXPECT_EQ(ui.GetPointer(0)->Dragging, true);
  ui.PointerMove(0, {560, 960});  // no movement, no drag event
  ui.PointerMove(0, {600, 990});
  ui.PointerUp(0, {600, 990});
  Frame();
  EXPECT_EQ(drag->Log, "begin drag drag end");
  // The release at (600, 990) is still inside the button, which covers x 440..640 and y 910..1010.
  // Only the drag prevents the click.
  EXPECT_EQ(clicks, 0);
  // The pointer's record is gone once it is lifted, so GetPointer must be checked for null after a
  // release.
  EXPECT_EQ(ui.GetPointer(0), nullptr);
}

TEST_F(PointerRouting, AReleaseAwayFromThePressGivesPointerUpButNoClick) {
  Node* n = Panel(canvasNode, "N", Centred({0, 0}, {100, 100}));
  n->AddComponent<Image>();
  auto* log = n->AddComponent<PointerLog>();
  ui.DragThreshold = 1000.0f;  // rule out the drag threshold: only the release point matters
  ui.PointerDown(0, {540, 960});
  // Well above the node, which ends at y 1010. The component that took the press still hears the
  // up, so it can end its pressed state.
  ui.PointerUp(0, {540, 1200});
  Frame();
  EXPECT_EQ(log->Log, "down up");
}

TEST_F(PointerRouting, PointersAreIndependentAndAPressShowsThePressedTint) {
  // The buttons are centred at x 240 and 840, one under each finger.
  Button* left = ButtonNode(canvasNode, "Left", Centred({-300, 0}, {200, 200}));
  Button* right = ButtonNode(canvasNode, "Right", Centred({300, 0}, {200, 200}));
  int& leftClicks = CountClicks(left);
  int& rightClicks = CountClicks(right);
  ui.PointerDown(1, {240, 960});
  ui.PointerDown(2, {840, 960});
  Frame();
  EXPECT_EQ(left->GetNode()->GetComponent<Image>()->Tint, left->Colors.PressedColor);
  ui.PointerUp(2, {840, 960});
  Frame();
  EXPECT_EQ(rightClicks, 1);
  EXPECT_EQ(leftClicks, 0);
  // Lifting pointer 2 must not release what pointer 1 holds.
  EXPECT_TRUE(left->IsPressed());
  ui.PointerCancel(1);  // lost, not released: no click
  Frame();
  EXPECT_EQ(leftClicks, 0);
  // A cancel also has to end the pressed look, or the button would stay tinted with no finger on
  // it.
  EXPECT_EQ(left->GetNode()->GetComponent<Image>()->Tint, left->Colors.NormalColor);
}

TEST_F(PointerRouting, ThePressedTintFadesOverUnscaledTime) {
  Button* b = ButtonNode(canvasNode, "B", Centred({0, 0}, {200, 200}));
  // Long enough that one frame cannot finish the fade, which the two checks after the first frame
  // depend on.
  b->Colors.FadeDuration = 0.1f;
  scene.GetTime().TimeScale = 0.0f;  // paused by an advertisement: buttons still respond
  ui.PointerDown(0, {540, 960});
  Frame();
  Image* img = b->GetNode()->GetComponent<Image>();
  const float pressed = b->Colors.PressedColor.x;
  // Strictly between the two colours: the fade has started although scaled time stands still.
  EXPECT_GT(img->Tint.x, pressed);
  EXPECT_LT(img->Tint.x, 1.0f);
  // Ten more frames outlast the fade, so the tint ends at exactly the pressed colour.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FLOAT_EQ(img->Tint.x, pressed);
}

TEST_F(PointerRouting, ANodeDestroyedDuringAPressIsForgotten) {
  Button* b = ButtonNode(canvasNode, "B", Centred({0, 0}, {200, 200}));
  // This counter is read after the button is destroyed, so it must not live inside the button.
  int& clicks = CountClicks(b);
  ui.PointerDown(0, {540, 960});
  Frame();
  scene.Destroy(b->GetNode());
  Frame();  // destroyed at the end of this frame
  // The pointer is still down and keeps its record; only its link to the destroyed node is
  // cleared. Left in place, that link would dangle when the up arrives.
  EXPECT_EQ(ui.GetPointer(0)->PointerPress, nullptr);
  ui.PointerUp(0, {540, 960});
  Frame();
  EXPECT_EQ(clicks, 0);
}
