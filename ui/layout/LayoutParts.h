#pragma once
// Pieces the offer, key, booster and secondary layouts share: the dimmed
// backdrop that takes every touch, the card, the big Claim button with its
// advertisement mark, the plain No Thanks text button and the pictures of the
// machines, pipes and guns.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "ui/PanelLayout.h"
#include "ui/PanelSprite.h"

struct LayoutParts {
  LayoutParts() = delete;

  // Font Awesome 4 code points.
  static constexpr std::uint32_t ICON_PRINT = 0xF02F;
  static constexpr std::uint32_t ICON_VIDEO = 0xF03D;
  static constexpr std::uint32_t ICON_KEY = 0xF084;
  static constexpr std::uint32_t ICON_ARCHIVE = 0xF187;
  static constexpr std::uint32_t ICON_CROSSHAIRS = 0xF05B;
  static constexpr std::uint32_t ICON_ARROW_RIGHT = 0xF061;
  static constexpr std::uint32_t ICON_BOLT = 0xF0E7;
  static constexpr std::uint32_t ICON_CLOSE = 0xF00D;
  static constexpr std::uint32_t ICON_SPINNER = 0xF110;
  static constexpr std::uint32_t ICON_STAR = 0xF005;
  static constexpr std::uint32_t ICON_USER = 0xF007;
  static constexpr std::uint32_t ICON_GIFT = 0xF06B;

  static glm::vec4 Rgb(std::uint32_t hex, float alpha = 1.0f) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, alpha};
  }

  static inline const glm::vec4 BACKDROP{0.02f, 0.03f, 0.07f, 0.86f};
  static inline const glm::vec4 CARD{0.12f, 0.15f, 0.24f, 1.0f};
  static inline const glm::vec4 CLAIM_GREEN{0.30f, 0.78f, 0.25f, 1.0f};

  // The full-screen dim layer: it keeps touches off what lies below.
  static void Backdrop(PanelLayout& b, engine::Node* root) { b.Box(root, BACKDROP, 0.0f, true); }

  static engine::Node* Card(PanelLayout& b, engine::Node* root, glm::vec2 pos, glm::vec2 size) {
    engine::Node* card = b.Centered(root, "Card", {0.5f, 0.5f}, pos, size);
    b.Box(card, CARD, 60.0f);
    return card;
  }

  static engine::RichText* Title(PanelLayout& b, engine::Node* parent, const std::string& text, float y) {
    return b.Label(b.Centered(parent, "Title", {0.5f, 0.5f}, {0.0f, y}, {980.0f, 140.0f}), text, 96.0f,
                   PanelStyle::GOLD);
  }

  // A rounded button with a label; `glyph` 0 for none (else drawn left of the text).
  static CustomButton* Button(PanelLayout& b, engine::Node* parent, const std::string& name, glm::vec2 anchor,
                              glm::vec2 pos, glm::vec2 size, glm::vec4 colour, const std::string& text, float fontSize,
                              std::uint32_t glyph = 0) {
    engine::Node* n = b.Centered(parent, name, anchor, pos, size);
    b.Box(n, colour, size.y * 0.5f, true);
    const float shift = glyph ? size.y * 0.35f : 0.0f;
    b.Label(b.Centered(n, "Label", {0.5f, 0.5f}, {shift, 0.0f}, {size.x - 2.0f * shift, size.y}), text, fontSize);
    if (glyph)
      b.Icon(b.Centered(n, "Icon", {0.0f, 0.5f}, {size.y * 0.6f, 0.0f}, {size.y * 0.55f, size.y * 0.55f}), glyph,
             PanelStyle::WHITE);
    return n->AddComponent<CustomButton>();
  }

  // The rewarded Claim and the No Thanks under it.
  static void OfferButtons(PanelLayout& b, engine::Node* root, float claimY, CustomButton** claim,
                           CustomButton** noThanks) {
    *claim = Button(b, root, "ButtonClaim", {0.5f, 0.5f}, {0.0f, claimY}, {640.0f, 170.0f}, CLAIM_GREEN, "CLAIM", 84.0f,
                    ICON_VIDEO);
    *noThanks = Button(b, root, "ButtonNoThanks", {0.5f, 0.5f}, {0.0f, claimY - 190.0f}, {420.0f, 100.0f},
                       PanelStyle::CLEAR, "No Thanks", 56.0f);
  }

  // The machine catalogue's body colours, catalogue order (look 0 is the starting machine).
  static std::vector<glm::vec4> MachineColors() {
    const std::uint32_t body[] = {0x2E86C1, 0x48C9B0, 0xCA6F1E, 0x7D3C98, 0xC0392B, 0xAAB7B8,
                                  0xD4AC0D, 0x2874A6, 0x1E8449, 0xEC7063, 0x1C2833, 0xE67E22,
                                  0xD6EAF8, 0x117A65, 0xF5B041, 0xE91E63, 0xE5E7E9, 0x85C1E9};
    std::vector<glm::vec4> out;
    for (std::uint32_t c : body) out.push_back(Rgb(c));
    return out;
  }
  // Pictures of the machines by machine number (entry 0 is machine number 1, the first one offered).
  static std::vector<PanelSprite> MachinePictures() {
    std::vector<PanelSprite> out;
    const std::vector<glm::vec4> colours = MachineColors();
    for (std::size_t i = 1; i < colours.size(); ++i) out.push_back({engine::UISprite::Icon(ICON_PRINT), colours[i]});
    return out;
  }
  static std::vector<PanelSprite> MachineBackgrounds() {
    std::vector<PanelSprite> out;
    const std::vector<glm::vec4> colours = MachineColors();
    for (std::size_t i = 1; i < colours.size(); ++i) {
      glm::vec4 c = glm::mix(colours[i], glm::vec4(1.0f), 0.65f);
      c.a = 0.35f;
      out.push_back({engine::UISprite::Rounded(80.0f), c});
    }
    return out;
  }
  // Pipe pictures from the plain pipe (0) up to the last level (11), dull to bright.
  static std::vector<PanelSprite> PipePictures() {
    const std::uint32_t colours[] = {0x7F8C8D, 0xA04000, 0xCA6F1E, 0xAAB7B8, 0xD4AC0D, 0x48C9B0,
                                     0x2E86C1, 0x8E44AD, 0xE91E63, 0xC0392B, 0x17202A, 0xF7DC6F};
    std::vector<PanelSprite> out;
    for (std::uint32_t c : colours) out.push_back({engine::UISprite::Rounded(60.0f), Rgb(c)});
    return out;
  }
  // Gun pictures by shown money-gun level (0 unused, 1 to 10).
  static std::vector<PanelSprite> GunPictures() {
    const std::uint32_t colours[] = {0x7F8C8D, 0x7F8C8D, 0x27AE60, 0x2E86C1, 0x8E44AD, 0xD35400,
                                     0xC0392B, 0xE91E63, 0x17A589, 0xF1C40F, 0xFDFEFE};
    std::vector<PanelSprite> out;
    for (std::uint32_t c : colours) out.push_back({engine::UISprite::Icon(ICON_CROSSHAIRS), Rgb(c)});
    return out;
  }
};
