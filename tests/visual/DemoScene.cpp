/*
 * Assembles a fixed scene at hard-coded positions, so that tests can project a known point and
 * know which colour to expect there. Build makes the camera, floor, solids, glass, label and
 * confetti through Piece and direct node calls, then the canvas tree through UiNode if asked. The
 * pointers it stores in the struct are the tests' handles for hiding, restyling or locating things
 * later. AddCrowd adds to the same scene and uses the same materials, so the DemoScene object has
 * to stay alive while the scene is drawn.
 */
#include "DemoScene.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UIGroup.h"

using namespace engine;

namespace {

// The colour is set on the renderer as a _BaseColor override, so many pieces can share one
// material and still differ in colour. Alpha is fixed at 1 here; a see-through piece needs the
// property set again afterwards, as AddCrowd does.
MeshRenderer* Piece(Scene& s, const char* name, PrimitiveMesh mesh, const Material* m, glm::vec3 pos, glm::vec3 scale,
                    glm::vec3 color) {
  Node* n = s.CreateNode(name);
  n->SetPosition(pos);
  n->SetLocalScale(scale);
  auto* r = n->AddComponent<MeshRenderer>(mesh, m);
  r->SetColor("_BaseColor", glm::vec4(color, 1.0f));
  return r;
}

// Both anchors are the same point of the parent, so the element keeps the given size instead of
// stretching, and pos is an offset from that point. An anchor of {0.5, 1} with pos {0, -140} means
// 140 units below the middle of the parent's top edge.
Node* UiNode(Scene& s, const char* name, Node* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  Node* n = s.CreateNode(name, parent);
  auto* rt = n->AddComponent<RectTransform>();
  rt->SetAnchors(anchor, anchor);
  rt->AnchoredPosition = pos;
  rt->SetSize(size);
  return n;
}

}  // namespace

