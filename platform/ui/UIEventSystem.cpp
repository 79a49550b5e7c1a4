/*
 * Routes pointer and keyboard input to UI components, and walks the same canvas trees to build the
 * draw list. Pointer calls only queue input; the Input phase routes it through Route to a
 * per-pointer slot, where HandleDown picks the press and drag targets that HandleMove and HandleUp
 * then serve. Raycast searches in the reverse of the order in which DrawTree emits, so the topmost
 * graphic takes the touch. Click and SimulateDrag skip the queue and run the same handlers at once
 * on the last slot. The slots, the focused field and the canvas lists hold raw pointers, which
 * must be dropped when their targets go.
 */
#include "platform/ui/UIEventSystem.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <typeinfo>

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IInitializePotentialDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextGraphic.h"

namespace engine {

namespace {

// Looks only at the node's own components; FindHandler adds the climb through the parents.
template <typename I>
bool HasHandler(const Node& n) {
  for (const auto& c : n.Components())
    if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
  return false;
}

// The nearest node, from `from` upwards, with an active handler of I.
template <typename I>
Node* FindHandler(Node* from) {
  for (Node* n = from; n; n = n->Parent())
    if (HasHandler<I>(*n)) return n;
  return nullptr;
}

// Calls `f` on every active handler of I on `n`; false when there was none.
template <typename I, typename F>
bool Execute(Node* n, F&& f) {
  // A null node simply means no handler, so callers can pass on the result of FindHandler, or a
  // target that ForgetDestroyedNodes has cleared, without a test.
  if (!n) return false;
  bool any = false;
  // By index and re-checked: a handler may add components or switch the node off.
  for (std::size_t i = 0; i < n->Components().size(); ++i) {
    Component* c = n->Components()[i].get();
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<I*>(c)) {
      f(*h);
      any = true;
    }
  }
  return any;
}

// True when the node or one of its parents waits for destruction.
bool GoingAway(const Node* n) {
  for (; n; n = n->Parent())
    if (n->IsDestroyed()) return true;
  return false;
}

// Left squared so that HandleMove can compare it with the squared threshold and needs no square
// root.
float DistanceSquared(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

std::string Quoted(const Node* n) { return "'" + n->Path() + "'"; }

}  // namespace

UIEventSystem::UIEventSystem(Scene& scene)
    : mScene(scene), mScreenSize(Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT) {
  // Until SetScreenSize is called, the screen is taken to have the canvas reference size.
  mQueue.reserve(256);
  mCanvases.reserve(16);
  mSorted.reserve(16);
  mFindScratch.reserve(16);
}

// --- input ---------------------------------------------------------------

void UIEventSystem::PointerDown(int id, glm::vec2 screen) { mQueue.push_back({InputKind::Down, id, screen}); }
void UIEventSystem::PointerMove(int id, glm::vec2 screen) { mQueue.push_back({InputKind::Move, id, screen}); }
void UIEventSystem::PointerUp(int id, glm::vec2 screen) { mQueue.push_back({InputKind::Up, id, screen}); }
// A cancel carries no position of its own; Route uses the last one stored in the slot.
void UIEventSystem::PointerCancel(int id) { mQueue.push_back({InputKind::Cancel, id, glm::vec2(0.0f)}); }

void UIEventSystem::OnPhase(FramePhase phase) {
  if (phase == FramePhase::Input) ProcessInput();
  if (phase == FramePhase::EndOfFrame) ForgetDestroyedNodes();
}

void UIEventSystem::ProcessInput() {
  // Handlers may queue more input; it is routed in the same pass.
  for (std::size_t i = 0; i < mQueue.size(); ++i) {
    // This must be a copy: a handler that queues input can make the vector reallocate, which would
    // leave a reference into it dangling during Route.
    const QueuedInput in = mQueue[i];
    Route(in);
  }
  mQueue.clear();
}

UIEventSystem::PointerSlot* UIEventSystem::FindSlot(int id) {
  for (auto& s : mPointers)
    if (s.Active && s.Data.PointerId == id) return &s;
  return nullptr;
}

UIEventSystem::PointerSlot* UIEventSystem::FreeSlot(int id) {
  // The simulated pointer may use only the last slot, the same one Click and SimulateDrag check
  // before they start. Other ids take the first free slot among the first MAX_POINTERS.
  if (id == SIMULATED_POINTER_ID) return mPointers.back().Active ? nullptr : &mPointers.back();
  for (int i = 0; i < MAX_POINTERS; ++i)
    if (!mPointers[i].Active) return &mPointers[i];
  return nullptr;
}

void UIEventSystem::Route(const QueuedInput& in) {
  PointerSlot* slot = FindSlot(in.Id);
  switch (in.Kind) {
    case InputKind::Down:
      // A down without the up before it: the old press ends without a click.
      if (slot) HandleUp(*slot, slot->Data.Position, true);
      // HandleUp has just released the old slot, so the same id can take a slot again.
      slot = FreeSlot(in.Id);
      if (!slot) {
        spdlog::warn("UIEventSystem : pointer {} ignored, {} pointers are already down", in.Id, MAX_POINTERS);
        return;
      }
      HandleDown(*slot, in.Id, in.Position);
      break;
    case InputKind::Move:
      // An id without a slot is not pressed, so its moves are dropped and no handler hears of
      // them.
      if (slot) HandleMove(*slot, in.Position);
      break;
    case InputKind::Up:
      if (slot) HandleUp(*slot, in.Position, false);
      break;
    case InputKind::Cancel:
      if (slot) HandleUp(*slot, slot->Data.Position, true);
      break;
  }
}

void UIEventSystem::HandleDown(PointerSlot& slot, int id, glm::vec2 screen) {
  slot.Active = true;
  PointerEventData& d = slot.Data;
  // Starting from fresh data keeps the targets and flags of an earlier press out of this one.
  d = PointerEventData{};
  d.PointerId = id;
  d.Position = screen;
  d.PressPosition = screen;
  d.PressTime = mScene.GetTime().UnscaledTime;
  d.EligibleForClick = true;

  const UIRaycastHit hit = Raycast(screen);
  d.PointerCurrentRaycast = hit.HitNode;
  d.RawPointerPress = hit.HitNode;

  // A press anywhere but on the field being edited ends the edit first.
  if (mFocused && (!hit.HitNode || !hit.HitNode->IsChildOf(mFocused->GetNode()))) mFocused->Unfocus();

  // The press goes to the nearest node that handles pointer-down, found by climbing from the hit;
  // touching a label inside a button thus presses the button. Only if there is none does the
  // nearest click handler become the press target.
  Node* press = FindHandler<IPointerDownHandler>(hit.HitNode);
  Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  if (!press) press = FindHandler<IPointerClickHandler>(hit.HitNode);
  d.PointerPress = press;
  // The drag target is looked up on its own, so it can be a different node from the press target,
  // such as a draggable list around a button.
  d.PointerDrag = FindHandler<IDragHandler>(hit.HitNode);
  // The handler gets the event data as non-const and can clear UseDragThreshold, which HandleMove
  // reads to decide when the drag starts.
  Execute<IInitializePotentialDragHandler>(d.PointerDrag,
                                           [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void UIEventSystem::HandleMove(PointerSlot& slot, glm::vec2 screen) {
  PointerEventData& d = slot.Data;
  d.Delta = screen - d.Position;
  // Without movement nothing is sent. HandleUp relies on this when the release is at the last
  // known position.
  if (d.Delta == glm::vec2(0.0f)) return;
  d.Position = screen;
  d.PointerCurrentRaycast = Raycast(screen).HitNode;

  // The distance is taken from the press position, not from the last move, so many small moves add
  // up. With a threshold of 10, an offset of (6, 8) gives 100 >= 100 and counts as travelled.
  const bool travelled = DistanceSquared(screen, d.PressPosition) >= DragThreshold * DragThreshold;
  // Nothing sets this back during the press, so returning to the starting point does not bring the
  // click back.
  if (travelled) d.EligibleForClick = false;
  // A handler that switched the threshold off starts dragging on the first real movement, while
  // the press can still become a click until the pointer has travelled.
  if (d.PointerDrag && !d.Dragging && (travelled || !d.UseDragThreshold)) {
    Execute<IBeginDragHandler>(d.PointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.Dragging = true;
    // The drag takes the pointer over: a press elsewhere is released.
    if (d.PointerPress && d.PointerPress != d.PointerDrag) {
      Execute<IPointerUpHandler>(d.PointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.EligibleForClick = false;
      // With the target cleared, HandleUp does not send a second pointer-up to it.
      d.PointerPress = nullptr;
    }
  }
  // The move that begins the drag is delivered here too, so OnBeginDrag is followed at once by
  // OnDrag with the same data.
  if (d.Dragging) Execute<IDragHandler>(d.PointerDrag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void UIEventSystem::HandleUp(PointerSlot& slot, glm::vec2 screen, bool cancelled) {
  PointerEventData& d = slot.Data;
  // The last stretch is handled as a move first, so a drag receives the final position and a far
  // release loses its click before the test below.
  if (!cancelled) HandleMove(slot, screen);
  d.Delta = glm::vec2(0.0f);
  Node* over = cancelled ? nullptr : Raycast(screen).HitNode;
  d.PointerCurrentRaycast = over;

  Node* press = d.PointerPress;
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // A click needs the release to lead to the same node as the press: sliding off a button and
  // letting go elsewhere only sends pointer-up.
  if (!cancelled && press && d.EligibleForClick && FindHandler<IPointerClickHandler>(over) == press)
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  if (d.Dragging) Execute<IEndDragHandler>(d.PointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  // The slot stays active while the handlers run, so GetPointer still finds the pointer and a
  // nested Click reports busy.
  slot.Active = false;
  d = PointerEventData{};
}

// Clears the targets that are about to be destroyed but leaves the press active, so its later
// moves and release are still tracked and just reach no handler there.
void UIEventSystem::ForgetDestroyedNodes() {
  for (auto& s : mPointers) {
    if (!s.Active) continue;
    PointerEventData& d = s.Data;
    for (Node** n : {&d.PointerCurrentRaycast, &d.RawPointerPress, &d.PointerPress, &d.PointerDrag})
      if (*n && GoingAway(*n)) *n = nullptr;
  }
}

const PointerEventData* UIEventSystem::GetPointer(int id) const {
  for (const auto& s : mPointers)
    if (s.Active && s.Data.PointerId == id) return &s.Data;
  return nullptr;
}

// --- canvases -------------------------------------------------------------

void UIEventSystem::SetScreenSize(glm::vec2 pixels) {
  mScreenSize = pixels;
  for (Canvas* c : mCanvases) c->SetScreenSize(pixels);
}

void UIEventSystem::RegisterCanvas(Canvas* canvas) {
  if (std::find(mCanvases.begin(), mCanvases.end(), canvas) != mCanvases.end()) return;
  // A canvas that registers after SetScreenSize was called still gets the current size.
  canvas->SetScreenSize(mScreenSize);
  mCanvases.push_back(canvas);
  // The list kept by Find holds raw canvas pointers, so it has to be rebuilt after a canvas comes
  // or goes.
  mFindValid = false;
}

void UIEventSystem::UnregisterCanvas(Canvas* canvas) {
  std::erase(mCanvases, canvas);
  // The sorted copy is otherwise refreshed only by the next sort and would keep the removed
  // pointer until then.
  std::erase(mSorted, canvas);
  mFindValid = false;
}

static bool DrawsBelow(const Canvas* a, const Canvas* b) {
  // Equal sort orders fall back to the serial, so the canvas with the higher serial is on top.
  return a->SortOrder != b->SortOrder ? a->SortOrder < b->SortOrder : a->Serial() < b->Serial();
}

void UIEventSystem::SortCanvases() const {
  // Insertion sort: a handful of canvases, no allocation, stable.
  mSorted.assign(mCanvases.begin(), mCanvases.end());
  for (std::size_t i = 1; i < mSorted.size(); ++i)
    for (std::size_t j = i; j > 0 && DrawsBelow(mSorted[j], mSorted[j - 1]); --j) std::swap(mSorted[j], mSorted[j - 1]);
}

const std::vector<Canvas*>& UIEventSystem::Canvases() const {
  // The result is the shared sorted list, which the next raycast, draw collection or call of this
  // method rewrites.
  SortCanvases();
  return mSorted;
}

// --- raycast ----------------------------------------------------------------

bool UIEventSystem::RaycastTree(const Node& node, const UILayout* rootLayout, const UILayout& parent,
                                UIGroup::State groups, glm::vec2 canvasPoint, UIRaycastHit& hit) const {
  // Searches depth first, children from last to first and then the node's own graphics, so the
  // first hit is the topmost one. The group state is passed by value, so what one branch applies
  // does not reach its siblings.
  if (!node.ActiveInHierarchy()) return false;
  const RectTransform* rect = nullptr;
  bool hasGraphic = false;
  for (const auto& c : node.Components()) {
    Component* comp = c.get();
    // A canvas inside a canvas is searched on its own, in its sort order.
    if (!rootLayout && dynamic_cast<Canvas*>(comp)) return false;
    if (auto* r = dynamic_cast<RectTransform*>(comp)) rect = r;
    if (auto* g = dynamic_cast<UIGroup*>(comp); g && g->Enabled()) g->Apply(groups);
    if (dynamic_cast<Graphic*>(comp)) hasGraphic = true;
  }
  // This cuts off the whole subtree, so the touch goes on to whatever lies behind it.
  if (!groups.BlocksRaycasts) return false;
  const UILayout layout = rootLayout ? *rootLayout : RectTransform::ResolveChild(parent, node, rect);
  if (layout.Degenerate()) return false;

  // The index is unsigned, so it is tested before being lowered; a node without children skips the
  // loop.
  for (std::size_t i = node.ChildCount(); i-- > 0;)
    if (RaycastTree(*node.GetChild(i), nullptr, layout, groups, canvasPoint, hit)) return true;

  if (!hasGraphic) return false;
  glm::vec2 local;
  if (!layout.CanvasToLocal(canvasPoint, local)) return false;
  const auto& comps = node.Components();
  for (std::size_t i = comps.size(); i-- > 0;) {
    auto* g = dynamic_cast<Graphic*>(comps[i].get());
    // A graphic that is disabled, is no raycast target or fails its hit test is passed over, and
    // the search goes on below it.
    if (g && g->Enabled() && g->RaycastTarget && g->HitTest(local, layout.Rect)) {
      hit.HitNode = const_cast<Node*>(&node);
      hit.HitGraphic = g;
      return true;
    }
  }
  return false;
}

UIRaycastHit UIEventSystem::Raycast(glm::vec2 screen) const {
  SortCanvases();
  UIRaycastHit hit;
  for (std::size_t i = mSorted.size(); i-- > 0;) {
    Canvas* canvas = mSorted[i];
    const Node* root = canvas->GetNode();
    if (!root || !root->ActiveInHierarchy()) continue;
    const UILayout rootLayout = canvas->RootLayout();
    // The walk starts at the canvas's own node, so the effect of groups above it has to be
    // collected beforehand.
    const UIGroup::State above = UIGroup::Effective(root->Parent());
    if (RaycastTree(*root, &rootLayout, rootLayout, above, canvas->ScreenToCanvas(screen), hit)) {
      hit.HitCanvas = canvas;
      return hit;
    }
  }
  return hit;
}

// --- drawing ------------------------------------------------------------------

void UIEventSystem::DrawTree(const Node& node, const UILayout* rootLayout, const UILayout& parent,
                             UIGroup::State groups, const Canvas& canvas, std::vector<UIDrawItem>& out) const {
  // Makes the same walk as RaycastTree but forwards, the node's graphics before its children. A
  // change to the order or to the skipping of nested canvases must be made in both, or touches
  // stop matching the picture.
  if (!node.ActiveInHierarchy()) return;
  const RectTransform* rect = nullptr;
  bool hasGraphic = false;
  for (const auto& c : node.Components()) {
    Component* comp = c.get();
    if (!rootLayout && dynamic_cast<Canvas*>(comp)) return;
    if (auto* r = dynamic_cast<RectTransform*>(comp)) rect = r;
    if (auto* g = dynamic_cast<UIGroup*>(comp); g && g->Enabled()) g->Apply(groups);
    if (dynamic_cast<Graphic*>(comp)) hasGraphic = true;
  }
  // Alpha multiplies down the tree: nothing below an invisible group shows.
  if (!(groups.Alpha > 0.0f)) return;
  const UILayout layout = rootLayout ? *rootLayout : RectTransform::ResolveChild(parent, node, rect);
  if (layout.Degenerate()) return;

  if (hasGraphic) {
    const float scale = canvas.ScaleFactor();
    glm::mat3 toScreen(1.0f);
    toScreen[0][0] = toScreen[1][1] = scale;
    // Local units are first mapped to the canvas and then scaled to pixels: at a scale of 2,
    // canvas point (10, 5) lands on (20, 10).
    toScreen = toScreen * layout.ToCanvas;
    for (const auto& c : node.Components()) {
      auto* g = dynamic_cast<const Graphic*>(c.get());
      if (!g || !g->Enabled()) continue;
      UIDrawItem item;
      item.Color = g->TintedColor();
      item.Color.w *= groups.Alpha;
      // Only this graphic is left out; the children are still visited, because a graphic's own
      // alpha does not pass down as a group's does.
      if (!(item.Color.w > 0.0f)) continue;
      item.Source = g;
      item.AsImage = dynamic_cast<const Image*>(g);
      item.AsText = dynamic_cast<const TextGraphic*>(g);
      item.OnCanvas = &canvas;
      item.SortOrder = canvas.SortOrder;
      item.LocalToScreen = toScreen;
      item.LocalRect = layout.Rect;
      UIRect b = layout.CanvasBounds();
      item.ScreenBounds = {b.Min * scale, b.Max * scale};
      item.GroupAlpha = groups.Alpha;
      item.ScaleFactor = scale;
      out.push_back(item);
    }
  }
  for (std::size_t i = 0; i < node.ChildCount(); ++i) DrawTree(*node.GetChild(i), nullptr, layout, groups, canvas, out);
}

void UIEventSystem::CollectDrawList(std::vector<UIDrawItem>& out) const {
  out.clear();
  SortCanvases();
  for (const Canvas* canvas : mSorted) {
    const Node* root = canvas->GetNode();
    if (!root || !root->ActiveInHierarchy()) continue;
    const UILayout rootLayout = canvas->RootLayout();
    DrawTree(*root, &rootLayout, rootLayout, UIGroup::Effective(root->Parent()), *canvas, out);
  }
}

// --- keyboard ---------------------------------------------------------------

void UIEventSystem::SetFocusedField(TextField* field) {
  if (mFocused == field) return;
  TextField* previous = mFocused;
  // The new field is stored before the old one is unfocused. The old field's ClearFocusedField
  // then no longer matches and leaves the new focus in place.
  mFocused = field;
  if (previous) previous->Unfocus();
}

void UIEventSystem::ClearFocusedField(TextField* field) {
  // A field that lost the focus to another one must not clear its successor.
  if (mFocused == field) mFocused = nullptr;
}

bool UIEventSystem::TypeText(std::string_view utf8) { return mFocused && mFocused->TypeText(utf8); }

void UIEventSystem::PressKey(UIKey key) {
  if (mFocused) mFocused->PressKey(key);
}

// --- driving by path ----------------------------------------------------------

Node* UIEventSystem::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // A path that is empty or made only of slashes names nothing.
  if (path.empty()) return nullptr;
  // Every canvas, inactive ones too, so a hidden element reports "inactive"
  // rather than "not found".
  if (!mFindValid || mFindNodeCount != mScene.NodeCount()) {
    // Walking all components is costly, so the list is reused until a canvas registers or
    // unregisters or the scene's node count changes.
    mFindScratch.clear();
    // A type check (the class is final), not a cast: this visits every component of the scene.
    mScene.ForEachComponent([&](Component& c) {
      if (typeid(c) == typeid(Canvas)) mFindScratch.push_back(static_cast<Canvas*>(&c));
    });
    mFindNodeCount = mScene.NodeCount();
    mFindValid = true;
  }
  // SortOrder can change without touching the cached list, so sorting is done on each call. The
  // swapped arguments put the topmost canvas first, and its match wins.
  std::stable_sort(mFindScratch.begin(), mFindScratch.end(),
                   [](const Canvas* a, const Canvas* b) { return DrawsBelow(b, a); });
  for (const Canvas* canvas : mFindScratch) {
    Node* root = canvas->GetNode();
    if (Node* n = root->Find(path)) return n;
    const std::string& name = root->Name();
    if (path == name) return root;
    // The path may start with the canvas's own name: for a canvas Menu, Menu/Play looks up Play
    // below it. The slash test keeps Menus/Play from matching.
    if (path.size() > name.size() && path.substr(0, name.size()) == name && path[name.size()] == '/')
      if (Node* n = root->Find(path.substr(name.size() + 1))) return n;
  }
  return mScene.Find(path);
}

bool UIEventSystem::IsVisible(std::string_view path) const {
  const Node* n = Find(path);
  if (!n || !n->ActiveInHierarchy()) return false;
  const Canvas* canvas = n->GetComponentInParent<Canvas>();
  if (!canvas || !canvas->Enabled()) return false;
  if (!(UIGroup::Effective(n).Alpha > 0.0f)) return false;
  // Being covered by another element or lying off screen is not checked here; Click tests both.
  return !RectTransform::ResolveNode(*n).Degenerate();
}

std::string UIEventSystem::GetText(std::string_view path) const {
  const Node* n = Find(path);
  if (!n) return {};
  const TextGraphic* t = n->GetComponent<TextGraphic>();
  if (!t) t = n->GetComponentInChildren<TextGraphic>(true);
  // An unknown path, a node without a label and an empty label all give an empty string.
  return t ? t->GetText() : std::string();
}

UIClickResult UIEventSystem::Click(std::string_view path) {
  Node* n = Find(path);
  if (!n) return {UIClickStatus::NotFound, "not found: '" + std::string(path) + "'"};
  return Click(n);
}

UIClickResult UIEventSystem::Click(Node* node) {
  if (!node) return {UIClickStatus::NotFound, "not found: no node"};
  // A handler running inside a simulated press may call Click again; going on would overwrite the
  // slot that press is still using.
  if (mPointers.back().Active) return {UIClickStatus::Busy, "busy: a simulated press is in progress"};
  if (!node->ActiveInHierarchy()) {
    const Node* off = node;
    for (const Node* p = node; p; p = p->Parent())
      if (!p->ActiveSelf()) off = p;
    return {UIClickStatus::Inactive, "inactive: " + Quoted(off) + " is inactive"};
  }
  const Canvas* canvas = nullptr;
  const UILayout layout = RectTransform::ResolveNode(*node, &canvas);
  const Canvas* enclosing = node->GetComponentInParent<Canvas>();
  if (!enclosing) return {UIClickStatus::Hidden, "hidden: " + Quoted(node) + " is on no canvas"};
  if (!enclosing->Enabled())
    return {UIClickStatus::Hidden, "hidden: canvas " + Quoted(enclosing->GetNode()) + " is off"};
  for (const Node* p = node; p; p = p->Parent()) {
    for (const auto& c : p->Components()) {
      const auto* g = dynamic_cast<const UIGroup*>(c.get());
      if (!g || !g->Enabled()) continue;
      // The climb starts at the node itself, so the innermost group that stands in the way is
      // named.
      if (!g->BlocksRaycasts)
        return {UIClickStatus::Hidden, "hidden: the group on " + Quoted(p) + " lets touches through"};
      if (!g->Interactable)
        return {UIClickStatus::NotInteractable, "not interactable: the group on " + Quoted(p) + " is not interactable"};
    }
  }
  if (const auto* s = node->GetComponent<Selectable>()) {
    if (!s->Enabled()) return {UIClickStatus::NotInteractable, "not interactable: its control is disabled"};
    if (!s->IsInteractable()) return {UIClickStatus::NotInteractable, "not interactable: " + Quoted(node)};
  }
  if (layout.Degenerate() || !(layout.Rect.Width() > 0.0f) || !(layout.Rect.Height() > 0.0f))
    return {UIClickStatus::Hidden, "hidden: " + Quoted(node) + " has no size"};
  // The centre is converted to pixels because both the screen test and Raycast work in them.
  const glm::vec2 centre = layout.LocalToCanvas(layout.Rect.Center()) * RectTransform::ScreenScale(canvas);
  if (centre.x < 0.0f || centre.y < 0.0f || centre.x > mScreenSize.x || centre.y > mScreenSize.y)
    return {UIClickStatus::Hidden, "hidden: the centre of " + Quoted(node) + " is off screen"};

  const UIRaycastHit hit = Raycast(centre);
  if (!hit) return {UIClickStatus::NoTarget, "no target: nothing takes touches at the centre of " + Quoted(node)};
  // A hit on something inside the element, such as a button's label, still counts as hitting the
  // element.
  if (!hit.HitNode->IsChildOf(node)) return {UIClickStatus::Covered, "covered by " + Quoted(hit.HitNode)};
  // A control inside the element would take the press instead of it.
  Node* expected = nullptr;
  // Looks up which node would really receive the press. If a clickable row has a button at its
  // centre, the button is found and the row is reported as covered.
  if (HasHandler<IPointerClickHandler>(*node))
    expected = FindHandler<IPointerClickHandler>(hit.HitNode);
  else if (HasHandler<IPointerDownHandler>(*node))
    expected = FindHandler<IPointerDownHandler>(hit.HitNode);
  if (expected && expected != node) return {UIClickStatus::Covered, "covered by " + Quoted(expected)};

  PointerSlot& slot = mPointers.back();
  HandleDown(slot, SIMULATED_POINTER_ID, centre);
  // Releasing at the same point means no movement, so the press stays eligible for a click. All
  // handlers have run by the time Click returns.
  HandleUp(slot, centre, false);
  return {};
}

bool UIEventSystem::SimulateDrag(glm::vec2 from, glm::vec2 to, int steps) {
  PointerSlot& slot = mPointers.back();
  if (slot.Active) return false;
  // At least one step is made, which also keeps the division below from dividing by zero.
  steps = std::max(1, steps);
  HandleDown(slot, SIMULATED_POINTER_ID, from);
  for (int i = 1; i <= steps && slot.Active; ++i) {
    // With 4 steps t runs through 0.25, 0.5, 0.75 and 1, so the last move ends exactly at the
    // target and the release adds no further one.
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    HandleMove(slot, from + (to - from) * t);
  }
  if (slot.Active) HandleUp(slot, to, false);
  return true;
}

}  // namespace engine
