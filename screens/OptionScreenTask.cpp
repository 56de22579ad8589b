// The options screen and the control configuration.
#include "screens/OptionScreenTask.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/Input.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "screens/MenuLook.h"

namespace {

// Values of phase that Update and Draw dispatch on; the menu enters a configuration, the
// configuration returns to kMenu, and any other value does nothing.
enum Mode : int32_t { kMenu = 0, kPadConfig = 1, kKeyConfig = 2 };

// Cursor indices of the items that react to decide. kFirstActionStep is the first step with an
// action (Shot), and kFinishedStep is the step after the last row, where the completion prompt
// shows.
constexpr int kItemBack = 6;
constexpr int kItemPad = 4;
constexpr int kItemKeyboard = 5;
constexpr int kFinishedStep = 11;
constexpr int kFirstActionStep = 4;

struct TwoLanguages {
  const char* japanese = nullptr;
  const char* english = nullptr;
};

const char* Pick(const TwoLanguages& t) { return ByLanguage(t.japanese, t.english); }

constexpr TwoLanguages kItemTexts[7] = {
    {"言語（Language）", "Language（言語）"},
    {"BGM音量", "BGM Volume"},
    {"SE音量", "SE Volume"},
    {"画面モード", "Display Mode"},
    {"操作設定（ゲームパッド）", "Controls (Gamepad)"},
    {"操作設定（キーボード）", "Controls (Keyboard)"},
    {"戻る", "Back"},
};
// Text rows are 38 apart within a group, with a 58 gap before the control items and before Back.
constexpr int kItemTextY[7] = {100, 138, 176, 214, 272, 310, 368};

// Each item has up to three help lines; unset entries are null and draw nothing, so the control
// items show two lines in English.
constexpr TwoLanguages kHelp[7][3] = {
    {{"言語を変更します。", "Select your language."}},
    {{"BGMの音量を変更します。", "Adjust the background music volume."}},
    {{"効果音の音量を変更します。", "Adjust the volume of sound effects."}},
    {{"ウインドウとフルスクリーンを切り替えます。", "This setting toggles between windowed and fullscreen mode."},
     {"設定の反映にはソフトの再起動が必要です。", "You must restart the program for this to take effect."}},
    {{"ゲームパッドでの操作設定を行います。", "Configure the controls when using a gamepad."},
     {"決定ボタンを押すと設定画面に移ります。", "Push the buttons in succession as shown on the screen."},
     {"指示に従って、順番に使用するボタンを押してください。", nullptr}},
    {{"キーボードでの操作設定を行います。", "Configure the controls when using the keyboard."},
     {"決定キーを押すと設定画面に移ります。", "Push the keys in succession as shown on the screen."},
     {"指示に従って、順番に使用するキーを押してください。", nullptr}},
    {{"設定を保存して前の画面に戻ります。", "Save settings and return to the previous screen."}},
};

// The eleven rows of the configuration screens: four directions (keyboard only), then seven actions.
constexpr TwoLanguages kRowTexts[11] = {
    {"上", "Up"},           {"下", "Down"},        {"左", "Left"},       {"右", "Right"},
    {"ショット", "Shot"},   {"穴掘り", "Dig"},     {"穴埋め", "Fill"},   {"シールド", "Shield"},
    {"テレポート", "Teleport"}, {"フラッシュ", "Flash"}, {"ポーズ", "Pause"},
};

constexpr TwoLanguages kNotInDemo = {"（体験版では使用しない操作です。）",
                                     "(This operation is not used in the demo version.)"};

// Prompts by step: a first line and an optional second one.
struct Prompt {
  TwoLanguages first;
  TwoLanguages second = {};
};

// Indexed by configStep; the pad pass starts at step 4, so the first four entries are never drawn.
constexpr Prompt kPadPrompts[12] = {
    {},
    {},
    {},
    {},
    {{"ショットに使用するボタンを押してください。", "Press the button to use for shooting."}},
    {{"穴掘りに使用するボタンを押してください。", "Press the button to use for digging a hole."}},
    {{"穴埋めに使用するボタンを押してください。", "Press the button to use for filling a hole."}},
    {{"シールドに使用するボタンを押してください。", "Press the button to use for the shield."}},
    {{"テレポートに使用するボタンを押してください。", "Press the button to use for teleporting."}, kNotInDemo},
    {{"フラッシュに使用するボタンを押してください。", "Press the button to use for flash filling."}, kNotInDemo},
    {{"ポーズに使用するボタンを押してください。", "Press the button to use for posing."}},
    {{"設定が完了しました。", "Configuration complete."},
     {"何かボタンを押すとオプション画面に戻ります。", "Press any button to return to the Options Menu."}},
};

constexpr Prompt kKeyPrompts[12] = {
    {{"上移動に使用するキーを押してください。", "Press the key to use for moving up."}},
    {{"下移動に使用するキーを押してください。", "Press the key to use for moving down."}},
    {{"左移動に使用するキーを押してください。", "Press the key to use for moving left."}},
    {{"右移動に使用するキーを押してください。", "Press the key to use for moving right."}},
    {{"ショットに使用するキーを押してください。", "Press the key to use for shooting."}},
    {{"穴掘りに使用するキーを押してください。", "Press the key to use for digging a hole."}},
    {{"穴埋めに使用するキーを押してください。", "Press the key to use for filling a hole."}},
    {{"シールドに使用するキーを押してください。", "Press the key to use for the shield."}},
    {{"テレポートに使用するキーを押してください。", "Press the key to use for teleporting."}, kNotInDemo},
    {{"フラッシュに使用するキーを押してください。", "Press the key to use for flash filling."}, kNotInDemo},
    {{"ポーズに使用するキーを押してください。", "Press the key to use for posing."}},
    {{"設定が完了しました。", "Configuration complete."},
     {"何かキーを押すとオプション画面に戻ります。", "Press any key to return to the Options Menu."}},
};

// Where the recommended button of each pad step blinks, and the cell of the pad picture shown there.
struct BlinkCell {
  int x, y, srcX, srcY, w, h;
};
constexpr BlinkCell kBlinkCells[7] = {
    {272, 327, 0, 140, 30, 30}, {322, 327, 0, 140, 30, 30}, {297, 352, 0, 140, 30, 30},
    {97, 272, 40, 140, 70, 20}, {297, 302, 0, 140, 30, 30}, {280, 272, 40, 160, 70, 20},
    {219, 350, 0, 170, 20, 10},
};

// The assignment fields by step: the pad masks of steps 4..10 and the keys of steps 0..10.
int32_t* PadField(int step) {
  // The table is rebuilt on each call from KeyConfig's fields. Step 6 gives fields[2], the Fill
  // mask, and any step outside 4..10 gives nullptr.
  KeyConfigGroup& k = KeyConfig;
  int32_t* const fields[7] = {&k.padShot, &k.padDig, &k.padFill, &k.padShield, &k.padTeleport, &k.padFlash, &k.padPause};
  return step >= kFirstActionStep && step < kFinishedStep ? fields[step - kFirstActionStep] : nullptr;
}

int32_t* KeyField(int step) {
  KeyConfigGroup& k = KeyConfig;
  int32_t* const fields[11] = {&k.keyUp,  &k.keyDown, &k.keyLeft,   &k.keyRight,    &k.keyShot, &k.keyDig,
                               &k.keyFill, &k.keyShield, &k.keyTeleport, &k.keyFlash, &k.keyPause};
  return step >= 0 && step < kFinishedStep ? fields[step] : nullptr;
}

// Clearing the lowest set bit leaves zero only when one bit is set: 16 passes, while 48 (16 + 32)
// does not.
bool SingleBit(int32_t word) { return word != 0 && (word & (word - 1)) == 0; }

// A volume of the settings as a level 0..10, single precision and truncated; values from a foreign
// settings file are held to the range.
int32_t LevelOf(float volume) {
  const float scaled = volume * 10.0f;
  // A NaN volume reads as level 6; a volume of 0.65 scales to 6.5 and truncates to 6.
  if (std::isnan(scaled)) return 6;
  if (scaled <= 0.0f) return 0;
  if (scaled >= 10.0f) return 10;
  return static_cast<int32_t>(scaled);
}

float VolumeOf(int32_t level) {
  // Level 7 gives 0.7, and the clamp keeps the result within 0..1 for any level.
  const float volume = static_cast<float>(level) * 0.1f;
  if (volume < 0.0f) return 0.0f;
  if (volume > 1.0f) return 1.0f;
  return volume;
}

// Swaps 0 and 1; any other value stays.
bool Toggle(int32_t& value) {
  // A value other than 0 or 1 is left alone and reported, so ChangeValue plays no sound for it.
  if (value != 0 && value != 1) return false;
  value = 1 - value;
  return true;
}

void DrawRowBar(int left, int row, int strength) {
  // Row bars are 40 high and 50 apart; row 0 spans y 222 to 262, 8 above its text at 230.
  DrawMenuBar(left, 222 + 50 * row, left + 375, 262 + 50 * row, strength);
}

void DrawPromptLines(const Prompt& prompt) {
  DrawMenuText(60, 116, Pick(prompt.first));
  // The second line is drawn only when it has a Japanese text; an entry without one is skipped in
  // both languages.
  if (prompt.second.japanese != nullptr) DrawMenuText(60, 154, Pick(prompt.second));
}

}  // namespace

