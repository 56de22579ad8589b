// The cheat options and the cutscene viewer: the switches flip with left or right, the viewer row picks a
// cutscene, and confirming it fades out and starts it as a new run.
#include "screens/CheatOptionScreenTask.h"

#include <cstdio>

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "screens/MenuLook.h"

namespace {

// The tune UpdateMenu restarts whenever no tune is streaming.
constexpr const char* kTitleTune = "./bgm/title.ptcop";

struct TwoLanguages {
  const char* japanese;
  const char* english;
};

// Rows are indexed by cursor: the rows before kCheatViewerRow are the switches in CheatFlags by
// the same index, then come the viewer row and Back; kRowTextY and kHelp use the same order.
constexpr TwoLanguages kRows[8] = {
    {"残機数初期値50", "Start with 50 lives"},
    {"敵接触で即死しない", "No instant death when touching aliens"},
    {"敵を倒すと体力回復", "Restore health when defeating aliens"},
    {"銃弾無限", "Infinite shots"},
    {"エネルギーゲージ回復量２倍", "Double energy restoration"},
    {"シールドゲージ高速回復", "Fast shield recharge"},
    {"デモシーン閲覧", "View cutscenes"},
    {"戻る", "Back"},
};
// The gap after the sixth row, 58 pixels instead of 38, sets the viewer and Back rows apart; each
// bar from RowBarY sits 9 pixels above its text.
constexpr int kRowTextY[8] = {100, 138, 176, 214, 252, 290, 348, 406};

struct Cutscene {
  const char* map;
  TwoLanguages title;
};

// map is copied into NextMapName when the cutscene starts; the last entry gets the EX label in
// FormViewerText.
constexpr Cutscene kCutscenes[kViewerCutsceneCount] = {
    {"demo0",
     {"デモ１：ストーリーモードオープニング／銃チュートリアル", "Cutscene 01: Story Mode opening / Gun Tutorial"}},
    {"demo1", {"デモ２：霞森京へ", "Cutscene 02: To the Old Capital"}},
    {"demo2", {"デモ３：検非違使登場／穴掘りチュートリアル", "Cutscene 03: Enter Kebiish / Hole Digging Tutorial"}},
    {"demo3", {"デモ４：敵を後退させ穴へ落とすチュートリアル", "Cutscene 04: Luring Enemies Into Holes Tutorial"}},
    {"demo4", {"デモ５：シールドチュートリアル", "Cutscene 05: Shield Tutorial"}},
    {"demo5", {"デモ６：テレポートチュートリアル", "Cutscene 06: Teleport Tutorial"}},
    {"demo6", {"デモ７：フラッシュ穴埋めチュートリアル", "Cutscene 07: Flash Filling Tutorial"}},
    {"demo7", {"デモ８：グレイ再登場", "Cutscene 08: Gray Reappears"}},
    {"demo8", {"デモ９：炎を消すチュートリアル", "Cutscene 09: Extinguishing Fires Tutorial"}},
    {"demo9", {"デモ10：高出力ビーム砲", "Cutscene 10: The High Powered Beam Cannon"}},
    {"demo10", {"デモ11：UFO撃墜、最後の戦いへ", "Cutscene 11: Shooting Down the UFO, To the Final Battle"}},
    {"end1", {"デモ12：ストーリーモードエンディング", "Cutscene 12: Story Mode Ending"}},
    {"ademo0", {"デモ13：アーケードモードオープニング", "Cutscene 13: Arcade Mode Opening"}},
    {"aend1", {"デモ14：アーケードモードエンディング", "Cutscene 14: Arcade Mode Ending"}},
    {"trial", {"デモEX：体験版エンディング", "Cutscene EX: Demo Version Ending"}},
};

constexpr const char* kWarningJapanese = "ONにするとスコアと到達面数が記録されないので注意。";
constexpr const char* kNoteEnglish = "Note that your scores will not be recorded if you turn this on.";

// Help lines by row and language (unused lines null); on the viewer row the selected cutscene's title
// follows them.
struct Help {
  const char* japanese[3];
  const char* english[3];
};

// Lines are read in order up to the first null, so a null ends a row's help early.
constexpr Help kHelp[8] = {
    {{"残機数の初期値を50にします。ランダムモードでは無効。", kWarningJapanese, nullptr},
     {"Start every game with 50 lives.", "Does not affect Random Mode.", kNoteEnglish}},
    {{"敵本体に触れても即死せずダメージになります。", kWarningJapanese, nullptr},
     {"Touching an enemy will not immediately kill you.", "You will take damage instead.", kNoteEnglish}},
    {{"敵を倒すたびに体力が回復します。", kWarningJapanese, nullptr},
     {"Every time you defeat an enemy your life is replenished.", kNoteEnglish, nullptr}},
    {{"ショットゲージが減らなくなります。", kWarningJapanese, nullptr},
     {"Your shot gauge will not deplete.", kNoteEnglish, nullptr}},
    {{"エネルギーゲージの回復量が２倍になります。", kWarningJapanese, nullptr},
     {"Your energy gauge will fill twice as fast.", kNoteEnglish, nullptr}},
    {{"シールドゲージが高速で回復します。", kWarningJapanese, nullptr},
     {"Your shield gauge will fill up faster.", kNoteEnglish, nullptr}},
    {{"デモシーンを閲覧できます。", "決定ボタンを押すと選択中のデモシーンを開始します。", nullptr},
     {"You can view cutscenes here. Select a cutscene and ", "press the confirmation button to view that scene.",
      nullptr}},
    {{"前の画面に戻ります。", nullptr, nullptr}, {"Return to the previous screen.", nullptr, nullptr}},
};

// C++ % can be negative, so the count is added before a second %: Wrap(-1, 8) is ((-1 % 8) + 8) %
// 8 = 7.
int32_t Wrap(int32_t value, int32_t count) { return ((value % count) + count) % count; }

}  // namespace

