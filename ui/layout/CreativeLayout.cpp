/*
 * Builds the whole creative tool page in code and stores each control in the panel's fields. Small
 * helpers make one kind of control each, placing it through At with distances from the top-left
 * corner; Build calls them section by section down the page. The button that opens the page goes
 * on the canvas instead of the panel. Last, Build collects the nodes of other screens from the
 * panel table, so that table has to be filled beforehand.
 */
#include "ui/layout/CreativeLayout.h"

#include <string>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "tools/ColorPicker.h"
#include "ui/CreativePanel.h"
#include "ui/PanelLayout.h"

namespace {

using engine::Node;
using glm::vec2;
using glm::vec4;
using namespace PanelStyle;

constexpr std::uint32_t ICON_CLOSE = 0xF00D;
constexpr std::uint32_t ICON_VIDEO = 0xF03D;
const vec4 FIELD{0.95f, 0.95f, 0.97f, 1.0f};
const vec4 INK{0.1f, 0.1f, 0.14f, 1.0f};
const vec4 BUTTON_BLUE{0.2f, 0.45f, 0.95f, 1.0f};

// Left edge of the content column. The widest rows end at 1020, such as the pickers at 60 + 960.
constexpr float LEFT = 60.0f;
constexpr float FONT = 40.0f;

// A rect hanging from the top-left corner of the panel: x from the left, y down from the top.
Node* At(PanelLayout& b, Node* parent, const std::string& name, float x, float y, float w, float h) {
  // Anchor and pivot are both the top-left corner. Positions count upwards, so y is negated: a row
  // at y = 215 is placed at -215.
  return b.Rect(parent, name, {0.0f, 1.0f}, {0.0f, 1.0f}, {x, -y}, {w, h});
}

void Caption(PanelLayout& b, Node* parent, const std::string& name, const std::string& text, float x, float y, float w,
             float h = 60.0f, float size = FONT) {
  b.Label(At(b, parent, name, x, y, w, h), text, size, WHITE, false, engine::TextAlignment::MiddleLeft);
}

// Builds a row of a box with a check mark and a caption, and returns its toggle, initially off.
CustomToggle* Switch(PanelLayout& b, Node* parent, const std::string& name, const std::string& text, float x, float y,
                     float w = 440.0f) {
  Node* n = At(b, parent, name, x, y, w, 70.0f);
  b.Box(n, CLEAR, 0.0f, true);  // the whole row takes the tap
  Node* box = At(b, n, "Box", 0.0f, 0.0f, 70.0f, 70.0f);
  b.Box(box, FIELD, 14.0f);
  engine::Image* check =
      b.Box(b.Centered(box, "Check", {0.5f, 0.5f}, {0.0f, 0.0f}, {44.0f, 44.0f}), MONEY_GREEN, 10.0f);
  // The caption starts 20 after the 70 wide box and takes the rest of the row: 350 of the default
  // 440.
  Caption(b, n, "Label", text, 90.0f, 5.0f, w - 90.0f);
  auto* toggle = n->AddComponent<CustomToggle>();
  // The row's own image is clear, so the visible box is the graphic the toggle works on.
  toggle->TargetGraphic = box->GetComponent<engine::Image>();
  toggle->CheckGraphic = check;
  toggle->SetIsOnWithoutNotify(false);
  return toggle;
}

CustomButton* ActionButton(PanelLayout& b, Node* parent, const std::string& name, const std::string& text, float x,
                           float y, float w, vec4 colour) {
  Node* n = At(b, parent, name, x, y, w, 80.0f);
  b.Box(n, colour, 20.0f, true);
  b.Label(b.Stretched(n, "Text"), text, FONT);
  return n->AddComponent<CustomButton>();
}

// Builds a caption and, to its right, a bar with a fill and a handle. The bar spans 260 to 1020
// and sits 10 below the given y.
engine::Slider* CameraSlider(PanelLayout& b, Node* parent, const std::string& name, const std::string& text, float y,
                             float min, float max) {
  Caption(b, parent, name + "Label", text, LEFT, y, 180.0f);
  Node* n = At(b, parent, name, 260.0f, y + 10.0f, 760.0f, 40.0f);
  b.Box(n, SHADE, 20.0f, true);
  auto* slider = n->AddComponent<engine::Slider>();
  Node* fill = b.Stretched(n, "Fill");
  b.Box(fill, GOLD, 20.0f);
  slider->FillRect = fill->GetComponent<engine::RectTransform>();
  Node* area = b.Stretched(n, "HandleArea");
  Node* handle = b.Scene.CreateNode("Handle", area);
  auto* rect = handle->AddComponent<engine::RectTransform>();
  // The handle is pinned to the left edge and stretched over the full height, so its SizeDelta
  // means a width of 44 but 24 added to the height: 40 + 24 = 64. Slider rows are 65 apart, so
  // neighbouring handles just miss each other.
  rect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
  rect->SizeDelta = {44.0f, 24.0f};
  b.Box(handle, WHITE, 22.0f);
  slider->HandleRect = rect;
  slider->SetRange(min, max);
  return slider;
}

// Builds an input box with two text layers, the typed text and the hint shown in its place.
engine::TextField* Field(PanelLayout& b, Node* parent, const std::string& name, const std::string& hint, float x,
                         float y, float w, engine::TextContentType type, int limit) {
  Node* n = At(b, parent, name, x, y, w, 70.0f);
  b.Box(n, FIELD, 14.0f, true);
  auto* field = n->AddComponent<engine::TextField>();
  field->ContentType = type;
  field->SetCharacterLimit(limit);
  // Both layers come from one lambda, so font, margin and alignment agree and the hint sits
  // exactly where the typed text will. The captures by reference are fine because it is used only
  // within this call.
  auto text = [&](const char* childName, vec4 colour) {
    Node* c = b.Stretched(n, childName);
    // On a stretched rect the size is relative to the parent: a 420 wide field leaves 390 for the
    // text.
    c->GetComponent<engine::RectTransform>()->SizeDelta = {-30.0f, 0.0f};  // a margin at both ends
    auto* t = c->AddComponent<engine::Text>();
    t->SetFontSize(FONT);
    t->Color = colour;
    t->Alignment = engine::TextAlignment::MiddleLeft;
    t->WordWrap = false;
    // The texts take no touches, leaving them to the field's box behind.
    t->RaycastTarget = false;
    return t;
  };
  field->TextComponent = text("Text", INK);
  engine::Text* placeholder = text("Placeholder", vec4(0.45f, 0.45f, 0.5f, 1.0f));
  placeholder->SetText(hint);
  field->Placeholder = placeholder;
  return field;
}

// Builds a row of colour buttons and returns them in the order of the colours given, which links a
// button's index to its colour.
std::vector<CustomButton*> Presets(PanelLayout& b, Node* parent, const std::string& name, float y,
                                   std::initializer_list<vec4> colours) {
  std::vector<CustomButton*> buttons;
  float x = 500.0f;
  int i = 0;
  for (const vec4& c : colours) {
    Node* n = At(b, parent, name + std::to_string(i++), x, y, 110.0f, 70.0f);
    b.Box(n, c, 14.0f, true);
    buttons.push_back(n->AddComponent<CustomButton>());
    // Buttons are 110 wide with gaps of 20. Four of them start at 500, 630, 760 and 890, and the
    // last ends at 1000.
    x += 130.0f;
  }
  return buttons;
}

// Each picker is 220 high: the sky's runs from 885 to 1105, just above the next section at 1130.
ColorPicker* Picker(PanelLayout& b, Node* parent, const std::string& name, float y) {
  Node* n = At(b, parent, name, LEFT, y, 960.0f, 220.0f);
  auto* picker = n->AddComponent<ColorPicker>();
  picker->BuildSwatches(b.Scene);
  return picker;
}

// The game's sky, as the scene's camera shows it at start-up.
const engine::Material* GameSky(engine::Scene& scene) {
  // Static because the panel keeps the returned pointer after this call. There is a single
  // material, so a later call recolours the one already handed out.
  static engine::Material sky("Sky", vec4(1.0f));
  const engine::Camera* camera = scene.MainCamera() ? scene.MainCamera()->GetComponent<engine::Camera>() : nullptr;
  // Without a main camera the material keeps the colours it has.
  if (camera) {
    sky.SetColor(engine::ColorProperty::Top, camera->SkyTop);
    sky.SetColor(engine::ColorProperty::Bottom, camera->SkyBottom);
  }
  return &sky;
}

}  // namespace

