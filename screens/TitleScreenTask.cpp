// The title screen and the main menu of this edition: story mode, options and quitting are shown; the
// other four items keep their texts, unlocks and actions.
#include "screens/TitleScreenTask.h"

#include <cstdio>

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "screens/CharacterSelectTask.h"
#include "screens/CheatOptionScreenTask.h"
#include "screens/MenuLook.h"
#include "screens/OptionScreenTask.h"
#include "screens/PlayRecordScreenTask.h"
#include "screens/TitleDecorations.h"

namespace {

struct ItemTexts {
  const char* label[2];           // Japanese, English; null for the items this edition does not draw
  const char* description[2][3];  // lines by language
};

// Indexed by MainMenuItem values; description lines not written out are null pointers by aggregate
// initialisation.
constexpr ItemTexts kItems[7] = {
    {{"ストーリーモード", "STORY MODE"},
     {{"ストーリーモードを開始します。", "体験版では全28面のうち、12面までをプレイできます。"},
      {"Start a game in Story Mode.", "The demo version contains 12 out of 28 stages."}}},
    {{nullptr, nullptr},
     {{"全31ステージのアーケードモードを開始します。", "最初からすべてのアクションを使用できます。",
       "プレイヤーをキョウと検非違使のどちらかから選択できます。"},
      {"Start a game in Arcade Mode, which consists of 31 stages.",
       "You will be able to use all actions from the start.", "You can play as either Kyou or Kebiishi."}}},
    {{nullptr, nullptr},
     {{"ランダムモードを開始します。", "出現するエイリアンの種類がランダムなモードです。",
       "残機ゼロでどこまで進めるかチャレンジします。"},
      {"Start a game in Random Mode.", "In Random Mode the aliens you will face are randomized.",
       "It is a challenge to see how far you can get with one life."}}},
    {{nullptr, nullptr},
     {{"エイリアンを自由に配置してプレイできるモードです。", "使用可能なアクションや選択できるエイリアンは",
       "他のモードを進めることで増えていきます。"},
      {"In Free Play Mode you can set up the aliens as you desire.",
       "The list of available actions and types of aliens you can",
       "choose will expand as you progress through the other modes."}}},
    {{nullptr, nullptr},
     {{"各モードのハイスコアや到達ステージなど、", "これまでのプレイレコードが閲覧できます。"},
      {"Here you can view the high scores and the ", "stages you've completed in the various modes."}}},
    {{"オプション", "OPTIONS"}, {{"各種設定を変更します。"}, {"You can adjust various options here."}}},
    {{"ゲーム終了", "QUIT GAME"}, {{"ゲームを終了します。"}, {"Exit the game."}}},
};

// The rows this edition draws, top to bottom, with their text y.
struct ShownRow {
  int32_t item;
  int y;
};
// Rows are 76 pixels apart; the bar y set in Update is each row's y minus 9.
constexpr ShownRow kShownRows[] = {{MainMenuItem::Story, 100}, {MainMenuItem::Options, 176}, {MainMenuItem::Quit, 252}};

constexpr const char* kLockedText = "？？？？？？";
constexpr const char* kTitleTune = "./bgm/title.ptcop";

// Seven matches the size of kItems.
bool ValidItem(int32_t item) { return item >= 0 && item < 7; }

// A value outside the seven items counts as locked.
bool Unlocked(int32_t item) { return ValidItem(item) && ProgressFlags.menuUnlocked[item] != 0; }

}  // namespace

TitleScreenTask::TitleScreenTask() : Character(-1, 0, 0) {
  picture = LoadGraphicFile("./data/graphics/title.png", 0);
  drawLayer = 5;
  phase = TitleState::Intro;
}

TitleScreenTask::~TitleScreenTask() {
  if (picture != 0) ReleaseGraphic(picture);
}

