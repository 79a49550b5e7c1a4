#pragma once
// Routes pointer input to the UI and lets tests and the autopilot drive it.
//
// Input: the backend (or a test) reports PointerDown / PointerMove / PointerUp
// with a pointer id and a screen position (pixels, bottom-left origin, y up);
// the events queue and are routed at the start of the next frame (the Input
// phase), in the order they came. Routing:
//  - the hit is the topmost graphic that takes touches (RaycastTarget, active,
//    enabled, not under a group with BlocksRaycasts off) over all canvases:
//    higher sort order first, then later siblings before earlier ones, children
//    before their parent;
//  - pointer-down goes to the nearest node, from the hit upwards, with an
//    IPointerDownHandler; that node (or, without one, the nearest click handler)
//    is the press. Pointer-up goes to the press when the pointer is released.
//    A click goes to the press when the release is over the same click handler
//    and the pointer never travelled DragThreshold pixels from where it went down;
//  - the drag handler is the nearest IDragHandler from the hit upwards; it gets
//    begin drag once the pointer travels DragThreshold (at once when a potential
//    drag handler cleared UseDragThreshold), then drag on every move, then end
//    drag on release. If the press is another node it gets its pointer-up then.
// Only components that are active and enabled get events; every component of
// the receiving node that implements the interface gets it.
//
// Routing an unchanging tree allocates nothing. Nodes a pointer refers to are
// forgotten at the end of the frame in which they are destroyed.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIClickResult.h"
#include "platform/ui/UIDrawItem.h"
#include "platform/ui/UIGroup.h"
#include "platform/ui/UIKey.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIRaycastHit.h"

namespace engine {

class Canvas;
class TextField;

class UIEventSystem : public SceneSystem {
 public:
  static constexpr int MAX_POINTERS = 10;
  static constexpr int SIMULATED_POINTER_ID = -1;
  static constexpr float DEFAULT_DRAG_THRESHOLD = 10.0f;

  explicit UIEventSystem(Scene& scene);

  float DragThreshold = DEFAULT_DRAG_THRESHOLD;  // screen pixels

  // --- input (queued) ---
  void PointerDown(int id, glm::vec2 screen);
  void PointerMove(int id, glm::vec2 screen);
  void PointerUp(int id, glm::vec2 screen);
  // The pointer was lost (focus change, system gesture): released without a click.
  void PointerCancel(int id);
  // Routes the queued events now (the Input phase does this every frame).
  void ProcessInput();
  void OnPhase(FramePhase phase) override;

  // --- screen and canvases ---
  void SetScreenSize(glm::vec2 pixels);
  glm::vec2 ScreenSize() const { return mScreenSize; }
  // Active canvases in drawing order (lowest sort order first).
  const std::vector<Canvas*>& Canvases() const;
  UIRaycastHit Raycast(glm::vec2 screen) const;
  bool IsPointerOverUI(glm::vec2 screen) const { return static_cast<bool>(Raycast(screen)); }
  // A pointer that is down, or null.
  const PointerEventData* GetPointer(int id) const;
  // Fills `out` (cleared first) with what to draw this frame, in order. Items
  // with nothing visible (alpha 0, inactive, disabled, zero scale) are left out.
  void CollectDrawList(std::vector<UIDrawItem>& out) const;

  // --- keyboard, for the focused text field ---
  TextField* FocusedField() const { return mFocused; }
  bool TypeText(std::string_view utf8);
  void PressKey(UIKey key);

  // --- driving the UI by path ---
  // A path relative to a canvas root ("MainMenu/ButtonPlay"; the topmost canvas
  // first, inactive ones included), a path starting with the canvas node's name,
  // or a full scene path.
  Node* Find(std::string_view path) const;
  // Active, under an enabled canvas, group alpha above 0 and not scaled to nothing.
  bool IsVisible(std::string_view path) const;
  // The text of the label on the node or, failing that, the first label below it
  // (as set, markup included); empty when there is none.
  std::string GetText(std::string_view path) const;
  // Presses the element like a finger would, at the centre of its rect, through
  // the pointer route (at once, not queued), after checking that it can be: a
  // hidden, blocked, disabled or covered element is not clicked and the result
  // says why.
  UIClickResult Click(std::string_view path);
  UIClickResult Click(Node* node);
  // A press at `from`, `steps` moves to `to` and a release there, routed at once.
  // False when called from inside another simulated press.
  bool SimulateDrag(glm::vec2 from, glm::vec2 to, int steps);

  // --- called by the UI components ---
  void RegisterCanvas(Canvas* canvas);
  void UnregisterCanvas(Canvas* canvas);
  void SetFocusedField(TextField* field);
  void ClearFocusedField(TextField* field);

 private:
  enum class InputKind { Down, Move, Up, Cancel };
  struct QueuedInput {
    InputKind Kind;
    int Id;
    glm::vec2 Position;
  };
  struct PointerSlot {
    bool Active = false;
    PointerEventData Data;
  };

  PointerSlot* FindSlot(int id);
  PointerSlot* FreeSlot(int id);
  void Route(const QueuedInput& in);
  void HandleDown(PointerSlot& slot, int id, glm::vec2 screen);
  void HandleMove(PointerSlot& slot, glm::vec2 screen);
  void HandleUp(PointerSlot& slot, glm::vec2 screen, bool cancelled);
  void ForgetDestroyedNodes();
  void SortCanvases() const;

  bool RaycastTree(const Node& node, const UILayout* rootLayout, const UILayout& parent, UIGroup::State groups,
                   glm::vec2 canvasPoint, UIRaycastHit& hit) const;
  void DrawTree(const Node& node, const UILayout* rootLayout, const UILayout& parent, UIGroup::State groups,
                const Canvas& canvas, std::vector<UIDrawItem>& out) const;

  Scene& mScene;
  glm::vec2 mScreenSize;
  std::vector<QueuedInput> mQueue;
  std::array<PointerSlot, MAX_POINTERS + 1> mPointers;  // the last one is the simulated pointer
  std::vector<Canvas*> mCanvases;                       // registration order
  mutable std::vector<Canvas*> mSorted;                 // drawing order
  // Every canvas of the scene, inactive ones too, for Find. Scanning the scene
  // for them is costly, so the list is kept until a node is created or
  // destroyed or a canvas comes or goes.
  mutable std::vector<Canvas*> mFindScratch;
  mutable std::size_t mFindNodeCount = 0;
  mutable bool mFindValid = false;
  TextField* mFocused = nullptr;
};

}  // namespace engine