// Meant to run once per object: a second call would append six more entries to Pieces and point
// the stored handles at the newer nodes.
void DemoScene::Build(bool withUI) {
  Shiny.Smoothness = 0.8f;
  Node* cam = Scene.CreateNode("Main Camera");
  Camera = cam->AddComponent<engine::Camera>();
  Camera->FieldOfView = 55.0f;
  cam->SetPosition({0.0f, 6.0f, -10.0f});
  cam->LookAt({0.0f, 0.8f, 4.0f});
  Scene.SetMainCamera(cam);

  // The centre sits half the thickness below zero (-0.25 with a height of 0.5), which puts the
  // floor's top at y = 0. The heights below and the shadow test's sample points count on that.
  Floor = Piece(Scene, "Floor", PrimitiveMesh::Box, &Matte, {0.0f, -0.25f, 12.0f}, {12.0f, 0.5f, 34.0f}, FloorColor)
              ->GetNode();

  struct Swatch {
    const char* Name;
    PrimitiveMesh Mesh;
    glm::vec3 Scale;
    glm::vec3 Color;
  };
  const Swatch front[] = {
      {"Box", PrimitiveMesh::Box, {1.0f, 1.0f, 1.0f}, {0.93f, 0.20f, 0.25f}},
      {"RoundedBox", PrimitiveMesh::RoundedBox, {1.1f, 1.0f, 1.1f}, {1.0f, 0.55f, 0.10f}},
      {"Cylinder", PrimitiveMesh::Cylinder, {1.0f, 1.2f, 1.0f}, {1.0f, 0.85f, 0.15f}},
      {"Sphere", PrimitiveMesh::Sphere, {1.1f, 1.1f, 1.1f}, {0.25f, 0.80f, 0.35f}},
      {"Capsule", PrimitiveMesh::Capsule, {0.8f, 1.7f, 0.8f}, {0.20f, 0.50f, 0.95f}},
      {"Cone", PrimitiveMesh::Cone, {1.0f, 1.3f, 1.0f}, {0.65f, 0.30f, 0.90f}},
  };
  for (int i = 0; i < 6; ++i) {
    const Swatch& s = front[i];
    // Centres run from -3.2 to 3.2 in steps of 1.28, so the row is symmetric about the camera's x
    // of 0.
    const float x = -3.2f + 1.28f * static_cast<float>(i);
    // Odd entries get the shiny material. Half the height as y rests a piece on the floor: the
    // capsule, 1.7 high, is centred at 0.85.
    MeshRenderer* r =
        Piece(Scene, s.Name, s.Mesh, i % 2 ? &Shiny : &Matte, {x, s.Scale.y * 0.5f, 1.5f}, s.Scale, s.Color);
    if (s.Mesh == PrimitiveMesh::RoundedBox) r->Roundness = 0.3f;
    // The order matters to the tests: entry 0 has to be the box, and the colour check matches
    // pieces by their index.
    Pieces.push_back({r->GetNode(), s.Color});
  }
  // Flat ones: a quad standing up, a plane lying on the floor, and a stretched rounded slab.
  Piece(Scene, "Quad", PrimitiveMesh::Quad, &Matte, {-3.2f, 1.0f, 6.0f}, {1.6f, 1.6f, 1.0f}, {0.15f, 0.75f, 0.85f});
  // Lifted 0.01 above the floor's top; at the same height the two surfaces would fight for the
  // same depth.
  Piece(Scene, "Plane", PrimitiveMesh::Plane, &Matte, {0.0f, 0.01f, 4.2f}, {3.0f, 1.0f, 1.2f}, {1.0f, 0.45f, 0.65f});
  MeshRenderer* slab = Piece(Scene, "Slab", PrimitiveMesh::RoundedBox, &Shiny, {3.0f, 0.4f, 6.0f}, {2.6f, 0.8f, 1.2f},
                             {0.95f, 0.35f, 0.6f});
  slab->Roundness = 0.35f;

  // Glass in front of the slab's left end.
  GlassBox = Scene.CreateNode("Glass");
  GlassBox->SetPosition({0.6f, 0.8f, 4.2f});
  GlassBox->SetLocalScale({1.4f, 1.6f, 0.9f});
  // No colour override here, so the tint and the 0.65 alpha come from the Glass material itself.
  // The glass test can then swap in an opaque copy and keep the same colour.
  GlassRenderer = GlassBox->AddComponent<MeshRenderer>(PrimitiveMesh::RoundedBox, &Glass);
  GlassRenderer->Roundness = 0.12f;

  FloatingRenderer = Piece(Scene, "FloatingBall", PrimitiveMesh::Sphere, &Shiny, {-1.6f, 2.6f, 7.5f}, glm::vec3(1.0f),
                           {0.98f, 0.30f, 0.55f});
  FloatingBall = FloatingRenderer->GetNode();

  Node* label = Scene.CreateNode("PriceLabel");
  label->SetPosition({3.0f, 1.6f, 6.0f});
  Label = label->AddComponent<WorldText>("$120");
  Label->FontSize = 0.5f;
  Label->Color = {1.0f, 1.0f, 1.0f, 1.0f};
  Label->OutlineColor = {0.15f, 0.1f, 0.35f, 0.9f};

  Node* confetti = Scene.CreateNode("Confetti");
  confetti->SetPosition({0.0f, 3.2f, 9.0f});
  Confetti = confetti->AddComponent<ParticleSystem>();
  // Nothing plays by itself: the particles come from the two Emit calls below, which fixes their
  // number at 120.
  Confetti->PlayOnAwake = false;
  Confetti->Looping = false;
  Confetti->Shape.Type = ParticleShapeType::Sphere;
  Confetti->Shape.Radius = 0.4f;
  Confetti->StartSpeed = ParticleRange(2.0f, 4.5f);
  Confetti->StartLifetime = ParticleRange(3.0f, 4.0f);
  Confetti->StartSize = ParticleRange(0.18f, 0.3f);
  Confetti->Gravity = 0.25f;
  Confetti->SimulationSpace = ParticleSimulationSpace::World;
  Confetti->StartColor = {0.1f, 0.8f, 1.0f, 1.0f};
  Confetti->Emit(60);
  // Changing the start colour between the bursts gives 60 blue and 60 pink particles from one
  // system.
  Confetti->StartColor = {1.0f, 0.3f, 0.5f, 1.0f};
  Confetti->Emit(60);
  // Moves the burst on so it has spread before the first picture. At speeds of 2 to 4.5 a particle
  // covers roughly 0.7 to 1.6 units in 0.35 s, and with lifetimes of at least 3 s none has
  // expired.
  Confetti->Simulate(0.35f);

  // Without the UI, Panel, RadialFill and BarFill stay null, so tests that use them must build
  // with it.
  if (!withUI) return;
  Node* canvas = Scene.CreateNode("Canvas");
  canvas->AddComponent<Canvas>();
  // The root rect stretches over the whole canvas, so the anchors of its children are fractions of
  // the screen.
  canvas->AddComponent<RectTransform>()->Stretch();

  Panel = UiNode(Scene, "TopBar", canvas, {0.5f, 1.0f}, {0.0f, -140.0f}, {620.0f, 150.0f});
  auto* panelImage = Panel->AddComponent<Image>();
  panelImage->Sprite = UISprite::Rounded(60.0f);
  panelImage->Color = glm::vec4(PanelColor, 1.0f);
  Node* coin = UiNode(Scene, "CoinIcon", Panel, {0.0f, 0.5f}, {80.0f, 0.0f}, {90.0f, 90.0f});
  auto* coinImage = coin->AddComponent<Image>();
  coinImage->Sprite = UISprite::Icon(0xF0D6);  // money
  coinImage->Color = {0.45f, 0.95f, 0.45f, 1.0f};
  Node* coins = UiNode(Scene, "Coins", Panel, {0.5f, 0.5f}, {50.0f, 0.0f}, {420.0f, 120.0f});
  auto* coinsText = coins->AddComponent<RichText>();
  coinsText->SetFontSize(80.0f);
  coinsText->SetText("<b>1,250 <color=#FFD23F>$</color></b>");

  // A radial fill over a key icon, and a horizontal progress bar.
  Node* dial = UiNode(Scene, "Dial", canvas, {0.0f, 0.0f}, {190.0f, 330.0f}, {240.0f, 240.0f});
  auto* dialBack = dial->AddComponent<Image>();
  // A radius of half the side turns the square into a disc. The fill below does the same at 220
  // units, which leaves a 10 unit rim of this one showing.
  dialBack->Sprite = UISprite::Rounded(120.0f);
  dialBack->Color = {1.0f, 1.0f, 1.0f, 0.9f};
  Node* dialFill = UiNode(Scene, "DialFill", dial, {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 220.0f});
  RadialFill = dialFill->AddComponent<Image>();
  RadialFill->Sprite = UISprite::Rounded(110.0f);
  RadialFill->Type = ImageType::Filled;
  RadialFill->FillMethod = ImageFillMethod::Radial360;
  RadialFill->FillOrigin = Image::ORIGIN_360_TOP;
  // A quarter turn starting at the top; the UI test expects it in the upper right.
  RadialFill->SetFillAmount(0.25f);
  RadialFill->Color = glm::vec4(FillColor, 1.0f);
  Node* key = UiNode(Scene, "Key", dial, {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 110.0f});
  auto* keyImage = key->AddComponent<Image>();
  keyImage->Sprite = UISprite::Icon(0xF084);  // key
  keyImage->Color = {0.3f, 0.25f, 0.6f, 1.0f};

  Node* bar = UiNode(Scene, "Bar", canvas, {0.5f, 0.0f}, {120.0f, 330.0f}, {560.0f, 70.0f});
  auto* barBack = bar->AddComponent<Image>();
  barBack->Sprite = UISprite::Rounded(35.0f);
  barBack->Color = {0.2f, 0.2f, 0.3f, 0.85f};
  Node* barFill = UiNode(Scene, "BarFill", bar, {0.5f, 0.5f}, {0.0f, 0.0f}, {540.0f, 50.0f});
  BarFill = barFill->AddComponent<Image>();
  BarFill->Sprite = UISprite::Rounded(25.0f);
  BarFill->Type = ImageType::Filled;
  BarFill->FillMethod = ImageFillMethod::Horizontal;
  // 0.6 of the 540 unit width, so the fill ends 324 units from the left.
  BarFill->SetFillAmount(0.6f);
  BarFill->Color = glm::vec4(FillColor, 1.0f);

  // A faded group with a line of icons.
  Node* icons = UiNode(Scene, "Icons", canvas, {0.5f, 0.0f}, {0.0f, 150.0f}, {900.0f, 110.0f});
  // The group's alpha multiplies that of the icons below it: they are opaque white themselves and
  // end up at 0.8.
  icons->AddComponent<UIGroup>()->Alpha = 0.8f;
  const std::uint32_t glyphs[] = {0xF013, 0xF028, 0xF10B, 0xF001, 0xF023, 0xF04B, 0xF06B, 0xF0E7};
  for (int i = 0; i < 8; ++i) {
    // A step of 112 with icons 90 wide leaves gaps of 22; the eighth is placed at 844 in the 900
    // wide row.
    Node* n =
        UiNode(Scene, "Icon", icons, {0.0f, 0.5f}, {60.0f + 112.0f * static_cast<float>(i), 0.0f}, {90.0f, 90.0f});
    auto* img = n->AddComponent<Image>();
    img->Sprite = UISprite::Icon(glyphs[i]);
    img->Color = {1.0f, 1.0f, 1.0f, 1.0f};
  }
}

