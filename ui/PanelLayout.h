/*
 * Wraps node creation and component setup so that a layout can be written as nested calls. Rect,
 * Centered and Stretched create a node with its place; Box, Icon and Label put a graphic on an
 * existing node, so the two kinds are chained, the first inside the second. Panel, CoinCounter and
 * Toggle combine them into larger pieces. Graphics ignore touches unless asked, which keeps
 * decoration from covering the buttons.
 */
#pragma once
// The building blocks of the screen panels' layouts on the 1080x1920 reference
// canvas: anchored rects, rounded boxes, icons, labels, the panel root with its
// group, the coin counter and the icon toggles. Every panel's layout uses these
// so that the panels share one look.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "core/enums/Panels.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UIGroup.h"
#include "ui/CustomButton.h"
#include "ui/CustomToggle.h"

// Enough for the pointer table, but code that calls Panel<T> must include the full definition of
// T, or its pointer cannot be converted to UIPanel*.
class UIPanel;

namespace PanelStyle {

using vec4 = glm::vec4;

// Font Awesome 4 code points.
inline constexpr std::uint32_t ICON_MONEY = 0xF0D6;
inline constexpr std::uint32_t ICON_PLUS = 0xF067;
inline constexpr std::uint32_t ICON_COG = 0xF013;
inline constexpr std::uint32_t ICON_VOLUME = 0xF028;
inline constexpr std::uint32_t ICON_MOBILE = 0xF10B;
inline constexpr std::uint32_t ICON_MUSIC = 0xF001;
inline constexpr std::uint32_t ICON_BAN = 0xF05E;
inline constexpr std::uint32_t ICON_HAND = 0xF25A;
inline constexpr std::uint32_t ICON_ARROWS = 0xF07E;
inline constexpr std::uint32_t ICON_REFRESH = 0xF021;
inline constexpr std::uint32_t ICON_TROPHY = 0xF091;
inline constexpr std::uint32_t ICON_SHIRT = 0xF0E8;
// The same code point as ICON_BAN, so both names draw the same glyph.
inline constexpr std::uint32_t ICON_NO_ADS = 0xF05E;

inline const vec4 WHITE{1.0f};
// Alpha is 0 as well, which makes a box in this colour invisible; it serves as a touch area.
inline const vec4 CLEAR{0.0f};
inline const vec4 SHADE{0.05f, 0.07f, 0.12f, 0.55f};
// The full-screen layer of the level-end panels over the run and its HUD.
inline const vec4 PANEL_BACKDROP{0.03f, 0.04f, 0.08f, 0.86f};
inline const vec4 MONEY_GREEN{0.45f, 0.85f, 0.2f, 1.0f};
inline const vec4 GOLD{1.0f, 0.8f, 0.15f, 1.0f};
inline const vec4 OFF_RED{0.95f, 0.2f, 0.2f, 1.0f};

}  // namespace PanelStyle

// Holds only a reference to the scene, so it is cheap to create but must not outlive that scene.
struct PanelLayout {
  using Node = engine::Node;
  using vec2 = glm::vec2;
  using vec4 = glm::vec4;

  engine::Scene& Scene;

