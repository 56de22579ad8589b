// The cutscene runner: the per-frame order around a script, the beats scripts share, the overlay and the
// message window, and the scene builder of every cutscene map.
#include "screens/cutscenes/DemoTask.h"

#include <cstring>

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/MapData.h"
#include "framework/SceneTasks.h"
#include "framework/Sound.h"
#include "framework/Texts.h"
#include "platform/Platform.h"
#include "play/Effects.h"
#include "play/PlayerTask.h"
#include "screens/cutscenes/DemoSkipTask.h"

namespace {

constexpr int kTaskLayer = 8;
constexpr int kPlayerLayer = 1;
// Every skip jumps to this step, and the message window is hidden while the runner is in it.
constexpr int32_t kEndStep = 15;
constexpr int kSkipSlot = 5;

// Under the cutscene viewer these kinds go on into the next map; every other kind returns to the title.
bool KeepsRunUnderViewer(int32_t kind) {
  return kind == 211 || kind == 212 || kind == 250 || kind == 261 || kind == 262;
}

}  // namespace

// The constructor does not register the runner, so this call is where it enters update layer 8.
void BuildCutsceneScene(MapData* map) { (new DemoTask(map))->CharRegist(kTaskLayer); }

DemoTask::DemoTask(MapData* sceneMap) : Character(-1, 0, 0) {
  map = sceneMap;
  hitShape = 0;
  drawLayer = 2;
  script = ScriptOf(map != nullptr ? map->kind : 0);
}

// Kinds map one by one, with gaps: 250 runs Demo20 but 261 runs Demo22, and kinds 214 to 249 or
// 252 to 260 give nullptr.
DemoTask::Script DemoTask::ScriptOf(int32_t kind) {
  switch (kind) {
    case 200: return &DemoTask::Demo0;
    case 201: return &DemoTask::Demo1;
    case 202: return &DemoTask::Demo2;
    case 203: return &DemoTask::Demo3;
    case 204: return &DemoTask::Demo4;
    case 205: return &DemoTask::Demo5;
    case 206: return &DemoTask::Demo6;
    case 207: return &DemoTask::Demo7;
    case 208: return &DemoTask::Demo8;
    case 209: return &DemoTask::Demo9;
    case 210: return &DemoTask::Demo10;
    case 211: return &DemoTask::Demo11;
    case 212: return &DemoTask::Demo12;
    case 213: return &DemoTask::Demo13;
    case 250: return &DemoTask::Demo20;
    case 251: return &DemoTask::Demo21;
    case 261: return &DemoTask::Demo22;
    case 262: return &DemoTask::Demo23;
    case 263: return &DemoTask::Demo24;
    case 270: return &DemoTask::ClosingScene;
    default: return nullptr;
  }
}

void DemoTask::Update() {
  // Without a script nothing is counted or drawn, but the viewer check below still runs each
  // update.
  if (script != nullptr) {
    script(*this);
    // The banner updates after the runner, so a skip is seen one frame after the third press.
    if (skippable && slots[kSkipSlot] == 2) {
      // frame is set to 0 here and incremented below, so the script first sees step 15 at frame 1,
      // just as after a MoveTo made inside it; clearing the word stops the jump from repeating,
      // and skipTaken keeps SkipTaken true afterwards.
      frame = 0;
      phase = kEndStep;
      slots[kSkipSlot] = 0;
      skipTaken = 1;
    }
    ++frame;
    DrawRegist();
  }
  // During step 15 the scripted players' command words are cleared every update, so no scripted
  // player keeps acting while the scene fades out.
  if (phase == kEndStep) slots[8] = slots[9] = slots[10] = 0;
  const int32_t kind = map != nullptr ? map->kind : 0;
  // This is checked after the script, so a map load that End writes in this same update becomes a
  // return to the title unless the kind is one that carries on.
  if (RunState.cheatViewerReturn && SceneRequest == kSceneLoadMap && !KeepsRunUnderViewer(kind)) {
    SceneRequest = kSceneToTitle;
  }
}

void DemoTask::Draw() {
  SetBlendMode(kBlendAlpha, fadeAlpha);
  PaintRectangle(0, 0, 800, 600, MakeColor(fadeRed, fadeGreen, fadeBlue), 1);
  SetBlendMode(kBlendNone, 0);
  const int32_t kind = map != nullptr ? map->kind : 0;
  // Kind 200 shows its red text only in steps 0 to 2, and only once a text is shown.
  if (kind == 200 && textShown && phase < kEndStep && phase <= 2) {
    // The opening's alarm text: red, centred, without a window.
    SetBrightness(255, 0, 0);
    Texts::Run(0, 0, 1, 0, 160);
    SetBrightness(255, 255, 255);
  } else if ((kind == 213 && phase >= 9) || (kind == 262 && phase == 6)) {
    Texts::Run(0, 0, 1, 0, 220);
  } else if (textShown && phase != kEndStep) {
    Texts::Run(1, 1, 0, -100, -100);
  }
}

