/*
 * Lets a tester restyle and steer the running game. Initialization asks the remote switch first
 * and wires no control when it is off. Camera, sky and ground follow one pattern: a set-up step
 * loads the stored choice, the toggle's handler attaches the inputs and applies that choice, and
 * switching off detaches them and brings the game's own look back. Slider moves and picked colours
 * are saved under one key for each area. Typed entries end in Refuse or Accept, which share a
 * single message text.
 */
#include "ui/CreativePanel.h"

#include <spdlog/spdlog.h>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "level/LevelManager.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "runner/CameraManager.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "services/AdsManager.h"
#include "services/SavedRecord.h"
#include "services/SoundManager.h"
#include "tools/CameraOptionRecord.h"
#include "tools/ColorPicker.h"
#include "tools/ColorRecord.h"
#include "tools/GameReset.h"
#include "tools/HtmlColor.h"
#include "tools/SceneReload.h"
#include "ui/CustomButton.h"
#include "ui/CustomToggle.h"

namespace {

// Names of the stored records; under a changed name, choices saved earlier are no longer found.
constexpr const char* CAMERA_KEY = "CreativeCameraOptions";
constexpr const char* BACKGROUND_KEY = "CreativeBGColor";
constexpr const char* FOREGROUND_KEY = "CreativeFGColor";

// The order must match the slider and value arrays in OnCameraToggle, whose index reaches
// OnCameraSlider as the slider number.
enum SliderIndex { SLIDER_X, SLIDER_Y, SLIDER_Z, SLIDER_FOV, SLIDER_PAN, SLIDER_TILT };

// A stored colour, when there is a usable one.
std::optional<glm::vec4> LoadColor(const char* key) {
  ColorRecord record;
  // A missing record and an unusable one both give no value, so callers simply keep their default;
  // only the unusable one is logged.
  if (!SavedRecord::Load(key, record).Found) return std::nullopt;
  if (!record.IsValid()) {
    spdlog::error("CreativePanel : the stored {} has a channel outside 0..1; it is not used", key);
    return std::nullopt;
  }
  return record.ToColor();
}

void SetInteractable(engine::TextField* field, bool on) {
  if (field) field->Interactable = on;
}

}  // namespace

void CreativePanel::Initialize(::UIManager* uiManager) {
  UIPanel::Initialize(uiManager);
  InitializeCustomOptions();
}

void CreativePanel::InitializeCustomOptions() {
  const GameManager* gm = GetGameManager();
  const RemoteConfigManager* config = gm ? gm->RemoteConfigManager : nullptr;
  // Kept as a member because Update also depends on it.
  mToolOn = config && config->GetIsCreativePanelOn();
  // Set before the early return, so that a tool switched off hides its way in as well.
  if (CreativePanelButton) CreativePanelButton->GetNode()->SetActive(mToolOn);
  if (!mToolOn) return;

  if (CreativePanelButton)
    CreativePanelButton->Initialize(
        UIManager, [this] { ShowPanel(); }, true);
  if (ClosePanelButton)
    ClosePanelButton->Initialize(
        UIManager, [this] { HidePanel(); }, true);
  if (InGameUIToggle)
    InGameUIToggle->Initialize(
        UIManager, [this] { OnInGameUIToggle(); }, true);
  if (NoAdsToggle)
    NoAdsToggle->Initialize(
        UIManager, [this] { OnNoAdsToggle(); }, true);
  if (SfxToggle)
    SfxToggle->Initialize(
        UIManager, [this] { OnSfxToggle(); }, true);
  if (ResetGameButton)
    ResetGameButton->Initialize(
        UIManager, [this] { OnResetGame(); }, true);
  if (OpenLevelButton)
    OpenLevelButton->Initialize(
        UIManager, [this] { OnOpenLevel(); }, true);
  if (AddMoneyButton)
    AddMoneyButton->Initialize(
        UIManager, [this] { OnAddMoney(); }, true);
  SetUpCamera();
  SetUpBackground();
  SetUpForeground();
}

// --- camera ---------------------------------------------------------------------