bool OpenOptionScreen(int32_t context, uint8_t* done) {
  // Only contexts 0 and 1 create a screen, so the constructor registers in exactly one of its two
  // places.
  if (context != 0 && context != 1) return false;
  new OptionScreenTask(context, done);
  return true;
}

OptionScreenTask::OptionScreenTask(int32_t contextValue, uint8_t* doneFlag)
    : Character(-1, 0, 0), context(contextValue), done(doneFlag) {
  picture = LoadGraphicFile("./data/graphics/pad.png", 0);
  if (done != nullptr) *done = 0;
  // The levels start from the current volumes, so the menu shows those values and steps from them.
  musicLevel = LevelOf(Settings.musicVolume);
  effectLevel = LevelOf(SoundEffect::masterEffectVolume);
  LoadKeyNames(keyNames);
  drawLayer = 3;
  if (context == 0) {
    CharRegist(8);
  } else if (context == 1) {
    CharRegist(0);
  }
}

OptionScreenTask::~OptionScreenTask() {
  if (picture != 0) ReleaseGraphic(picture);
}

void OptionScreenTask::Update() {
  switch (phase) {
    case kMenu: UpdateMenu(); break;
    case kPadConfig: UpdatePadConfig(); break;
    case kKeyConfig: UpdateKeyConfig(); break;
    default: break;
  }
  // The arrow cell alternates between 160 and 200 every 8 frames; frame advances only after all
  // three values are taken from it.
  const int32_t t = frame;
  arrowCellX = 160 + 40 * ((t / 8) % 2);
  iconCellX = MenuIconCellX(t);
  pulse = MenuPulse(t);
  ++frame;
  DrawRegist();
}