void DemoScene::AddCrowd(int count) {
  const glm::vec3 palette[] = {{0.93f, 0.2f, 0.25f}, {1.0f, 0.55f, 0.1f}, {1.0f, 0.85f, 0.15f},  {0.25f, 0.8f, 0.35f},
                               {0.2f, 0.5f, 0.95f},  {0.65f, 0.3f, 0.9f}, {0.15f, 0.75f, 0.85f}, {1.0f, 0.45f, 0.65f}};
  for (int i = 0; i < count; ++i) {
    // The index serves both as primitive and as palette entry, so the cast relies on PrimitiveMesh
    // having eight consecutive values from 0, matching the eight colours.
    const int kind = i % 8;
    // Twenty to a row, then one row further back. Object 45 is in column 5 of row 2, at x = -2.25
    // and z = 11.8.
    const float x = -5.0f + static_cast<float>(i % 20) * 0.55f;
    const float z = 10.0f + static_cast<float>(i / 20) * 0.9f;
    // One in seven is glass: 3, 10, 17 and so on. Seven and eight share no factor, so the glass
    // ones work through every primitive kind instead of hitting the same one. A crowd of 2400 has
    // 343 of them.
    const bool glass = i % 7 == 3;
    MeshRenderer* r = Piece(Scene, "Crowd", static_cast<PrimitiveMesh>(kind), glass ? &Glass : &Matte, {x, 0.25f, z},
                            glm::vec3(0.45f), palette[kind]);
    // Piece has set alpha to 1, which would override the Glass material's own alpha, so the 0.65
    // is put back with the palette colour.
    if (glass) r->SetColor("_BaseColor", glm::vec4(palette[kind], 0.65f));
    // Multiples of 40 fall in column 0 of every second row, so 2400 objects get 60 labels.
    if (i % 40 == 0) {
      Node* n = Scene.CreateNode("CrowdLabel");
      n->SetPosition({x, 1.0f, z});
      n->AddComponent<WorldText>("x" + std::to_string(i))->FontSize = 0.3f;
    }
  }
}