void TitleScreenTask::Update() {
  switch (phase) {
    case TitleState::Intro:
      // On this path no logo is built and the title tune is not started.
      if (frame == 0 && RunState.cheatViewerReturn != 0) {
        // Back from a viewed cutscene: straight to the cheat options, without the intro.
        cursor = chosen = MainMenuItem::Options;
        phase = TitleState::OptionsOpen;
        OpenCheatOptions(&optionsDone);
        break;
      }
      if (frame == 0) {
        (new TitleLogoTask(picture, &logoState))->CharRegist(8);
        PlayTune(kTitleTune, 1);
        // fade drops 15 per update, reaching 0 after 17 updates; the menu waits for the logo's
        // state 1 as well.
        fade = 255;
      }
      fade -= 15;
      if (fade < 0) fade = 0;
      if (frame >= 1 && logoState == 1 && fade == 0) {
        frame = 0;
        phase = TitleState::PressAnyKey;
      }
      break;
    case TitleState::PressAnyKey:
      if (DecidePressed() || CancelPressed() || StartPressed() || NewlyPressed(KeyConfig.padShield) ||
          NewlyPressed(KeyConfig.padTeleport) || NewlyPressed(KeyConfig.padFlash)) {
        PlaySe(SoundEffect::Defeat);
        // State 2 makes the logo leave and the UFO fly off; the logo reports 3 when done.
        logoState = 2;
        phase = TitleState::LogoLeaving;
      }
      break;
    case TitleState::LogoLeaving:
      if (logoState == 3) {
        frame = 0;
        phase = TitleState::Menu;
      }
      break;
    case TitleState::Menu:
      UpdateMenu();
      break;
    case TitleState::StartRun:
      // Story adds 3 per update and needs 85 updates to reach 255; free play adds 12, reaching 264
      // after 22 updates, which also ends the fade.
      if (fade < 255) {
        if (fade == 0) FadeOutTune(cursor == MainMenuItem::FreePlay ? 300 : 1000);
        fade += cursor == MainMenuItem::FreePlay ? 12 : 3;
      } else {
        WriteRunStart();
        RunState.cheatViewerReturn = 0;
        RunState.viewerIndex = 0;
        dead = 1;
      }
      break;
    case TitleState::OptionsOpen:
      if (optionsDone != 0) {
        frame = 0;
        phase = TitleState::Menu;
      }
      break;
    case TitleState::ToCharacterSelect:
      if (fade < 255) {
        if (fade == 0) FadeOutTune(1000);
        fade += 3;
      } else {
        // Clamped so the overlay stays fully black when StartRun begins right after.
        fade = 255;
        selectDone = 0;
        // A builder that returns false leaves the flag set, so the next update goes straight to
        // StartRun, which finds fade already at 255 and writes the run start at once.
        if (!OpenCharacterSelect(&selectDone)) selectDone = 1;
        phase = TitleState::CharacterSelectOpen;
      }
      break;
    case TitleState::CharacterSelectOpen:
      if (selectDone != 0) {
        frame = 0;
        // WriteRunStart picks the map from cursor, so it is set from the chosen item first.
        if (chosen == MainMenuItem::Arcade) cursor = MainMenuItem::Arcade;
        if (chosen == MainMenuItem::Random) cursor = MainMenuItem::Random;
        phase = TitleState::StartRun;
      }
      break;
    case TitleState::Quitting:
      // The quit scene is asked for 40 updates after the choice.
      if (frame >= 40) SceneRequest = kSceneQuit;
      break;
    case TitleState::RecordsOpen:
      if (recordsDone != 0) {
        frame = 0;
        phase = TitleState::Menu;
      }
      break;
    default:
      break;
  }
  // Any cursor other than Options or Quit puts the bar on the Story row.
  barY = cursor == MainMenuItem::Options ? 167 : cursor == MainMenuItem::Quit ? 243 : 91;
  iconCellX = MenuIconCellX(frame);
  pulse = MenuPulse(frame);
  ++frame;
  DrawRegist();
}

void TitleScreenTask::UpdateMenu() {
  // Only the three shown rows cycle; a cursor on any other item stays where it is.
  if (NewlyPressed(InputBits::Down)) {
    PlaySe(SoundEffect::Dig);
    if (cursor == MainMenuItem::Story) {
      cursor = MainMenuItem::Options;
    } else if (cursor == MainMenuItem::Options) {
      cursor = MainMenuItem::Quit;
    } else if (cursor == MainMenuItem::Quit) {
      cursor = MainMenuItem::Story;
    }
  } else if (NewlyPressed(InputBits::Up)) {
    PlaySe(SoundEffect::Dig);
    if (cursor == MainMenuItem::Quit) {
      cursor = MainMenuItem::Options;
    } else if (cursor == MainMenuItem::Options) {
      cursor = MainMenuItem::Story;
    } else if (cursor == MainMenuItem::Story) {
      cursor = MainMenuItem::Quit;
    }
  }
  if (DecidePressed() || StartPressed()) Confirm();
}

