/*
 * Builds the three offer screens and the new-machine progress block from the shared LayoutParts
 * pieces. The offers follow one pattern: backdrop, card, title, their own picture and texts, then
 * Claim and No Thanks at the same height, with the changeable parts stored in the panel. The
 * progress block differs in that it creates its own component under a given parent, starts closed
 * and is returned to the caller. Starting texts and colours are placeholders until the owning
 * component sets real ones.
 */
#include "ui/layout/OfferLayouts.h"

#include "core/Utilities.h"
#include "ui/DoublePressOfferPanel.h"
#include "ui/NewMachineOfferPanel.h"
#include "ui/NewMachineProgressUI.h"
#include "ui/NewPipeOfferPanel.h"
#include "ui/PanelLayout.h"
#include "ui/layout/LayoutParts.h"

namespace {

using engine::Node;
using glm::vec2;
using P = LayoutParts;

// The machine picture: the background box and the machine on it, filled from the bottom.
void MachinePicture(PanelLayout& b, Node* parent, vec2 pos, float size, engine::Image** background,
                    engine::Image** machine) {
  // The background list leaves out look 0, so its front() is machine number 1, the same machine as
  // MachineColors()[1] used for the icon below. The two lists are offset by one.
  Node* bg = b.Centered(parent, "MachineBg", {0.5f, 0.5f}, pos, {size, size});
  *background = b.Box(bg, P::MachineBackgrounds().front().Color, 80.0f);
  // The whole machine as a shade first, so its look shows before the fill reaches it.
  b.Icon(b.Centered(bg, "MachineShade", {0.5f, 0.5f}, {0.0f, 0.0f}, {size * 0.75f, size * 0.75f}), P::ICON_PRINT,
         glm::vec4(0.05f, 0.06f, 0.11f, 0.55f));
  Node* icon = b.Centered(bg, "Machine", {0.5f, 0.5f}, {0.0f, 0.0f}, {size * 0.75f, size * 0.75f});
  engine::Image* image = b.Icon(icon, P::ICON_PRINT, P::MachineColors()[1]);
  // A fill amount of 0.5 shows the lower half in colour and leaves the shade visible above it. The
  // amount is not set here; the progress block sets it to 0 itself.
  image->Type = engine::ImageType::Filled;
  image->FillMethod = engine::ImageFillMethod::Vertical;
  image->FillOrigin = engine::Image::ORIGIN_BOTTOM;
  *machine = image;
}

// A caption on the left and the effect text on the right of one line.
engine::RichText* EffectLine(PanelLayout& b, Node* parent, const char* name, const char* caption, float y,
                             Node** line) {
  Node* n = b.Centered(parent, name, {0.5f, 0.5f}, {0.0f, y}, {860.0f, 100.0f});
  b.Box(n, PanelStyle::SHADE, 50.0f);
  b.Label(b.Rect(n, "Caption", {0.0f, 0.5f}, {0.0f, 0.5f}, {40.0f, 0.0f}, {380.0f, 90.0f}), caption, 56.0f,
          PanelStyle::WHITE, true, engine::TextAlignment::MiddleLeft);
  engine::RichText* text = b.Label(b.Rect(n, "Value", {1.0f, 0.5f}, {1.0f, 0.5f}, {-40.0f, 0.0f}, {440.0f, 90.0f}), "",
                                   56.0f, PanelStyle::WHITE, true, engine::TextAlignment::MiddleRight);
  *line = n;
  // The text is returned for its value, while the line's node goes out through the pointer so that
  // caption and value can be hidden together.
  return text;
}

}  // namespace

// From top to bottom, the picture covers y = 550 to 30, the ratio 25 to -65, and the effect lines
// are centred at -140 and -260. Claim starts at -435, so there is room for one more line at most.
void OfferLayouts::BuildNewMachineOffer(PanelLayout& b, NewMachineOfferPanel* panel) {
  Node* root = panel->GetNode();
  P::Backdrop(b, root);
  P::Card(b, root, {0.0f, 120.0f}, {960.0f, 1300.0f});
  P::Title(b, root, "NEW MACHINE!", 660.0f);
  MachinePicture(b, root, {0.0f, 290.0f}, 520.0f, &panel->BgImage, &panel->FilledImage);
  panel->RatioText = b.Label(b.Centered(root, "RatioText", {0.5f, 0.5f}, {0.0f, -20.0f}, {400.0f, 90.0f}), "100%",
                             72.0f, PanelStyle::MONEY_GREEN);
  panel->RateChangeText = EffectLine(b, root, "RateChange", "PRESS RATE", -140.0f, &panel->RateChangeObj);
  panel->PartChangeText = EffectLine(b, root, "PartChange", "ROWS", -260.0f, &panel->PartChangeObj);
  P::OfferButtons(b, root, -520.0f, &panel->ButtonClaim, &panel->ButtonNoThanks);
}