  // Both anchors are the same point, so size is the real size and not a difference to the
  // parent's. The coin counter, with anchor and pivot at the top right, position (-40, -60) and
  // size 360 by 110, covers 40 to 400 from the right edge and 60 to 170 from the top.
  Node* Rect(Node* parent, const std::string& name, vec2 anchor, vec2 pivot, vec2 pos, vec2 size) {
    Node* n = Scene.CreateNode(name, parent);
    auto* r = n->AddComponent<engine::RectTransform>();
    r->SetAnchors(anchor, anchor);
    r->Pivot = pivot;
    r->AnchoredPosition = pos;
    r->SizeDelta = size;
    return n;
  }
  // Here pos places the middle of the rect, so half the size must be counted in when keeping clear
  // of an edge.
  Node* Centered(Node* parent, const std::string& name, vec2 anchor, vec2 pos, vec2 size) {
    return Rect(parent, name, anchor, vec2(0.5f), pos, size);
  }
  Node* Stretched(Node* parent, const std::string& name) {
    Node* n = Scene.CreateNode(name, parent);
    n->AddComponent<engine::RectTransform>()->Stretch();
    return n;
  }
  engine::Image* Box(Node* n, vec4 colour, float radius, bool touches = false) {
    auto* image = n->AddComponent<engine::Image>();
    // A radius of 0 selects the plain box sprite, not a rounded one with no rounding.
    image->Sprite = radius > 0.0f ? engine::UISprite::Rounded(radius) : engine::UISprite::Box();
    image->Color = colour;
    image->RaycastTarget = touches;
    return image;
  }
  engine::Image* Icon(Node* n, std::uint32_t glyph, vec4 colour, bool touches = false) {
    auto* image = n->AddComponent<engine::Image>();
    image->Sprite = engine::UISprite::Icon(glyph);
    image->Color = colour;
    image->RaycastTarget = touches;
    return image;
  }
  engine::RichText* Label(Node* n, const std::string& text, float size, vec4 colour = PanelStyle::WHITE,
                          bool bold = true, engine::TextAlignment align = engine::TextAlignment::MiddleCenter) {
    auto* label = n->AddComponent<engine::RichText>();
    label->SetText(text);
    label->SetFontSize(size);
    label->Color = colour;
    label->Style = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    label->Alignment = align;
    // Text longer than its rect is not broken into lines, so the rect has to be wide enough for
    // the longest text.
    label->WordWrap = false;
    label->RaycastTarget = false;
    return label;
  }
  // A panel's root: covers the canvas, carries the group that shows and hides it.
  template <typename T>
  T* Panel(Node* canvas, Panels id, std::vector<UIPanel*>& table) {
    Node* n = Stretched(canvas, std::string(ToString(id)));
    n->AddComponent<engine::UIGroup>();
    T* panel = n->AddComponent<T>();
    // The index is not checked: the table must already be sized beyond id, and a second panel with
    // the same id would replace the first.
    table[static_cast<std::size_t>(id)] = panel;
    return panel;
  }
  // The coin balance box at the top right; returns the label.
  engine::RichText* CoinCounter(Node* parent, CustomButton** purchase) {
    Node* box = Rect(parent, "CoinCounter", {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -60.0f}, {360.0f, 110.0f});
    Box(box, PanelStyle::SHADE, 55.0f);
    Icon(Centered(box, "CoinIcon", {0.0f, 0.5f}, {60.0f, 0.0f}, {80.0f, 80.0f}), PanelStyle::ICON_MONEY,
         PanelStyle::MONEY_GREEN);
    engine::RichText* label =
        Label(Centered(box, "CoinCount", {0.5f, 0.5f}, {0.0f, 0.0f}, {170.0f, 90.0f}), "$0", 60.0f);
    // A null purchase leaves the button out and nothing is written back.
    if (purchase) {
      Node* buy = Centered(box, "ButtonPurchaseCoin", {1.0f, 0.5f}, {-55.0f, 0.0f}, {84.0f, 84.0f});
      Box(buy, PanelStyle::MONEY_GREEN, 42.0f, true);
      Icon(Centered(buy, "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {50.0f, 50.0f}), PanelStyle::ICON_PLUS, PanelStyle::WHITE);
      *purchase = buy->AddComponent<CustomButton>();
    }
    return label;
  }
  CustomToggle* Toggle(Node* bar, const std::string& name, float x, std::uint32_t glyph) {
    // The toggle's own icon takes the touches. The mark created below it does not, and it must
    // stay the first child image because that is how the toggle finds it.
    Node* n = Centered(bar, name, {0.0f, 0.5f}, {x, 0.0f}, {100.0f, 100.0f});
    Icon(n, glyph, PanelStyle::WHITE, true);
    // The "off" mark: the first image below the toggle.
    Icon(Centered(n, "Off", {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f}), PanelStyle::ICON_BAN, PanelStyle::OFF_RED);
    return n->AddComponent<CustomToggle>();
  }
};