// The table is indexed by Panels value. Children are added to the root in reading order, and the
// panel's control fields are filled along the way.
void CreativeLayout::Build(PanelLayout& b, CreativePanel* panel, Node* canvas, const std::vector<UIPanel*>& table) {
  Node* root = panel->GetNode();
  b.Box(root, vec4(0.03f, 0.04f, 0.08f, 0.9f), 0.0f, true);  // covers and blocks the game while open

  Node* title = At(b, root, "Title", LEFT, 40.0f, 700.0f, 100.0f);
  b.Label(title, "CREATIVE", 72.0f, GOLD, true, engine::TextAlignment::MiddleLeft);
  // Anchor and pivot are the top-right corner here, so the negative offsets move the button 40
  // inwards from both edges.
  Node* close = b.Rect(root, "ClosePanelButton", {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -40.0f}, {110.0f, 110.0f});
  b.Box(close, SHADE, 55.0f, true);
  b.Icon(b.Centered(close, "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f}), ICON_CLOSE, WHITE);
  panel->ClosePanelButton = close->AddComponent<CustomButton>();
  // Starts empty, leaving a line free between the title and the first switch.
  panel->MessageText = b.Label(At(b, root, "Message", LEFT, 145.0f, 960.0f, 60.0f), "", 34.0f, OFF_RED, true,
                               engine::TextAlignment::MiddleLeft);

  // The camera block: a switch, then six sliders from y = 295 to 620 in steps of 65. Each slider's
  // limits come from its own pair of constants.
  panel->CameraToggle = Switch(b, root, "CameraToggle", "Free camera", LEFT, 215.0f);
  panel->CameraSliderX = CameraSlider(b, root, "CameraSliderX", "X", 295.0f, OFFSET_X_MIN, OFFSET_X_MAX);
  panel->CameraSliderY = CameraSlider(b, root, "CameraSliderY", "Y", 360.0f, OFFSET_Y_MIN, OFFSET_Y_MAX);
  panel->CameraSliderZ = CameraSlider(b, root, "CameraSliderZ", "Z", 425.0f, OFFSET_Z_MIN, OFFSET_Z_MAX);
  panel->CameraSliderFov = CameraSlider(b, root, "CameraSliderFov", "FOV", 490.0f, FOV_MIN, FOV_MAX);
  panel->CameraSliderPan = CameraSlider(b, root, "CameraSliderPan", "Pan", 555.0f, PAN_MIN, PAN_MAX);
  panel->CameraSliderTilt = CameraSlider(b, root, "CameraSliderTilt", "Tilt", 620.0f, TILT_MIN, TILT_MAX);

  // Narrower than the default 440: the row ends at 60 + 420 = 480, clear of the presets that start
  // at 500.
  panel->BackgroundToggle = Switch(b, root, "BackgroundToggle", "Custom sky", LEFT, 710.0f, 420.0f);
  panel->BackgroundPresetButtons = Presets(
      b, root, "BackgroundPreset", 710.0f,
      {{1.0f, 0.62f, 0.32f, 1.0f}, {0.08f, 0.1f, 0.26f, 1.0f}, {1.0f, 0.76f, 0.86f, 1.0f}, {0.6f, 0.95f, 0.85f, 1.0f}});
  // The limit of 16 leaves room beyond the 7 characters of #RRGGBB.
  panel->BackgroundColorInputField = Field(b, root, "BackgroundColorInputField", "#RRGGBB", LEFT, 795.0f, 420.0f,
                                           engine::TextContentType::Standard, 16);
  panel->BackgroundColorPicker = Picker(b, root, "BackgroundColorPicker", 885.0f);
  panel->DefaultMatSkyBox = GameSky(b.Scene);

  // The ground section repeats the sky section 420 further down: 710 becomes 1130, 795 becomes
  // 1215 and 885 becomes 1305. Move the rows of a section together.
  panel->ForegroundToggle = Switch(b, root, "ForegroundToggle", "Custom ground", LEFT, 1130.0f, 420.0f);
  panel->ForegroundPresetButtons = Presets(
      b, root, "ForegroundPreset", 1130.0f,
      {{0.35f, 0.7f, 0.3f, 1.0f}, {0.9f, 0.8f, 0.55f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}, {0.15f, 0.15f, 0.18f, 1.0f}});
  panel->ForegroundColorInputField = Field(b, root, "ForegroundColorInputField", "#RRGGBB", LEFT, 1215.0f, 420.0f,
                                           engine::TextContentType::Standard, 16);
  panel->ForegroundColorPicker = Picker(b, root, "ForegroundColorPicker", 1305.0f);

  // Three switches share this row: each is 300 wide and starts 330 after the one before, so the
  // last ends at 1020.
  panel->InGameUIToggle = Switch(b, root, "InGameUIToggle", "Hide UI", LEFT, 1560.0f, 300.0f);
  panel->NoAdsToggle = Switch(b, root, "NoAdsToggle", "No ads", 390.0f, 1560.0f, 300.0f);
  panel->SfxToggle = Switch(b, root, "SfxToggle", "No sound", 720.0f, 1560.0f, 300.0f);

  // Six characters cap the level at 999999.
  panel->LevelNumberInputField = Field(b, root, "LevelNumberInputField", "Level", LEFT, 1660.0f, 200.0f,
                                       engine::TextContentType::IntegerNumber, 6);
  // The button is 80 high and starts 5 above the 70 high field, which puts both centres at 1695.
  panel->OpenLevelButton = ActionButton(b, root, "OpenLevelButton", "OPEN LEVEL", 280.0f, 1655.0f, 250.0f, BUTTON_BLUE);
  panel->AddMoneyInputField = Field(b, root, "AddMoneyInputField", "Coins", 570.0f, 1660.0f, 200.0f,
                                    engine::TextContentType::IntegerNumber, 10);
  panel->AddMoneyButton = ActionButton(b, root, "AddMoneyButton", "ADD COINS", 790.0f, 1655.0f, 230.0f, MONEY_GREEN);
  panel->ResetGameButton = ActionButton(b, root, "ResetGameButton", "RESET GAME", LEFT, 1775.0f, 470.0f, OFF_RED);

  // The open button, on the canvas itself: the panel's node starts deactivated.
  Node* open = b.Rect(canvas, "CreativePanelButton", {1.0f, 1.0f}, {0.5f, 0.5f}, {-95.0f, -250.0f}, {100.0f, 100.0f});
  b.Box(open, SHADE, 50.0f, true);
  b.Icon(b.Centered(open, "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f}), ICON_VIDEO, WHITE);
  panel->CreativePanelButton = open->AddComponent<CustomButton>();
  // Drawn just below the panel: covered while the panel is open, above every
  // other screen while it is closed.
  open->SetSiblingIndex(root->SiblingIndex());
  open->SetActive(false);  // until the panel finds the tool switched on

  // Emptied first so that building again does not list the same nodes twice.
  panel->PanelElements.clear();
  // The screens whose nodes the panel gets a handle on. This page itself is not among them.
  for (Panels p : {Panels::Hud, Panels::MainMenu, Panels::Incremental, Panels::Booster, Panels::KeysPanel,
                   Panels::Banner, Panels::LevelEndIncrementalPanel}) {
    const auto i = static_cast<std::size_t>(p);
    // Screens the table lacks are skipped silently, so PanelElements may hold fewer entries than
    // this list and its indices do not identify a panel.
    if (i < table.size() && table[i]) panel->PanelElements.push_back(table[i]->GetNode());
  }
}
