// Mouse and touch become the UI's pointer events. No display needed.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/desktop/PointerInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"

namespace {

// A high-DPI window: 540 x 960 points, 1080 x 1920 pixels, with one button
// whose middle is at point (270, 480).
class PointerInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Node* canvas = Scene.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    engine::Node* b = Scene.CreateNode("Button", canvas);
    b->AddComponent<engine::RectTransform>()->SetSize({300.0f, 200.0f});
    b->AddComponent<engine::Image>();
    auto* button = b->AddComponent<engine::Button>();
    // Members are destroyed in reverse order, so Sub goes before the Scene that owns the button it
    // subscribed to.
    Sub = button->OnClick.Subscribe([this] { ++Clicks; });
    Ui = &Scene.GetSystem<engine::UIEventSystem>();
    // The UI is sized in drawable pixels, not window points, because Send passes both sizes and
    // the pointer positions come out in drawable pixels.
    Ui->SetScreenSize(glm::vec2(DRAWABLE));
  }
  void Send(const SDL_Event& e) { Input.Handle(e, WINDOW, DRAWABLE, Ui); }
  // Motion and button events are separate members of SDL's event union, so the position has to be
  // written through the member that matches the type. The parameter which names the source device;
  // SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, so the middle is (0.5, 0.5)
  // here and (270, 480) for the mouse.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // The tests tick the scene once after sending their events and only then read Clicks.
  void Frame() { Scene.Tick(1.0f / 60.0f); }

  static constexpr glm::ivec2 WINDOW{540, 960};
  static constexpr glm::ivec2 DRAWABLE{1080, 1920};
  engine::Scene Scene;
  engine::UIEventSystem* Ui = nullptr;
  engine::PointerInput Input;
  engine::Subscription Sub;
  int Clicks = 0;
};

}  // namespace

TEST(PointerMapping, WindowPointsBecomeDrawablePixelsWithYUp) {
  // The middle of the point is what gets mapped: (0 + 0.5) * 2 = 1 on both axes, and y is then
  // flipped to 1920 - 1 = 1919.
  const glm::vec2 p = engine::PointerInput::WindowToScreen({0.0f, 0.0f}, {540, 960}, {1080, 1920});
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  EXPECT_FLOAT_EQ(p.y, 1919.0f);
  // At one pixel per point the last point gives x = 539.5 and y = 960 - 959.5 = 0.5.
  const glm::vec2 q = engine::PointerInput::WindowToScreen({539.0f, 959.0f}, {540, 960}, {540, 960});
  EXPECT_FLOAT_EQ(q.x, 539.5f);
  EXPECT_FLOAT_EQ(q.y, 0.5f);
  // A touch is already a fraction, so no half point is added: 0.25 * 1080 = 270 and (1 - 0.75) *
  // 1920 = 480.
  const glm::vec2 t = engine::PointerInput::TouchToScreen({0.25f, 0.75f}, {1080, 1920});
  EXPECT_FLOAT_EQ(t.x, 270.0f);
  EXPECT_FLOAT_EQ(t.y, 480.0f);
}

TEST_F(PointerInputTest, AMouseClickOnTheButtonClicksIt) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480));
  Send(Mouse(SDL_MOUSEBUTTONUP, 271, 481));
  Frame();
  EXPECT_EQ(Clicks, 1);
  // Off the button, nothing.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 20, 20));
  Send(Mouse(SDL_MOUSEBUTTONUP, 20, 20));
  Frame();
  EXPECT_EQ(Clicks, 1);
}

TEST_F(PointerInputTest, ADragPastTheThresholdIsNoClick) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480));
  // The pointer comes back to its starting place before the release, so having once passed the
  // threshold is what rules out the click, not where the button goes up.
  Send(Mouse(SDL_MOUSEMOTION, 270, 480 + 8));  // 16 drawable pixels
  Send(Mouse(SDL_MOUSEBUTTONUP, 270, 480));
  Frame();
  EXPECT_EQ(Clicks, 0);
  // Within the threshold it still clicks.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480));
  // Two points are 4 drawable pixels.
  Send(Mouse(SDL_MOUSEMOTION, 272, 480));
  Send(Mouse(SDL_MOUSEBUTTONUP, 272, 480));
  Frame();
  EXPECT_EQ(Clicks, 1);
}

TEST_F(PointerInputTest, AFingerTapsLikeAMouseAndItsEchoIsIgnored) {
  Send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
  // SDL's made-up mouse events for the same touch must not press a second time.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID));
  // Checked while the finger is still down, this shows that the echo was dropped at the press and
  // not merely evened out by its release.
  EXPECT_FALSE(Input.MouseDown());
  EXPECT_EQ(Input.FingersDown(), 1);
  Send(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
  Send(Mouse(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID));
  Frame();
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(Input.FingersDown(), 0);
}

TEST_F(PointerInputTest, LosingFocusReleasesEveryPointerWithoutAClick) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480));
  Send(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  // This frame lets the UI see both presses before they are cancelled.
  Frame();
  Input.CancelAll(Ui);
  Send(Mouse(SDL_MOUSEBUTTONUP, 270, 480));  // arrives after the cancel: ignored
  Frame();
  EXPECT_EQ(Clicks, 0);
  EXPECT_FALSE(Input.MouseDown());
  EXPECT_EQ(Input.FingersDown(), 0);
}