void CreativePanel::SetUpCamera() {
  const GameManager* gm = GetGameManager();
  // Kept as the way back: switching the free camera off applies this option again, and its
  // isLookAt decides whether the aim is returned.
  if (gm && gm->CameraManager) mDefaultCameraOption = gm->CameraManager->GetCameraOption(CameraTypes::Platform);
  if (CameraToggle)
    CameraToggle->Initialize(
        UIManager, [this] { OnCameraToggle(); }, true);

  // Until the tester moves a slider, the free camera starts where the game's
  // camera is; it does not aim at the runner, so pan and tilt turn it.
  mCreativeCameraOption = mDefaultCameraOption;
  mCreativeCameraOption.isLookAt = false;
  CameraOptionRecord record;
  // A usable record replaces the whole option, including the isLookAt set just above. Problem
  // gives a description, and an empty one means the record can be used.
  if (SavedRecord::Load(CAMERA_KEY, record).Found) {
    if (const std::string problem = record.Problem(); problem.empty())
      mCreativeCameraOption = record.ToOption();
    else
      spdlog::error("CreativePanel : the stored {} is not usable ({}); the free camera starts from the game's camera",
                    CAMERA_KEY, problem);
  }
  // Set-up only decides whether the sliders respond; their listeners are attached in
  // OnCameraToggle.
  const bool on = CameraToggle && CameraToggle->IsOn();
  for (engine::Slider* s :
       {CameraSliderX, CameraSliderY, CameraSliderZ, CameraSliderFov, CameraSliderPan, CameraSliderTilt})
    if (s) s->Interactable = on;
}

void CreativePanel::OnCameraToggle() {
  // CameraToggle is not checked for null because this runs as that toggle's own handler. The same
  // holds for the other toggle handlers.
  const bool on = CameraToggle->IsOn();
  engine::Slider* sliders[] = {CameraSliderX,   CameraSliderY,   CameraSliderZ,
                               CameraSliderFov, CameraSliderPan, CameraSliderTilt};
  // Dropped in both directions, so that switching on again does not handle a slider move twice.
  mSliderListeners.Clear();
  for (int i = 0; i < 6; ++i) {
    if (!sliders[i]) continue;
    sliders[i]->Interactable = on;
    if (on) mSliderListeners += sliders[i]->OnValueChanged.Subscribe([this, i](float v) { OnCameraSlider(i, v); });
  }
  CameraManager* cm = GetGameManager() ? GetGameManager()->CameraManager : nullptr;
  if (on) {
    const CameraOption& o = mCreativeCameraOption;
    // In the order of SliderIndex. Pan is the turn about y and tilt the turn about x, so
    // Rotation.y comes before Rotation.x.
    const float values[] = {o.Offset.x, o.Offset.y, o.Offset.z, o.FOV, o.Rotation.y, o.Rotation.x};
    // The listeners are already attached, so a set with notification would run OnCameraSlider and
    // save the option for each slider.
    for (int i = 0; i < 6; ++i)
      if (sliders[i]) sliders[i]->SetValueWithoutNotify(values[i]);
    mFreeCamera = true;
    // A stored option may itself aim; release is then false and the camera keeps a target.
    ReleaseAim(!mCreativeCameraOption.isLookAt);
    if (cm) cm->TranslateCamera(mCreativeCameraOption);
  } else {
    mFreeCamera = false;
    ReleaseAim(false);
    if (cm) cm->TranslateCamera(mDefaultCameraOption);
  }
}

void CreativePanel::OnCameraSlider(int slider, float value) {
  CameraOption& o = mCreativeCameraOption;
  switch (slider) {
    case SLIDER_X:
      o.Offset.x = value;
      break;
    case SLIDER_Y:
      o.Offset.y = value;
      break;
    case SLIDER_Z:
      o.Offset.z = value;
      break;
    case SLIDER_FOV:
      o.FOV = value;
      break;
    case SLIDER_PAN:
      // The option holds the turn in both Rotation and Angle, so pan and tilt write the two
      // together to keep them equal.
      o.Rotation.y = value;
      o.Angle.y = value;
      break;
    case SLIDER_TILT:
      o.Rotation.x = value;
      o.Angle.x = value;
      break;
    default:
      // An unknown index neither moves the camera nor saves the option.
      return;
  }
  ApplyAndStoreCamera();
}

void CreativePanel::ApplyAndStoreCamera() {
  if (CameraManager* cm = GetGameManager() ? GetGameManager()->CameraManager : nullptr)
    cm->TranslateCamera(mCreativeCameraOption);
  // Saved on each slider change, even when there is no camera manager to move.
  SavedRecord::Save(CAMERA_KEY, CameraOptionRecord::From(mCreativeCameraOption));
}

