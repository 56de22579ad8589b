// The tutorial panel: its pages, the words it waits for and writes, its texts and its look.
#include "screens/cutscenes/TutorialGunTask.h"

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/MapData.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "screens/ControlNames.h"
#include "screens/MenuLook.h"

namespace {

constexpr int kTaskLayer = 8;
// Draw list the panel returns to after the teleport try, when it sets drawLayer back.
constexpr int kPanelList = 3;
constexpr int32_t kIgnoredUpdates = 10;  // an advance page takes the pause control from its frame 11 on
constexpr int32_t kCloseWord = 15;       // the script takes the panel away

// Each set holds three forms of one sentence, two taking a %s name and one a %d number;
// FormatControlText picks one with keyNames and the control.
constexpr ControlTextForms kShotEnglish = {"Press the %s key to fire a shot!", "Press the %s button to fire a shot!",
                                           "Press the %d button to fire a shot!"};
constexpr ControlTextForms kShotJapanese = {"%sキーでショットを発射！", "%sボタンでショットを発射！",
                                            "%dボタンでショットを発射！"};
constexpr ControlTextForms kAdvanceEnglish = {"Press the %s key to advance", "Press the %s button to advance",
                                              "Press the %d button to advance"};
constexpr ControlTextForms kAdvanceJapanese = {"%sキーで次へ進む", "%sボタンで次へ進む", "%dボタンで次へ進む"};
constexpr ControlTextForms kDigEnglish = {"Hold down the %s key to dig a hole!",
                                          "Hold down the %s button to dig a hole!",
                                          "Hold down the %d button to dig a hole!"};
constexpr ControlTextForms kDigJapanese = {"%sキーを押し続けて穴を掘る！", "%sボタンを押し続けて穴を掘る！",
                                           "%dボタンを押し続けて穴を掘る！"};
constexpr ControlTextForms kFillEnglish = {"Hold down the %s key to fill a hole!",
                                           "Hold down the %s button to fill a hole!",
                                           "Hold down the %d button to fill a hole!"};
constexpr ControlTextForms kFillJapanese = {"%sキーを押し続けて掘った穴を埋める！",
                                            "%sボタンを押し続けて掘った穴を埋める！",
                                            "%dボタンを押し続けて掘った穴を埋める！"};
// The English shield and energy sentences are middle or first lines: kRows places the formatted
// text among fixed rows, so on the shield page it reads "...projectiles by", "holding down the %s
// key! While the shield is in use", "its remaining time...".
constexpr ControlTextForms kShieldEnglish = {"holding down the %s key! While the shield is in use",
                                             "holding down the %s button! While the shield is in use",
                                             "holding down the %d button! While the shield is in use"};
constexpr ControlTextForms kShieldJapanese = {"%sキーを押している間シールドで敵の弾を防御！",
                                              "%sボタンを押している間シールドで敵の弾を防御！",
                                              "%dボタンを押している間シールドで敵の弾を防御！"};
constexpr ControlTextForms kEnergyEnglish = {"Press the %s key to expend the energy gauge and use",
                                             "Press the %s button to expend the energy gauge and use",
                                             "Press the %d button to expend the energy gauge and use"};
constexpr ControlTextForms kEnergyJapanese = {"%sキーでエネルギーゲージを消費して",
                                              "%sボタンでエネルギーゲージを消費して",
                                              "%dボタンでエネルギーゲージを消費して"};

// A row that shows the formatted `text` of the page.
const char* const kTextRow = "[text]";

// Up to three rows per language; rows left out of an initializer are null and DrawRows skips them.
struct PageRows {
  int32_t page;
  const char* japanese[3];
  const char* english[3];
};

// One entry per page; a page missing here, such as TeleportHidden, draws no rows. Fire and
// FireAdvance share their rows.
const PageRows kRows[] = {
    {TutorialPage::Shot, {kTextRow}, {kTextRow}},
    {TutorialPage::Dig, {kTextRow}, {kTextRow}},
    {TutorialPage::Fill, {kTextRow}, {kTextRow}},
    {TutorialPage::ShotGauge,
     {"ショットを撃つとショットゲージを消費します。", "ショットゲージが空のときは撃てないので注意！",
      "ショットゲージは時間経過で回復します。"},
     {"When you fire a shot the shot gauge will expend.",
      "When the shot gauge is empty you will not be able to shoot!",
      "The shot gauge replenishes automatically over time."}},
    {TutorialPage::KnockBack,
     {"なかなか穴に落ちない敵も、ショットを当てた衝撃で", "後退させることにより穴に落とすことができます。"},
     {"If an enemy is unwilling to move onto a hole,", "you can use a shot to knock it back and into a hole."}},
    {TutorialPage::Shield,
     {kTextRow, "使用中は主人公の下に残り使用時間を示す", "シールドゲージが表示されます。"},
     {"Use the shield to defend against enemy projectiles by", kTextRow,
      "its remaining time is displayed below the player character."}},
    {TutorialPage::ShieldGauge,
     {"シールドゲージは不使用時に時間経過で回復します。", "小さい弾以外の攻撃は防げないので注意！"},
     {"The shield regenerates automatically while it isn't in use.", "Be careful - the shield doesn't defend against",
      "larger projectiles!"}},
    {TutorialPage::Teleport,
     {kTextRow, "正面の敵にテレポートアタック！", "瞬間移動して体当たりし、敵を穴の方向へはじき飛ばします！"},
     {kTextRow, "a teleport attack against the enemy in front of you! You will",
      "teleport behind the enemy and push them into a hole!"}},
    {TutorialPage::TeleportNotes,
     {"正面に敵がいない場合は一定距離テレポート可能。", "エネルギーゲージは時間経過とシールド防御で回復！",
      "さらに敵にショットを当てることでも少しだけ回復します。"},
     {"If no enemy is in front of you you can still teleport",
      "a fixed distance. The energy gauge replenishes over time,",
      "and is also replenished by using the shield to defend!"}},
    {TutorialPage::FlashFill,
     {kTextRow, "全ての穴を同時に埋めるフラッシュ穴埋め炸裂！", "同時に埋めたエイリアンの数が多いほど高得点！"},
     {kTextRow, "the flash fill tool to fill all holes at once! You score more",
      "points the larger the number of aliens you bury at once!"}},
    {TutorialPage::Fire, {"炎のある場所に穴を掘ることで炎を消すことができます。"},
     {"You can extinguish fires by digging a hole in", "the tile that contains the fire."}},
    {TutorialPage::FireAdvance, {"炎のある場所に穴を掘ることで炎を消すことができます。"},
     {"You can extinguish fires by digging a hole in", "the tile that contains the fire."}},
};

// Language 1 chooses the English texts; any other value chooses Japanese.
bool English() { return Settings.language == 1; }

// The pages closed by the pause control rather than by the script word; FormatText gives these
// same four pages the advance prompt.
bool IsAdvancePage(int32_t page) {
  return page == TutorialPage::ShotGauge || page == TutorialPage::KnockBack || page == TutorialPage::ShieldGauge ||
         page == TutorialPage::FireAdvance;
}

// The red marker around a status gauge (the frame picture's warning sign under it), shown while blinking.
void DrawGaugeMarker(int left, int right, int signX) {
  // Four outlines, each one pixel further inside, from y 0 to 50, then the warning sign under them
  // tinted red.
  for (int k = 0; k <= 3; ++k) PaintRectangle(left + k, k, right - k, 50 - k, MakeColor(255, 0, 0), 0);
  SetBrightness(255, 32, 16);
  BlitGraphicRect(signX, 54, 60, 220, 40, 40, CommonPictures::frame, 1, 0, 0);
  SetBrightness(255, 255, 255);
}

}  // namespace