// With the default amount of 5 the overlay goes from 255 to 0 in 51 calls, and the 51st call moves
// to step 1.
void DemoTask::FadeIn(int32_t amount) {
  fadeAlpha -= amount;
  if (fadeAlpha <= 0) {
    fadeAlpha = 0;
    MoveTo(1);
  }
}

void DemoTask::MoveTo(int32_t step, bool keepFrame) {
  phase = step;
  if (!keepFrame) frame = 0;
}

void DemoTask::LoadText(const char* name, int32_t period, int32_t typingSound) {
  Texts::LoadScript(name);
  Texts::typingFrames = period;
  Texts::typingEffect = typingSound;
  // The load has put its message in the window title; the scene plays on without the text.
  textMissing = Texts::script == nullptr ? 1 : 0;
  // A missing text is marked finished at once so that TextDone holds; GoOn then leaves that flag
  // alone.
  Texts::finished = textMissing;
  textShown = 1;
}

void DemoTask::GoOn() {
  if (!textMissing) Texts::finished = 0;
}

bool DemoTask::TextDone() const { return textMissing || Texts::finished != 0; }

// Slots 1 to 4 read actorDirection[0] to [3], where -1 means no cue; a slot outside 1 to 4 gives
// false even when the text is missing.
bool DemoTask::CueSet(int slot) const {
  if (slot < 1 || slot > 4) return false;
  return textMissing || Texts::actorDirection[slot - 1] != -1;
}

bool DemoTask::CueIs(int slot, int32_t value) const {
  if (slot < 1 || slot > 4) return false;
  return textMissing || Texts::actorDirection[slot - 1] == value;
}

void DemoTask::StartSkipBanner() {
  new DemoSkipTask(&slots[kSkipSlot]);
  skippable = 1;
}

// The banner writes 2 after the runner has run, so in the next update the script runs before the
// jump; the word test covers that one call, and skipTaken covers every later one.
bool DemoTask::SkipTaken() const { return skipTaken != 0 || (skippable && slots[kSkipSlot] == 2); }

int32_t DemoTask::Kind() const { return map != nullptr ? map->kind : 0; }

void DemoTask::Flash() {
  fadeAlpha = 255;
  fadeRed = fadeGreen = fadeBlue = 255;
}

void DemoTask::Shake(int32_t frames, int32_t strength) { new ShakeScreenTask(frames, strength, map); }

void DemoTask::Music(const char* path, int32_t loop) {
  PlayTune(path, loop);
  // Only this exact path string marks the tune as heard.
  if (std::strcmp(path, "./bgm/demo2.ptcop") == 0) ProgressFlags.tuneHeard[8] = 1;
}

// The player registers in update layer 1 and reads slots[slot] as its command word, so slot must
// be 0 to 10, within the 11 slots.
void DemoTask::AddPlayer(int32_t character, int px, int py, int32_t face, int slot) {
  (new PlayerTask(px, py, face, &slots[slot], character, map))->CharRegist(kPlayerLayer);
}

// A field point becomes a screen point by subtracting ViewOffset before the layer lookup; with no
// map or no playing layer the answer is kTileWall.
int32_t DemoTask::ClassAt(double fieldX, double fieldY) const {
  const LayerData* layer = map != nullptr ? map->PlayingLayer() : nullptr;
  if (layer == nullptr) return kTileWall;
  return layer->TileClassAt(static_cast<int>(fieldX) - ViewOffset.x, static_cast<int>(fieldY) - ViewOffset.y, 1);
}

bool DemoTask::TrappedAt(double fieldX, double fieldY) const {
  const LayerData* layer = map != nullptr ? map->PlayingLayer() : nullptr;
  if (layer == nullptr) return false;
  const int index =
      layer->TileIndex(static_cast<int>(fieldX) - ViewOffset.x, static_cast<int>(fieldY) - ViewOffset.y);
  // A negative index stands for a point outside the layer and reads as not trapped.
  return index >= 0 && layer->trapped[index] != 0;
}

// Buttons outside masks read as 0, so the player sees only the buttons the script allows.
void DemoTask::PassInput(int slot, int32_t masks) { slots[slot] = InputState.word & masks; }

void DemoTask::StopMusic() { StopTune(); }

void DemoTask::End(int32_t request, int32_t amount, int red, int green, int blue) {
  // The colour is taken only while the overlay is below 255: called while it is already at 255, as
  // right after Flash, End keeps the old colour and ends in the same update. From 0 at 5 per
  // update the cover takes 51 updates.
  if (fadeAlpha < 255) {
    fadeRed = red;
    fadeGreen = green;
    fadeBlue = blue;
    fadeAlpha += amount;
    if (fadeAlpha > 255) fadeAlpha = 255;
  }
  // The dead flag guards this block, so the tune is stopped and the request written once even if
  // End keeps being called.
  if (fadeAlpha >= 255 && !dead) {
    StopTune();
    SceneRequest = request;
    dead = 1;
  }
}