const char* ViewerCutsceneMap(int32_t index) {
  // An index outside the table gives nullptr.
  return index >= 0 && index < kViewerCutsceneCount ? kCutscenes[index].map : nullptr;
}

bool OpenCheatOptions(uint8_t* done) {
  // The constructor registers the task itself, so the result is always true.
  new CheatOptionScreenTask(done);
  return true;
}

CheatOptionScreenTask::CheatOptionScreenTask(uint8_t* doneFlag) : Character(-1, 0, 0), done(doneFlag) {
  hitShape = 0;
  drawLayer = 3;
  phase = CheatOptionMode::Menu;
  // The done flag is cleared here, so the title sees 1 only after Back is chosen.
  if (done != nullptr) *done = 0;
  // UpdateFade sets cheatViewerReturn before a cutscene, so coming back puts the cursor on the
  // viewer row at the same cutscene; clearing it makes a later opening start at the top.
  if (RunState.cheatViewerReturn != 0) {
    // A stray index (it lives in the run's state) is held to the table.
    viewerIndex = Wrap(RunState.viewerIndex, kViewerCutsceneCount);
    cursor = kCheatViewerRow;
    RunState.cheatViewerReturn = 0;
  }
  // viewerText has to be built before the first Draw; it is rebuilt only here and when viewerIndex
  // changes.
  FormViewerText();
  // The value column sits further right in English (language 1) for the longer row names.
  valueX = Settings.language == 1 ? 600 : 500;
  CharRegist(8);
}

CheatOptionScreenTask::~CheatOptionScreenTask() {
  if (picture != 0) ReleaseGraphic(picture);
}

void CheatOptionScreenTask::FormViewerText() {
  const bool english = Settings.language == 1;
  if (viewerIndex == kViewerCutsceneCount - 1) {
    std::snprintf(viewerText, sizeof viewerText, "%s", english ? "Scene EX" : "DEMO EX");
  } else {
    // Index 0 shows DEMO 1 or Scene 1; numbers are one-based.
    std::snprintf(viewerText, sizeof viewerText, english ? "Scene %d" : "DEMO %d", viewerIndex + 1);
  }
}

void CheatOptionScreenTask::Update() {
  if (phase == CheatOptionMode::Menu) {
    UpdateMenu();
  } else {
    UpdateFade();
  }
  // The animation cells run on frame, which restarts at 0 when the fade to a cutscene begins.
  const int32_t t = frame;
  arrowCellX = 160 + 40 * ((t / 8) % 2);
  iconCellX = MenuIconCellX(t);
  pulse = MenuPulse(t);
  ++frame;
  DrawRegist();
}