// With release false the aim comes back only if the game's platform camera was aiming in the first
// place; otherwise LookAt is left as it is.
void CreativePanel::ReleaseAim(bool release) {
  CameraManager* cm = GetGameManager() ? GetGameManager()->CameraManager : nullptr;
  engine::VirtualCamera* cam = cm ? cm->VirtualCamera : nullptr;
  if (!cam) return;
  if (release)
    cam->LookAt = nullptr;
  else if (mDefaultCameraOption.isLookAt)
    cam->LookAt = cm->GetTarget();
}

void CreativePanel::Update() {
  // The game's flow shows its panels again as the run goes on (the HUD at the
  // start of a run); while the UI is hidden for filming they stay hidden.
  if (mToolOn && InGameUIToggle && InGameUIToggle->IsOn())
    for (engine::Node* n : PanelElements)
      if (n && n->ActiveSelf()) n->SetActive(false);
  // With the free camera off, or with an option that aims, the current aim is left alone.
  if (!mFreeCamera || mCreativeCameraOption.isLookAt) return;
  CameraManager* cm = GetGameManager() ? GetGameManager()->CameraManager : nullptr;
  // The run films the milestones with an aimed camera of its own; back on the
  // track the free camera takes the aim off again.
  if (cm && cm->VirtualCamera && cm->VirtualCamera->LookAt && cm->CurrentCameraType == CameraTypes::Platform)
    cm->VirtualCamera->LookAt = nullptr;
}

// --- sky ------------------------------------------------------------------------

void CreativePanel::SetUpBackground() {
  if (BackgroundToggle)
    BackgroundToggle->Initialize(
        UIManager, [this] { OnBackgroundToggle(); }, true);
  // The presets are attached here and not in the toggle's handler; with the background off it is
  // their interaction that is switched off. The colour is read from the preset's image at the
  // click.
  for (CustomButton* preset : BackgroundPresetButtons)
    if (preset)
      mPresetListeners += preset->OnClick.Subscribe([this, preset] {
        if (engine::Image* image = preset->Image()) PickBackgroundColor(image->Color);
      });
  // A stored colour only prepares the creative sky and the text field; set-up does not hand that
  // sky to the scene.
  if (const std::optional<glm::vec4> stored = LoadColor(BACKGROUND_KEY)) {
    engine::Material& sky = CreativeSky();
    sky.SetColor(engine::ColorProperty::Top, *stored);
    sky.SetColor(engine::ColorProperty::Bottom, *stored);
    if (BackgroundColorInputField) BackgroundColorInputField->SetTextWithoutNotify(HtmlColor::ToHexRGB(*stored));
  }
  const bool on = BackgroundToggle && BackgroundToggle->IsOn();
  for (CustomButton* preset : BackgroundPresetButtons)
    if (preset) preset->SetInteraction(on);
  SetInteractable(BackgroundColorInputField, on);
  if (BackgroundColorPicker) BackgroundColorPicker->SetInteractable(on);
}

engine::Material& CreativePanel::CreativeSky() {
  // Made on first use as a copy, so that colouring it leaves DefaultMatSkyBox as it was, ready for
  // when the toggle goes off. The suffix tells the two apart by name.
  if (!mCreativeSkyBox) {
    mCreativeSkyBox = DefaultMatSkyBox ? *DefaultMatSkyBox : engine::Material("CreativeSky", glm::vec4(1.0f));
    mCreativeSkyBox->Name += " (creative)";
  }
  return *mCreativeSkyBox;
}

void CreativePanel::SetSceneSky(const engine::Material* sky) {
  // Recorded even when there is no camera to paint.
  mSceneSky = sky;
  engine::Node* cameraNode = GetScene() ? GetScene()->MainCamera() : nullptr;
  engine::Camera* camera = cameraNode ? cameraNode->GetComponent<engine::Camera>() : nullptr;
  if (!sky || !camera) return;
  // The camera is given the two colours and not the material, so a later change of the material
  // shows only after another call of SetSceneSky.
  camera->SkyTop = sky->GetColor(engine::ColorProperty::Top);
  camera->SkyBottom = sky->GetColor(engine::ColorProperty::Bottom);
}

