// The play-records page: its lines are formatted when it opens; it scrolls while up or down is held and
// closes on decide, cancel or START.
#include "screens/PlayRecordScreenTask.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "screens/MenuLook.h"

namespace {

constexpr const char* kLocked = "？？？？？？";
constexpr int kKinds = 30;

// The tag after a best stage: no-miss clear, clear, or nothing.
const char* ClearTag(uint8_t noMiss, uint8_t cleared) {
  if (noMiss) return ByLanguage("【ノーミスクリア！】", "【Completed!!!】");
  if (cleared) return ByLanguage("【クリア！】", "【Completed!】");
  return "";
}

const char* Or(const char* text) { return text != nullptr ? text : ""; }

// A line from a format of the language and its values; nothing for a language the page has no texts for.
template <typename... Values>
void FormatLine(char (&line)[128], const char* japanese, const char* english, Values... values) {
  const char* format = ByLanguage(japanese, english);
  if (format == nullptr) {
    line[0] = '\0';
    return;
  }
  std::snprintf(line, sizeof line, format, values...);
}

}  // namespace

bool OpenPlayRecords(uint8_t* done) {
  new PlayRecordScreenTask(done);
  return true;
}

PlayRecordScreenTask::PlayRecordScreenTask(uint8_t* doneFlag) : Character(-1, 0, kTop), done(doneFlag) {
  picture = LoadGraphicFile("./data/graphics/select.png", 0);
  hitShape = 0;
  drawLayer = 4;
  if (done != nullptr) *done = 0;
  valueX = Settings.language == 1 ? 180 : 0;
  const PlayRecordsGroup& r = PlayRecords;
  FormatLine(storyScore, "ハイスコア：　%d", "： %d", r.storyHighScore);
  FormatLine(storyStage, "到達面数　：　%d / 28 %s", "： %d / 28 %s", r.storyStageRecord,
             Or(ClearTag(r.storyNoMiss, r.storyCleared)));
  for (int c = 0; c < 2; ++c) {
    FormatLine(arcadeScore[c], "ハイスコア：　%d", "： %d", r.arcadeHighScore[c]);
    FormatLine(arcadeStage[c], "到達面数　：　%d / 31 %s", "： %d / 31 %s", r.arcadeStageRecord[c],
               Or(ClearTag(r.arcadeNoMiss[c], r.arcadeCleared[c])));
    FormatLine(randomScore[c], "ハイスコア：　%d", "： %d", r.randomHighScore[c]);
    FormatLine(randomRound[c], "到達面数　：　%d", "： %d", r.randomBestRound[c]);
  }
  for (uint8_t met : ProgressFlags.kindMet) kindsMet += met == 1 ? 1 : 0;
  FormatLine(kindsLine, "遭遇したエイリアンの種類：　%d / %d", "Number of alien types encountered： %d / %d", kindsMet,
             kKinds);
  CharRegist(8);
}

PlayRecordScreenTask::~PlayRecordScreenTask() {
  if (picture != 0) ReleaseGraphic(picture);
}

void PlayRecordScreenTask::Update() {
  // The press that opened the page in this same frame must not close it again.
  if (frame == 0) PollInput();
  if (DecidePressed() || CancelPressed() || StartPressed()) {
    if (done != nullptr) *done = 1;
    dead = 1;
    PlaySe(SoundEffect::Defeat);
  } else if (Held(InputBits::Up)) {
    y += 15;
    if (y > kTop) y = kTop;
  } else if (Held(InputBits::Down)) {
    y -= 15;
    if (y < kBottom) y = kBottom;
  }
  arrowCellX = 20 + 60 * ((frame / 12) % 2);
  ++frame;
  DrawRegist();
}

// One character's two record lines under its sprite and name; English puts labels before the numbers.
void PlayRecordScreenTask::DrawCharacterRecords(int top, int character, const char* score, const char* stage) {
  const GraphicHandle sheet = character == Kyo ? CommonPictures::kyo : CommonPictures::kebiishi;
  BlitGraphicRect(110, top, 40, 10, 40, 50, sheet, 1, 0, 0);
  DrawMenuText(160, top + 21, character == Kyo ? ByLanguage("キョウ", "Kyou") : ByLanguage("検非違使", "Kebiishi"));
  if (Settings.language == 1) {
    DrawMenuText(180, top + 61, "High Score");
    DrawMenuText(180, top + 101, "Stages reached");
  }
  DrawMenuText(180 + valueX, top + 61, score);
  DrawMenuText(180 + valueX, top + 101, stage);
}

void PlayRecordScreenTask::Draw() {
  const int Y = static_cast<int>(y);
  const int v = 180 + valueX;
  DrawBitmapText("PLAY RECORDS", 280, Y, 1);

  DrawFrameBox(Y + 40, Y + 180, 80, 720, 1, 1);
  DrawFrameBox(Y + 80, Y + 180, 80, 720, 0, 0);
  DrawMenuTextCentered(Y + 50, ByLanguage("ストーリーモード", "Story Mode"));
  if (Settings.language == 1) {
    DrawMenuText(180, Y + 96, "High Score");
    DrawMenuText(180, Y + 136, "Stages reached");
  }
  DrawMenuText(v, Y + 96, storyScore);
  DrawMenuText(v, Y + 136, storyStage);

  DrawFrameBox(Y + 210, Y + 520, 80, 720, 1, 1);
  if (ProgressFlags.menuUnlocked[1] != 0) {
    DrawFrameBox(Y + 250, Y + 520, 80, 720, 0, 0);
    DrawMenuTextCentered(Y + 220, ByLanguage("アーケードモード", "Arcade Mode"));
    DrawCharacterRecords(Y + 245, Kyo, arcadeScore[0], arcadeStage[0]);
    DrawCharacterRecords(Y + 375, Kebiishi, arcadeScore[1], arcadeStage[1]);
  } else {
    DrawMenuTextCentered(Y + 345, ScreenText(kLocked));
  }

  DrawFrameBox(Y + 550, Y + 860, 80, 720, 1, 1);
  if (ProgressFlags.menuUnlocked[2] != 0) {
    DrawFrameBox(Y + 590, Y + 860, 80, 720, 0, 0);
    DrawMenuTextCentered(Y + 560, ByLanguage("ランダムモード", "Random Mode"));
    DrawCharacterRecords(Y + 585, Kyo, randomScore[0], randomRound[0]);
    DrawCharacterRecords(Y + 715, Kebiishi, randomScore[1], randomRound[1]);
  } else {
    DrawMenuTextCentered(Y + 685, ScreenText(kLocked));
  }

  DrawFrameBox(Y + 890, Y + 940, 80, 720, 1, 1);
  DrawFrameBox(Y + 890, Y + 940, 80, 720, 0, 0);
  BlitGraphicRect(110, Y + 894, 360, 220, 40, 40, CommonPictures::common, 1, 0, 0);
  DrawMenuText(160, Y + 905, kindsLine);

  // Arrows where the page goes on: up while it can scroll up, down while it can scroll down.
  const double quarter = std::acos(-1.0) / 2;
  if (Y < kTop) {
    for (int x : {40, 760}) BlitGraphicRectRotated(x, 30, arrowCellX, 100, 40, 60, 1, quarter, picture, 1, 0, 0);
  }
  if (Y > kBottom) {
    for (int x : {40, 760}) BlitGraphicRectRotated(x, 570, arrowCellX, 100, 40, 60, 1, -quarter, picture, 1, 0, 0);
  }
}