void TitleScreenTask::Confirm() {
  // Locked or invalid items only play the refusal sound and stay in the menu.
  if (!Unlocked(cursor)) {
    PlaySe(SoundEffect::NoShot);
    return;
  }
  frame = 0;
  PlaySe(SoundEffect::Defeat);
  chosen = cursor;
  switch (cursor) {
    case MainMenuItem::Story:
    case MainMenuItem::FreePlay:
      phase = TitleState::StartRun;
      break;
    case MainMenuItem::Arcade:
    case MainMenuItem::Random:
      phase = TitleState::ToCharacterSelect;
      break;
    case MainMenuItem::PlayRecords:
      OpenPlayRecords(&recordsDone);
      phase = TitleState::RecordsOpen;
      break;
    case MainMenuItem::Options:
      // Context 0 builds the title's options screen, which clears optionsDone until the player
      // leaves.
      OpenOptionScreen(0, &optionsDone);
      phase = TitleState::OptionsOpen;
      break;
    case MainMenuItem::Quit:
      frame = 0;
      phase = TitleState::Quitting;
      break;
    default:
      break;
  }
}

void TitleScreenTask::WriteRunStart() {
  const char* map = nullptr;
  switch (cursor) {
    case MainMenuItem::Story:
      map = "demo0";
      // Fifty lives with the first cheat flag set, otherwise 3; Random and FreePlay leave lives as
      // they are.
      RunState.lives = CheatFlags[0] != 0 ? 50 : 3;
      break;
    case MainMenuItem::Arcade:
      map = "ademo0";
      RunState.lives = CheatFlags[0] != 0 ? 50 : 3;
      break;
    case MainMenuItem::Random:
      map = "r1";
      break;
    case MainMenuItem::FreePlay:
      map = "fp";
      break;
    default:
      return;
  }
  // The name is truncated if it does not fit NextMapName.
  std::snprintf(NextMapName, sizeof NextMapName, "%s", map);
  SceneRequest = kSceneNewRun;
}

void TitleScreenTask::Draw() {
  switch (phase) {
    case TitleState::PressAnyKey:
      // The prompt blinks, shown for 15 frames of every 30.
      if (frame % 30 < 15) DrawMenuTextCentered(450, "PRESS ANY BUTTON OR KEY");
      DrawSmallTextRight(796, 580, "Ver Demo1.11");
      DrawMenuTextCentered(350, ByLanguage("【 体 験 版 】", "【 Demo Version 】"));
      break;
    case TitleState::Menu:
    case TitleState::StartRun:
    case TitleState::ToCharacterSelect:
      DrawMenu();
      break;
    default:
      break;
  }
  // The overlay is drawn in every phase, so intro and run fades cover the whole screen.
  DrawBlackOverlay(fade);
}

void TitleScreenTask::DrawMenu() {
  DrawMenuBar(0, barY, 800, barY + 40, pulse);
  DrawMenuTextCentered(40, ByLanguage("メインメニュー", "MAIN MENU"));
  for (const ShownRow& row : kShownRows) {
    DrawMenuText(100, row.y, ByLanguage(kItems[row.item].label[0], kItems[row.item].label[1]));
  }
  if (ValidItem(cursor)) {
    // Locked items up to FreePlay show only the locked text on their first line; locked items
    // after FreePlay still show their descriptions.
    const bool hidden = cursor <= MainMenuItem::FreePlay && !Unlocked(cursor);
    for (int line = 0; line < 3; ++line) {
      const char* text = ByLanguage(kItems[cursor].description[0][line], kItems[cursor].description[1][line]);
      if (hidden) text = line == 0 ? ScreenText(kLockedText) : nullptr;
      DrawMenuText(60, 466 + 38 * line, text);
    }
  }
  DrawMenuCursor(50, barY, iconCellX);
  DrawFrameBox(450, 580, 30, 770, 0, 0);
}