void CreativePanel::OnBackgroundToggle() {
  const bool on = BackgroundToggle->IsOn();
  // Attached again only when switching on, so a background that is off ignores the picker and the
  // text field.
  mBackgroundListeners.Clear();
  if (on) {
    if (BackgroundColorPicker)
      mBackgroundListeners +=
          BackgroundColorPicker->OnColorPicked.Subscribe([this](const glm::vec4& c) { PickBackgroundColor(c); });
    if (BackgroundColorInputField) {
      mBackgroundListeners += BackgroundColorInputField->OnValueChanged.Subscribe(
          [this](const std::string& text) { OnBackgroundText(text); });
      mBackgroundListeners += BackgroundColorInputField->OnEndEdit.Subscribe(
          [this](const std::string& text) { OnBackgroundEndEdit(text); });
    }
    // The creative sky comes back with the colours it last had, which may be the stored ones.
    SetSceneSky(&CreativeSky());
  } else {
    SetSceneSky(DefaultMatSkyBox);
  }
  for (CustomButton* preset : BackgroundPresetButtons)
    if (preset) preset->SetInteraction(on);
  SetInteractable(BackgroundColorInputField, on);
  if (BackgroundColorPicker) BackgroundColorPicker->SetInteractable(on);
}

void CreativePanel::PickBackgroundColor(const glm::vec4& color) {
  if (BackgroundColorInputField) {
    // Without notification, since the new text would otherwise return through OnBackgroundText and
    // be taken for typing.
    BackgroundColorInputField->SetTextWithoutNotify(HtmlColor::ToHexRGB(color));
    BackgroundColorInputField->CaretColor = color;
  }
  // A pick is final, so the colours remembered from unfinished typing are dropped; a text refused
  // later goes back to this pick.
  mSkyBeforeTyping.reset();
  PaintSky(color);
  SavedRecord::Save(BACKGROUND_KEY, ColorRecord::From(color));
  Accept();
}

void CreativePanel::PaintSky(const glm::vec4& color) {
  engine::Material& sky = CreativeSky();
  // Top and bottom get the same colour, which makes the sky one flat tone.
  sky.SetColor(engine::ColorProperty::Top, color);
  sky.SetColor(engine::ColorProperty::Bottom, color);
  SetSceneSky(&sky);
}

void CreativePanel::OnBackgroundText(const std::string& text) {
  // The sky follows the text while it is typed; a text refused in the end
  // takes the sky back to where it was before.
  if (!mSkyBeforeTyping) {
    // Taken on the first change of an edit, before any painting. Taken later it would hold a
    // half-typed colour, such as the #FF8 met on the way to #FF8800.
    const engine::Material& sky = CreativeSky();
    mSkyBeforeTyping.emplace(sky.GetColor(engine::ColorProperty::Top), sky.GetColor(engine::ColorProperty::Bottom));
  }
  glm::vec4 color;
  if (!HtmlColor::TryParse(text, color)) return;  // maybe half typed; judged when the edit ends
  if (BackgroundColorInputField) BackgroundColorInputField->CaretColor = color;
  PaintSky(color);
}

// An edit ends in one of three ways: a colour is painted, another text restores the earlier sky
// with a message, and an empty text restores it without one.
void CreativePanel::OnBackgroundEndEdit(const std::string& text) {
  glm::vec4 color;
  if (HtmlColor::TryParse(text, color)) {
    // Also the text an Escape brought back.
    PaintSky(color);
    Accept();
  } else {
    if (mSkyBeforeTyping) {
      engine::Material& sky = CreativeSky();
      sky.SetColor(engine::ColorProperty::Top, mSkyBeforeTyping->first);
      sky.SetColor(engine::ColorProperty::Bottom, mSkyBeforeTyping->second);
      // The restored material reaches the camera only through this call.
      SetSceneSky(&sky);
    }
    if (!text.empty()) Refuse(HtmlColor::Refusal(text));
  }
  // Forgotten however the edit ended, so that the next one records its own starting colours.
  mSkyBeforeTyping.reset();
}

// --- ground ---------------------------------------------------------------------