// Map kinds 202 to 206 and 208 pick their page; any other kind, including 207 and the 0 used for a
// missing map, starts at the shot page.
int32_t TutorialGunTask::FirstPage(int32_t mapKind) {
  switch (mapKind) {
    case 202: return TutorialPage::Dig;
    case 203: return TutorialPage::KnockBack;
    case 204: return TutorialPage::Shield;
    case 205: return TutorialPage::Teleport;
    case 206: return TutorialPage::FlashFill;
    case 208: return TutorialPage::Fire;
    default: return TutorialPage::Shot;
  }
}

TutorialGunTask::TutorialGunTask(int32_t* tutorialWord, MapData* sceneMap) : Character(-1, 0, 0), word(tutorialWord) {
  map = sceneMap;
  hitShape = 0;
  drawLayer = kPanelList;
  ReadKeyNames(keyNames);
  phase = FirstPage(map != nullptr ? map->kind : 0);
  CharRegist(kTaskLayer);
  RunState.tutorialSkipped = 0;
}

// The page's frame counts from 0 after NextPage, so a press is ignored until frame 11; the fire
// prompt starts its count at 2 instead.
bool TutorialGunTask::AdvancePressed() const {
  return frame > kIgnoredUpdates && NewlyPressed(KeyConfig.padPause);
}