void OfferLayouts::BuildNewPipeOffer(PanelLayout& b, NewPipeOfferPanel* panel) {
  Node* root = panel->GetNode();
  P::Backdrop(b, root);
  P::Card(b, root, {0.0f, 120.0f}, {960.0f, 1300.0f});
  P::Title(b, root, "NEW PIPE!", 660.0f);
  const std::vector<PanelSprite> pictures = P::PipePictures();
  panel->PipeSprites = pictures;
  // Drops the plain pipe, so this list is shifted by one: its entry 0 is PipeSprites[1], and it
  // holds 11 entries against 12.
  panel->DefaultPipeSprites.assign(pictures.begin() + 1, pictures.end());
  // Captures by reference, which works because it is called only inside this function. Its output
  // pointers are the panel's fields, so one body serves both columns.
  auto column = [&](const char* name, float x, engine::Image** image, engine::RichText** level,
                    engine::RichText** effect) {
    Node* c = b.Centered(root, name, {0.5f, 0.5f}, {x, 200.0f}, {360.0f, 700.0f});
    Node* pipe = b.Centered(c, "Image", {0.5f, 1.0f}, {0.0f, -230.0f}, {150.0f, 420.0f});
    *image = b.Box(pipe, pictures.front().Color, 60.0f);
    *level = b.Label(b.Centered(c, "Level", {0.5f, 0.0f}, {0.0f, 150.0f}, {360.0f, 80.0f}), "Level 1", 60.0f);
    *effect = b.Label(b.Centered(c, "Effect", {0.5f, 0.0f}, {0.0f, 60.0f}, {360.0f, 80.0f}), "x0.0", 64.0f,
                      PanelStyle::MONEY_GREEN);
  };
  column("Current", -220.0f, &panel->mImageCurrent, &panel->mTextCurrentLevel, &panel->mTextCurrentEffect);
  column("Next", 220.0f, &panel->mImageNext, &panel->mTextNextLevel, &panel->mTextNextEffect);
  // The columns' boxes leave only 80 between them, but the pipes are 150 wide and end at x = -145
  // and 145, so the 120 wide arrow fits.
  b.Icon(b.Centered(root, "Arrow", {0.5f, 0.5f}, {0.0f, 300.0f}, {120.0f, 120.0f}), P::ICON_ARROW_RIGHT,
         PanelStyle::GOLD);
  panel->EffectText = b.Label(b.Centered(root, "EffectText", {0.5f, 0.5f}, {0.0f, -230.0f}, {860.0f, 90.0f}),
                              "MORE MONEY FROM EVERY MILESTONE", 48.0f);
  P::OfferButtons(b, root, -520.0f, &panel->ButtonClaim, &panel->ButtonNoThanks);
}

void OfferLayouts::BuildDoublePressOffer(PanelLayout& b, DoublePressOfferPanel* panel) {
  Node* root = panel->GetNode();
  P::Backdrop(b, root);
  P::Card(b, root, {0.0f, 120.0f}, {960.0f, 1300.0f});
  P::Title(b, root, "DOUBLE PRESS!", 660.0f);
  Node* machine = b.Centered(root, "PressMachine", {0.5f, 0.5f}, {0.0f, 200.0f}, {440.0f, 440.0f});
  panel->mPressMachine = b.Icon(machine, P::ICON_PRINT, PanelStyle::MONEY_GREEN);
  // A child of the machine, so it moves and scales with it. Its centre is 40 inside the top right
  // corner and its half size is 80, so it sticks out by 40.
  b.Icon(b.Centered(machine, "Bolt", {1.0f, 1.0f}, {-40.0f, -40.0f}, {160.0f, 160.0f}), P::ICON_BOLT, PanelStyle::GOLD);
  b.Label(b.Centered(root, "Caption", {0.5f, 0.5f}, {0.0f, -180.0f}, {860.0f, 150.0f}), "EVERY STAMP PRINTS x2", 60.0f);
  P::OfferButtons(b, root, -520.0f, &panel->ButtonClaim, &panel->ButtonNoThanks);
}

NewMachineProgressUI* OfferLayouts::BuildNewMachineProgress(PanelLayout& b, engine::Node* parent) {
  // Hung from its top edge under the title: when it shrinks to half size after
  // filling, it stays above the reward and the claim multiplier.
  Node* block = b.Rect(parent, "NewMachineProgress", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -380.0f}, {540.0f, 580.0f});
  // At full size the block reaches from 380 to 960 below the parent's top edge; at half size it
  // ends at 380 + 290 = 670.
  auto* group = block->AddComponent<engine::UIGroup>();
  Utilities::Close(group);
  b.Box(block, P::CARD, 50.0f);
  auto* progress = block->AddComponent<NewMachineProgressUI>();
  b.Label(b.Centered(block, "Title", {0.5f, 1.0f}, {0.0f, -62.0f}, {500.0f, 80.0f}), "NEW MACHINE", 60.0f,
          PanelStyle::GOLD);
  // The component has to exist by now, because the picture's pointers are written straight into
  // its fields.
  MachinePicture(b, block, {0.0f, 0.0f}, 340.0f, &progress->ProgressBackgroundImage, &progress->ProgressImage);
  progress->ProgressImage->SetFillAmount(0.0f);
  progress->RatioText =
      b.Label(b.Centered(block, "RatioText", {0.5f, 0.0f}, {0.0f, 62.0f}, {300.0f, 80.0f}), "0%", 60.0f);
  // Pictures and backgrounds both have 17 entries in machine order, so one index serves both:
  // entry 0 is machine number 1. The working lists start out equal to the defaults.
  progress->DefaultMachineSprites = P::MachinePictures();
  progress->MachineSprites = progress->DefaultMachineSprites;
  progress->DefaultMachineBGSprites = P::MachineBackgrounds();
  progress->MachineBGSprites = progress->DefaultMachineBGSprites;
  return progress;
}