void CreativePanel::SetUpForeground() {
  if (ForegroundToggle)
    ForegroundToggle->Initialize(
        UIManager, [this] { OnForegroundToggle(); }, true);
  for (CustomButton* preset : ForegroundPresetButtons)
    if (preset)
      mPresetListeners += preset->OnClick.Subscribe([this, preset] {
        if (engine::Image* image = preset->Image()) PickForegroundColor(image->Color);
      });
  // Without a stored colour the toggle starts from the ground's own colour.
  if (Foreground) mSavedColor = Foreground->GetColor(engine::ColorProperty::BaseColor);
  // A stored colour takes precedence over the ground's own. It is only remembered here; set-up
  // does not paint the ground.
  if (const std::optional<glm::vec4> stored = LoadColor(FOREGROUND_KEY)) mSavedColor = *stored;
  const bool on = ForegroundToggle && ForegroundToggle->IsOn();
  for (CustomButton* preset : ForegroundPresetButtons)
    if (preset) preset->SetInteraction(on);
  SetInteractable(ForegroundColorInputField, on);
  if (ForegroundColorPicker) ForegroundColorPicker->SetInteractable(on);
}

void CreativePanel::OnForegroundToggle() {
  const bool on = ForegroundToggle->IsOn();
  mForegroundListeners.Clear();
  if (on) {
    if (ForegroundColorPicker)
      mForegroundListeners +=
          ForegroundColorPicker->OnColorPicked.Subscribe([this](const glm::vec4& c) { PickForegroundColor(c); });
    if (ForegroundColorInputField) {
      mForegroundListeners += ForegroundColorInputField->OnValueChanged.Subscribe(
          [this](const std::string& text) { OnForegroundText(text); });
      mForegroundListeners += ForegroundColorInputField->OnEndEdit.Subscribe(
          [this](const std::string& text) { OnForegroundEndEdit(text); });
    }
    // Goes the same way as a pick, so that the text field, the ground and the stored record all
    // agree with mSavedColor.
    PickForegroundColor(mSavedColor);
  } else {
    // mSavedColor is not touched by the restore, so switching on again brings the tester's colour
    // back.
    RestoreGround();
  }
  for (CustomButton* preset : ForegroundPresetButtons)
    if (preset) preset->SetInteraction(on);
  SetInteractable(ForegroundColorInputField, on);
  if (ForegroundColorPicker) ForegroundColorPicker->SetInteractable(on);
}

void CreativePanel::PaintGround(const glm::vec4& color) {
  // The copies are made before the first change, so the ground can always go back.
  if (Foreground && !mDefaultForeground) mDefaultForeground = *Foreground;
  if (StartForeground && !mDefaultStartForeground) mDefaultStartForeground = *StartForeground;
  // Unlike the sky, the ground's own materials are changed in place, which is why RestoreGround
  // has to write the copies back.
  if (Foreground) Foreground->SetColor(engine::ColorProperty::BaseColor, color);
  if (StartForeground) StartForeground->SetColor(engine::ColorProperty::BaseColor, color);
}

void CreativePanel::RecolourGround(const glm::vec4& color) {
  PaintGround(color);
  // An accepted colour ends the preview, so a text refused afterwards has nothing to undo.
  mGroundPreviewed = false;
  // Kept as the colour the toggle shows when it is switched on again.
  mSavedColor = color;
  SavedRecord::Save(FOREGROUND_KEY, ColorRecord::From(color));
}

void CreativePanel::PickForegroundColor(const glm::vec4& color) {
  if (ForegroundColorInputField) {
    // Without notification, so that the rewritten text is not handled as typing.
    ForegroundColorInputField->SetTextWithoutNotify(HtmlColor::ToHexRGB(color));
    ForegroundColorInputField->CaretColor = color;
  }
  RecolourGround(color);
  Accept();
}

void CreativePanel::OnForegroundText(const std::string& text) {
  glm::vec4 color;
  if (!HtmlColor::TryParse(text, color)) return;  // judged when the edit ends
  // Shown while typing; written out in full and kept when the edit ends, so a
  // colour being typed is not rewritten under the caret.
  if (ForegroundColorInputField) ForegroundColorInputField->CaretColor = color;
  // Painted without RecolourGround, because mSavedColor must keep the last accepted colour for a
  // refused text to return to.
  PaintGround(color);
  mGroundPreviewed = true;
}

void CreativePanel::OnForegroundEndEdit(const std::string& text) {
  glm::vec4 color;
  if (HtmlColor::TryParse(text, color)) {
    // Also rewrites the field in full form: an accepted "#f80" becomes "#FF8800".
    PickForegroundColor(color);
    return;
  }
  // A text that never was a colour has not touched the ground. The way back is mSavedColor and not
  // the original material, because the toggle is still on.
  if (mGroundPreviewed) {
    PaintGround(mSavedColor);
    mGroundPreviewed = false;
  }
  if (!text.empty()) Refuse(HtmlColor::Refusal(text));
}