void OptionScreenTask::UpdateMenu() {
  if (NewlyPressed(InputBits::Up)) {
    // Adding itemCount − 1 instead of subtracting 1 keeps the left operand non-negative, so Up
    // from the first item wraps to the last.
    cursor = (cursor + itemCount - 1) % itemCount;
    PlaySe(SoundEffect::Dig);
  } else if (NewlyPressed(InputBits::Down)) {
    cursor = (cursor + 1) % itemCount;
    PlaySe(SoundEffect::Dig);
  }
  // Left and right are read apart from up and down, so both can act in one frame, on the already
  // moved cursor.
  if (NewlyPressed(InputBits::Right)) {
    ChangeValue(1);
  } else if (NewlyPressed(InputBits::Left)) {
    ChangeValue(-1);
  }
  if (!DecidePressed()) return;
  switch (cursor) {
    case kItemBack:
      PlaySe(SoundEffect::Defeat);
      // Back saves the settings and raises the caller's flag before the task marks itself dead.
      SaveSettings();
      if (done != nullptr) *done = 1;
      dead = 1;
      break;
    case kItemPad:
      configStep = kFirstActionStep;
      // released is cleared so the first step waits until every button is let go; the decide press
      // still held is then not taken as the Shot button.
      released = 0;
      phase = kPadConfig;
      PlaySe(SoundEffect::Defeat);
      break;
    case kItemKeyboard:
      configStep = 0;
      released = 0;
      phase = kKeyConfig;
      PlaySe(SoundEffect::Defeat);
      break;
    default:
      break;
  }
}

void OptionScreenTask::ChangeValue(int step) {
  switch (cursor) {
    case 0:
      if (!Toggle(Settings.language)) return;
      break;
    case 1: {
      // Adding 10 modulo 11 steps down: level 0 goes to 10, and level 10 stepped up goes to 0.
      musicLevel = (musicLevel + (step > 0 ? 1 : 10)) % 11;
      const float volume = VolumeOf(musicLevel);
      // The new volume plays at once and is stored in the settings that Back saves.
      pxtone_Tune_SetVolume(volume);
      Settings.musicVolume = volume;
      break;
    }
    case 2:
      effectLevel = (effectLevel + (step > 0 ? 1 : 10)) % 11;
      SetSeLevel(effectLevel);
      break;
    case 3:
      if (!Toggle(Settings.windowMode)) return;
      break;
    default:
      return;
  }
  PlaySe(SoundEffect::Fall);
}