// Resetting frame restarts the pause wait and replays the info sound; popping makes the heading
// grow again.
void TutorialGunTask::NextPage(int32_t page) {
  popping = 1;
  frame = 0;
  phase = page;
}

// Run every update, so a change of Settings.language shows at once; the key names are the ones
// read in the constructor.
void TutorialGunTask::FormatText() {
  const bool english = English();
  switch (phase) {
    case TutorialPage::Shot:
      FormatControlText(text, sizeof text, english ? kShotEnglish : kShotJapanese, keyNames, Controls::Shot());
      break;
    case TutorialPage::ShotGauge:
    case TutorialPage::KnockBack:
    case TutorialPage::ShieldGauge:
    case TutorialPage::FireAdvance:
      FormatControlText(text, sizeof text, english ? kAdvanceEnglish : kAdvanceJapanese, keyNames,
                        Controls::Pause());
      break;
    case TutorialPage::Dig:
      FormatControlText(text, sizeof text, english ? kDigEnglish : kDigJapanese, keyNames, Controls::Dig());
      break;
    case TutorialPage::Fill:
      FormatControlText(text, sizeof text, english ? kFillEnglish : kFillJapanese, keyNames, Controls::Fill());
      break;
    case TutorialPage::Shield:
      FormatControlText(text, sizeof text, english ? kShieldEnglish : kShieldJapanese, keyNames, Controls::Shield());
      break;
    case TutorialPage::Teleport:
      FormatControlText(text, sizeof text, english ? kEnergyEnglish : kEnergyJapanese, keyNames,
                        Controls::Teleport());
      break;
    case TutorialPage::FlashFill:
      FormatControlText(text, sizeof text, english ? kEnergyEnglish : kEnergyJapanese, keyNames, Controls::Flash());
      break;
    default:
      break;  // the other pages show fixed rows only
  }
}