// A missing copy means that the material was never painted. The copies are kept, so the ground can
// be restored more than once.
void CreativePanel::RestoreGround() {
  if (Foreground && mDefaultForeground) *Foreground = *mDefaultForeground;
  if (StartForeground && mDefaultStartForeground) *StartForeground = *mDefaultStartForeground;
}

// The ground materials are not owned by value here but reached through pointers, so a tester's
// colour could stay in them after the panel is gone.
void CreativePanel::OnDestroy() { RestoreGround(); }

// --- the other controls ---------------------------------------------------------

void CreativePanel::OnInGameUIToggle() {
  // The toggle being on means hidden. Switching it off activates all the listed elements, whatever
  // state they had before.
  const bool hide = InGameUIToggle->IsOn();
  for (engine::Node* n : PanelElements)
    if (n) n->SetActive(!hide);
}

void CreativePanel::OnNoAdsToggle() {
  GameManager* gm = GetGameManager();
  if (gm && gm->AdsManager) gm->AdsManager->SetCreativeModeActive(NoAdsToggle->IsOn());
}

void CreativePanel::OnSfxToggle() {
  GameManager* gm = GetGameManager();
  // The toggle being on means silence, hence the negation.
  if (gm && gm->SoundManager) gm->SoundManager->IsSoundOn = !SfxToggle->IsOn();
}

void CreativePanel::OnResetGame() {
  GameManager* gm = GetGameManager();
  // The order matters: the services forget their state before the player data is reset, and the
  // reload is asked for last. The request is only recorded, so the panel can still be hidden in
  // the living scene.
  GameReset::ClearServices(gm);
  if (gm && gm->JsonConverter) gm->JsonConverter->ResetAndReloadPlayerData();
  if (GetScene()) SceneReload::Request(*GetScene());
  HidePanel();
}

void CreativePanel::OnAddMoney() {
  const std::string text = AddMoneyInputField ? AddMoneyInputField->GetText() : std::string();
  const std::optional<int> amount = engine::RemoteConfigStore::ParseInt(text);
  // A text that cannot be read as a number leaves the coins alone and is quoted in the message.
  if (!amount) {
    Refuse("\"" + text + "\" is not a whole number of coins");
    return;
  }
  GameManager* gm = GetGameManager();
  if (gm && gm->PlayerManager) gm->PlayerManager->CoinCountUpdated(*amount);
  Accept();
}

void CreativePanel::OnOpenLevel() {
  const std::string text = LevelNumberInputField ? LevelNumberInputField->GetText() : std::string();
  const std::optional<int> level = engine::RemoteConfigStore::ParseInt(text);
  if (!level) {
    Refuse("\"" + text + "\" is not a level number");
    return;
  }
  if (*level < 1) {
    // Levels count from 1; a lower number would index before the level lists.
    Refuse("Level " + std::to_string(*level) + " does not exist: levels start at 1");
    return;
  }
  Accept();
  // A second request within the delay replaces the first, so only the level typed last is opened.
  StopRoutine(mOpenLevelRoutine);
  mOpenLevelRoutine = StartRoutine(OpenLevelRoutine(*level));
  HidePanel();
}

engine::Routine CreativePanel::OpenLevelRoutine(int level) {
  GameManager* gm = GetGameManager();
  Player* player = gm && gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr;
  // The runner is stopped before the wait, so that the old run does not go on during the delay.
  if (player) player->StopMove();
  co_await engine::WaitForSeconds(OPEN_LEVEL_DELAY);
  if (!gm) co_return;
  // The level number is set before the level data is updated from it, and both come before the
  // restart.
  if (gm->PlayerManager) gm->PlayerManager->SetLevelData(level);
  // The typed level's own layout by the level order, as after a completed level.
  if (gm->LevelManager) gm->LevelManager->UpdateCurrentLevelPassedData(true);
  gm->RestartGame();
}

void CreativePanel::Refuse(std::string message) {
  // Logged before the move below, after which message must not be read.
  spdlog::warn("CreativePanel : {}", message);
  mMessage = std::move(message);
  if (MessageText) MessageText->SetText(mMessage);
}

void CreativePanel::Accept() {
  // An empty mMessage means that no refusal is on show, so the text is left alone.
  if (mMessage.empty()) return;
  mMessage.clear();
  if (MessageText) MessageText->SetText("");
}