void CheatOptionScreenTask::UpdateMenu() {
  if (NewlyPressed(InputBits::Up)) {
    // Up and down wrap, so up from the first row lands on the last.
    cursor = Wrap(cursor - 1, itemCount);
    PlaySe(SoundEffect::Dig);
  } else if (NewlyPressed(InputBits::Down)) {
    cursor = Wrap(cursor + 1, itemCount);
    PlaySe(SoundEffect::Dig);
  }
  // Left and right do nothing on Back. On a switch row either one flips the flag, and the size of
  // the step matters only on the viewer row.
  if (cursor != kCheatBackRow) {
    // Right is tested first; left steps back by stepping 14 forward.
    int32_t step = 0;
    if (NewlyPressed(InputBits::Right)) {
      step = 1;
    } else if (NewlyPressed(InputBits::Left)) {
      step = kViewerCutsceneCount - 1;
    }
    if (step != 0) {
      if (cursor < kCheatViewerRow) {
        CheatFlags[cursor] = CheatFlags[cursor] != 0 ? 0 : 1;
      } else {
        viewerIndex = Wrap(viewerIndex + step, kViewerCutsceneCount);
        FormViewerText();
      }
      PlaySe(SoundEffect::Fall);
    }
  }
  // Confirming on a switch row does nothing.
  if (DecidePressed() || StartPressed()) {
    if (cursor == kCheatViewerRow) {
      PlaySe(SoundEffect::Defeat);
      frame = 0;
      phase = CheatOptionMode::FadeToCutscene;
    } else if (cursor == kCheatBackRow) {
      PlaySe(SoundEffect::Defeat);
      // Leaving by Back clears the viewer return state, so the next opening starts at the top with
      // the first cutscene.
      RunState.cheatViewerReturn = 0;
      RunState.viewerIndex = 0;
      if (done != nullptr) *done = 1;
      dead = 1;
    }
  }
  // Brings the title tune back after a viewed cutscene (and keeps it going).
  if (!pxtone_Tune_IsStreaming()) PlayTune(kTitleTune, 1);
}

void CheatOptionScreenTask::UpdateFade() {
  // From fade 0 the first update starts a 300 fade-out of the tune, and fade grows 12 per update,
  // 264 after 22 updates, so the 23rd update hands over to the cutscene.
  if (fade >= 255) {
    std::snprintf(NextMapName, sizeof NextMapName, "%s", ViewerCutsceneMap(viewerIndex));
    // The cutscene is started as a new run with Kyo; the lives follow the first switch, 50 when it
    // is on, else 3.
    RunState.viewerIndex = viewerIndex;
    RunState.cheatViewerReturn = 1;
    RunState.character = Kyo;
    RunState.lives = CheatFlags[0] != 0 ? 50 : 3;
    SceneRequest = kSceneNewRun;
    dead = 1;
    return;
  }
  if (fade <= 0) FadeOutTune(300);
  fade += 12;
}

int CheatOptionScreenTask::RowBarY() const {
  if (cursor == kCheatViewerRow) return 339;
  if (cursor == kCheatBackRow) return 397;
  // Switch rows step 38 pixels: cursor 2 gives 167, 9 above its text at 176.
  return 91 + 38 * cursor;
}

void CheatOptionScreenTask::Draw() {
  const int barY = RowBarY();
  DrawMenuBar(0, barY, 800, barY + 40, pulse);
  DrawMenuCursor(50, barY, iconCellX);
  if (cursor != kCheatBackRow) {
    // The arrows sit 60 pixels left of the value column and 140 right of it.
    BlitGraphicRect(valueX - 60, barY, arrowCellX, 320, 40, 40, CommonPictures::common, 1, 0, 0);
    BlitGraphicRect(valueX + 140, barY, arrowCellX, 320, 40, 40, CommonPictures::common, 1, 1, 0);
  }
  DrawMenuTextCentered(40, ByLanguage("チートオプション", "CHEATS MENU"));
  for (int row = 0; row < itemCount; ++row) {
    DrawMenuText(100, kRowTextY[row], ByLanguage(kRows[row].japanese, kRows[row].english));
  }
  // ON or OFF is shown only for the switch rows; the viewer row shows viewerText instead.
  for (int row = 0; row < kCheatViewerRow; ++row) DrawMenuText(valueX, kRowTextY[row], CheatFlags[row] ? "ON" : "OFF");
  DrawMenuText(valueX, kRowTextY[kCheatViewerRow], viewerText);
  DrawFrameBox(450, 580, 30, 770, 0, 0);
  const int helpX = Settings.language == 1 ? 55 : 60;
  const Help& help = kHelp[cursor];
  // line counts only the lines drawn, so the cutscene title follows straight after; the viewer row
  // has two help lines, which puts the title at 542.
  int line = 0;
  for (int i = 0; i < 3; ++i) {
    const char* text = ByLanguage(help.japanese[i], help.english[i]);
    if (text == nullptr) break;
    DrawMenuText(helpX, 466 + 38 * line++, text);
  }
  if (cursor == kCheatViewerRow) {
    const TwoLanguages& title = kCutscenes[viewerIndex].title;
    DrawMenuText(helpX, 466 + 38 * line, ByLanguage(title.japanese, title.english));
  }
  // The overlay is drawn last so the fade to a cutscene covers the whole screen.
  DrawBlackOverlay(fade);
}