void TutorialGunTask::Update() {
  // A page reached through NextPage plays the info sound on the update after the switch; the
  // hidden teleport page stays quiet.
  if (phase != TutorialPage::TeleportHidden && frame == 1) PlaySe(SoundEffect::Info);
  FormatText();
  // The word is shared with the script: pages react to 1, 2, 3 or 15 in it, and the panel writes 2
  // after an advance press and 3 after the fill page.
  const int32_t w = *word;
  if (IsAdvancePage(phase)) {
    if (AdvancePressed()) {
      *word = 2;
      dead = 1;
    } else if (w == kCloseWord) {
      dead = 1;
    }
  } else {
    switch (phase) {
      case TutorialPage::Shot:
        // Word 1 moves the shot page on to its gauge page, which then waits for the pause control.
        if (w == 1) NextPage(TutorialPage::ShotGauge);
        break;
      case TutorialPage::Dig:
        if (w == 1) NextPage(TutorialPage::Fill);
        break;
      case TutorialPage::Fill:
        // The fill page ends the dig lesson itself, writing 3 back before it goes.
        if (w == 2) {
          *word = 3;
          dead = 1;
        }
        break;
      case TutorialPage::Shield:
        if (w == 1) NextPage(TutorialPage::ShieldGauge);
        break;
      case TutorialPage::Teleport:
        if (w == 1) {
          NextPage(TutorialPage::TeleportHidden);
          drawLayer = 0;  // the panel steps aside while the player tries it
        }
        break;
      case TutorialPage::TeleportHidden:
        if (w == 2) {
          NextPage(TutorialPage::TeleportNotes);
          drawLayer = kPanelList;
        }
        break;
      case TutorialPage::TeleportNotes:
        // Not an advance page: the script's 3 closes it, not the pause control.
        if (w == 3) dead = 1;
        break;
      case TutorialPage::FlashFill:
        if (w == 1) dead = 1;
        break;
      case TutorialPage::Fire:
        // The fire page turns into its prompt quietly: no pop and no info sound.
        if (w == 1) {
          phase = TutorialPage::FireAdvance;
          frame = 2;
        }
        break;
      default:
        break;
    }
  }
  // Cycles 60, 100, 140, 180 every four frames; frame 13 gives (13/4) % 4 = 3, so x 180.
  iconCellX = 60 + 40 * ((frame / 4) % 4);
  // From 1.0, growing by a tenth each update passes 2.0 on the eighth (1.1^8 ≈ 2.14) and is
  // clamped; shrinking by a tenth then falls below 1.0 on the seventh (2 × 0.9^7 ≈ 0.96) and is
  // clamped to 1.0.
  if (popping) {
    if (popScale < 2.0) popScale *= 1.1;
    if (popScale >= 2.0) {
      popScale = 2.0;
      popping = 0;
    }
  } else {
    if (popScale > 1.0) popScale *= 0.9;
    if (popScale < 1.0) popScale = 1.0;
  }
  ++frame;
  DrawRegist();
}

// Rows stand at y 466, 504 and 542. The marker is found by pointer, so only kTextRow itself, not
// an equal string, is swapped for `text`; other rows go through ScreenText.
void TutorialGunTask::DrawRows() const {
  for (const PageRows& r : kRows) {
    if (r.page != phase) continue;
    const char* const* rows = English() ? r.english : r.japanese;
    for (int i = 0; i < 3; ++i) {
      if (rows[i] == nullptr) continue;
      const char* row = rows[i] == kTextRow ? text : ScreenText(rows[i]);
      DrawFontText(60, 466 + 38 * i, row, 0, kFontTextBufferSize - 1, 0);
    }
  }
}

void TutorialGunTask::Draw() {
  DrawFrameBox(410, 580, 30, 770, 1, 0);
  DrawFrameBox(450, 580, 30, 770, 0, 0);
  // popScale scales the heading cell, so it swells when a page pops in and settles back to normal
  // size.
  BlitGraphicRectRotated(180, 430, 100, 260, 160, 20, popScale, 0.0, CommonPictures::common, 1, 0, 0);
  BlitGraphicRect(50, 410, iconCellX, 180, 40, 40, CommonPictures::frame, 1, 0, 0);
  BlitGraphicRect(270, 410, iconCellX, 180, 40, 40, CommonPictures::frame, 1, 0, 0);
  DrawRows();
  // Blink: the gauge markers and the prompt show in the first 10 of every 20 frames; boxes and
  // rows always show.
  if (frame % 20 >= 10) return;
  if (phase == TutorialPage::ShotGauge) DrawGaugeMarker(200, 410, 300);
  // Teleport and flash fill both spend the energy gauge, so they mark the same gauge.
  if (phase == TutorialPage::Teleport || phase == TutorialPage::FlashFill) DrawGaugeMarker(400, 600, 490);
  // The fire prompt shows from its first drawn frame; the other three advance pages wait until
  // frame 3.
  const bool promptShown =
      phase == TutorialPage::FireAdvance ||
      ((phase == TutorialPage::ShotGauge || phase == TutorialPage::KnockBack || phase == TutorialPage::ShieldGauge) &&
       frame > 2);
  // On these pages `text` holds the advance prompt written by FormatText.
  if (promptShown) DrawSmallTextRight(740, 425, text);
}