void OptionScreenTask::UpdatePadConfig() {
  const int32_t w = InputState.word;
  const int32_t p = InputState.previous;
  // released turns on once no button is down; the first step of the pass needs it.
  if (w == 0) released = 1;
  if (configStep >= kFinishedStep) {
    // Any new press of one or more buttons goes back to the menu.
    if (w != p && w != 0 && w >= 16) {
      PlaySe(SoundEffect::Defeat);
      phase = kMenu;
    }
    return;
  }
  // A step takes a single button that changed this frame and is worth at least 16, and at step 4
  // only after a release. A word of 32 qualifies; a word of 48 does not.
  const bool candidate = w != p && SingleBit(w) && w >= 16 && (configStep != kFirstActionStep || released == 1);
  if (!candidate) return;
  // A button already given to an earlier step in this pass is ignored and the step stays, so no
  // two actions share one button.
  for (int step = kFirstActionStep; step < configStep; ++step) {
    if (*PadField(step) == w) return;  // taken earlier in this pass
  }
  int32_t* field = PadField(configStep);
  if (field == nullptr) return;
  *field = w;
  PlaySe(SoundEffect::Fall);
  ++configStep;
}

void OptionScreenTask::UpdateKeyConfig() {
  // heldKey becomes 0 with no key down, the key code when exactly one key is down, and −1 with
  // several, which never qualifies.
  ReadAllKeys(keyState);
  heldKeyPrev = heldKey;
  int count = 0;
  int32_t only = 0;
  for (int code = 0; code < 256; ++code) {
    if (keyState[code] != 0) {
      ++count;
      only = code;
    }
  }
  heldKey = count == 0 ? 0 : count == 1 ? only : -1;
  if (heldKey == 0) released = 1;
  // Holding a key keeps heldKey unchanged, so it counts once; step 0 also waits for a release so
  // the decide key is not taken.
  const bool candidate = heldKey >= 1 && heldKey != heldKeyPrev && (configStep != 0 || released == 1);
  if (!candidate) return;
  // Unlike the pad, the finished screen is left only by a single new key.
  if (configStep >= kFinishedStep) {
    PlaySe(SoundEffect::Defeat);
    phase = kMenu;
    return;
  }
  // Codes already given to earlier steps are refused, as on the pad.
  for (int step = 0; step < configStep; ++step) {
    if (*KeyField(step) == heldKey) return;
  }
  int32_t* field = KeyField(configStep);
  if (field == nullptr) return;
  *field = heldKey;
  PlaySe(SoundEffect::Fall);
  ++configStep;
}

void OptionScreenTask::Draw() {
  switch (phase) {
    case kMenu: DrawMenu(); break;
    case kPadConfig: DrawPadConfig(); break;
    case kKeyConfig: DrawKeyConfig(); break;
    default: break;
  }
}

void OptionScreenTask::DrawMenu() {
  // Items 0..3 sit 38 apart from 91, items 4 and 5 are shifted down by 20, and Back is at 359;
  // each bar is 9 above its text row, so item 4 is at 263.
  const int barY = cursor <= 3 ? 91 + 38 * cursor : cursor <= 5 ? 111 + 38 * cursor : 359;
  DrawMenuBar(0, barY, 800, barY + 40, pulse);
  DrawMenuCursor(50, barY, iconCellX);
  if (cursor >= 0 && cursor <= 3) {
    BlitGraphicRect(440, barY, arrowCellX, 320, 40, 40, CommonPictures::common, 1, 0, 0);
    BlitGraphicRect(690, barY, arrowCellX, 320, 40, 40, CommonPictures::common, 1, 1, 0);
  }
  DrawMenuTextCentered(40, ByLanguage("オプションメニュー", "OPTIONS MENU"));
  for (int i = 0; i < 7; ++i) DrawMenuText(100, kItemTextY[i], Pick(kItemTexts[i]));
  DrawMenuText(500, 100, ByLanguage("日本語", "English"));
  std::snprintf(numberText, sizeof numberText, "%d", musicLevel);
  DrawMenuText(500, 138, numberText);
  std::snprintf(numberText, sizeof numberText, "%d", effectLevel);
  DrawMenuText(500, 176, numberText);
  DrawMenuText(500, 214,
               Settings.windowMode == 0 ? ByLanguage("フルスクリーン", "Fullscreen") : ByLanguage("ウインドウ", "Windowed"));
  DrawFrameBox(450, 580, 30, 770, 0, 0);
  if (cursor >= 0 && cursor < 7) {
    for (int line = 0; line < 3; ++line) {
      const TwoLanguages& help = kHelp[cursor][line];
      // A missing line is null; ScreenText returns null for it and DrawMenuText draws nothing.
      const char* text = Settings.language == 0 ? help.japanese : Settings.language == 1 ? help.english : nullptr;
      DrawMenuText(60, 466 + 38 * line, ScreenText(text));
    }
  }
}

void OptionScreenTask::DrawPadConfig() {
  // current is the highlighted action row: 0..6 during the pass and 7 when finished, so then no
  // row is highlighted and nothing blinks.
  const int current = configStep - kFirstActionStep;
  for (int i = 0; i < 7; ++i) DrawRowBar(410, i, i == current ? pulse : 100);
  BlitGraphicRect(70, 270, 0, 0, 300, 130, picture, 1, 0, 0);
  // The recommended button blinks 8 frames on and 8 off.
  if (frame % 16 < 8 && current >= 0 && current < 7) {
    const BlinkCell& c = kBlinkCells[current];
    BlitGraphicRect(c.x, c.y, c.srcX, c.srcY, c.w, c.h, picture, 1, 0, 0);
  }
  DrawMenuTextCentered(40, ByLanguage("操作設定（ゲームパッド）", "Gamepad Controls"));
  for (int i = 0; i < 7; ++i) DrawMenuText(430, 230 + 50 * i, Pick(kRowTexts[kFirstActionStep + i]));
  if (Settings.language == 0) {
    DrawMenuText(140, 410, ScreenText("おすすめ配置"));
  } else if (Settings.language == 1) {
    DrawMenuText(125, 410, "Recommended");
  }
  if (configStep >= kFirstActionStep && configStep <= kFinishedStep) DrawPromptLines(kPadPrompts[configStep]);
  for (int i = 0; i < 7; ++i) {
    const int32_t mask = *PadField(kFirstActionStep + i);
    // On an XInput pad the names come from PadButtonName. Otherwise a single bit of at least 16
    // shows as a number (16 as 1, 64 as log2(4) + 1 = 3), and anything else shows as NONE.
    if (InputState.padIsXInput != 0) {
      PadButtonName(mask, numberText);
    } else if (SingleBit(mask) && mask >= 16) {
      std::snprintf(numberText, sizeof numberText, "%d", static_cast<int>(std::log2(mask / 16.0) + 1));
    } else {
      std::snprintf(numberText, sizeof numberText, "NONE");
    }
    // Rows from current on are not yet set in this pass and draw faint at 100; once the pass is
    // finished, all rows draw full.
    SetBlendMode(i >= current ? kBlendAlpha : kBlendNone, i >= current ? 100 : 0);
    DrawMenuText(630, 230 + 50 * i, numberText);
  }
  SetBlendMode(kBlendNone, 0);
  DrawFrameBox(100, 190, 30, 770, 0, 0);
}

void OptionScreenTask::DrawKeyConfig() {
  // Direction bars sit on the left and action bars on the right; configStep highlights at most one
  // of them, so step 5 highlights the Dig bar.
  for (int i = 0; i < 4; ++i) DrawRowBar(10, i, i == configStep ? pulse : 100);
  for (int i = 0; i < 7; ++i) DrawRowBar(410, i, i == configStep - kFirstActionStep ? pulse : 100);
  DrawMenuTextCentered(40, ByLanguage("操作設定（キーボード）", "Keyboard Controls"));
  for (int i = 0; i < 4; ++i) DrawMenuText(30, 230 + 50 * i, Pick(kRowTexts[i]));
  for (int i = 0; i < 7; ++i) DrawMenuText(430, 230 + 50 * i, Pick(kRowTexts[kFirstActionStep + i]));
  if (configStep >= 0 && configStep <= kFinishedStep) DrawPromptLines(kKeyPrompts[configStep]);
  for (int step = 0; step < kFinishedStep; ++step) {
    const int32_t code = *KeyField(step);
    const char* name = code >= 0 && code < 256 ? keyNames[code] : "";
    // Steps before configStep are set in this pass and draw full; the rest draw faint.
    const bool taken = step < configStep;
    SetBlendMode(taken ? kBlendNone : kBlendAlpha, taken ? 0 : 100);
    if (step < kFirstActionStep) {
      DrawMenuText(230, 230 + 50 * step, name);
    } else {
      DrawMenuText(630, 230 + 50 * (step - kFirstActionStep), name);
    }
  }
  SetBlendMode(kBlendNone, 0);
  DrawFrameBox(100, 190, 30, 770, 0, 0);
}
