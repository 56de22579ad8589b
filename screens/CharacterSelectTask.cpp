// The character select: fade in, choose with left and right, confirm, hold the pose and fade out.
#include "screens/CharacterSelectTask.h"

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/Sound.h"
#include "framework/Texts.h"
#include "framework/UiText.h"
#include "platform/Platform.h"
#include "screens/MenuLook.h"

namespace {

constexpr const char* kSelectTune = "./bgm/select.ptcop";
// Index of this tune in ProgressFlags.tuneHeard, set when the fade-in ends.
constexpr int kSelectTuneIndex = 10;

// Index 0 is Japanese and 1 English, the order that ByLanguage gets them in.
struct Profile {
  const char* name[2];      // Japanese, English
  const char* lines[2][3];  // by language
};

constexpr Profile kProfiles[2] = {
    {{"キョウ", "Kyou"},
     {{"タイムパトロール隊員の青年。", "過去の地球に侵入したエイリアンを追って", "未来から霞森時代にやって来た。"},
      {"A young man employed by the Time Patrol.", "He came to the Kasumori period in pursuit of aliens that",
       "invaded from the future."}}},
    {{"検非違使", "Kebiishi"},
     {{"京の都を守る検非違使であり、歴戦の勇士。", "体力自慢でキョウよりも穴を掘る速度が速いが、",
       "未来の道具の扱いに慣れずシールドの持続時間は短い。"},
      {"The Chief of Police in the old capital. He can dig holes faster",
       "than Kyou can, but he is not familiar with technology from",
       "the future and thus can't keep the shield up for as long."}}},
};

// The walking cell x: 0, 40, 80, 40, a step every 5 updates.
int32_t WalkCellX(int32_t counter) {
  // Counter 0 to 4 gives 0, 5 to 9 gives 40, 10 to 14 gives 80, 15 to 19 gives 40, and the cycle
  // repeats every 20.
  static constexpr int32_t kCells[4] = {0, 40, 80, 40};
  return kCells[(counter / 5) % 4];
}

// Steps of 0.2 held to 1.0 to 2.0, so a sprite goes from small to full size in 5 updates.
double Grow(double scale) { return scale + 0.2 > 2.0 ? 2.0 : scale + 0.2; }
double Shrink(double scale) { return scale - 0.2 < 1.0 ? 1.0 : scale - 0.2; }

// Only the targets are set; the current position, brightness and alpha stay as they are.
void AimPortrait(Portrait& p, int x, int y, int brightness) {
  p.targetX = x;
  p.targetY = y;
  p.targetBrightness = brightness;
}

}  // namespace

bool OpenCharacterSelect(uint8_t* done) {
  struct Start {
    int slot, portrait, x, y, targetX, targetY, targetBrightness;
  };
  // Kyo enters lit on the left; Kebiishi waits dimmed on the right (mirrored by the message window).
  static constexpr Start kStarts[2] = {{0, 1, -20, 80, 0, 60, 255}, {2, 2, 600, 80, 600, 80, 64}};
  for (const Start& s : kStarts) {
    Portrait& p = Texts::portraits[s.slot];
    // The slot is reset to a default Portrait before each field is set, so nothing from an earlier
    // scene stays; alpha 0 lets both fade in.
    p = Portrait{};
    p.picture = UiPictures::portraits[s.portrait];
    p.x = s.x;
    p.y = s.y;
    p.alpha = 0;
    p.brightness = 255;
    p.targetX = s.targetX;
    p.targetY = s.targetY;
    p.targetAlpha = 255;
    p.targetBrightness = s.targetBrightness;
    int height = 0;
    // Only the width is kept; the height is read into a local and dropped.
    QueryGraphicSize(p.picture, &p.width, &height);
  }
  Texts::speakerName[0] = '\0';
  // The constructor registers the task itself, so the pointer is not kept and the result is always
  // true.
  new CharacterSelectTask(done);
  return true;
}

CharacterSelectTask::CharacterSelectTask(uint8_t* doneFlag) : Character(-1, 0, 0), selectDone(doneFlag) {
  // The picture is loaded here and released in the destructor when nonzero.
  picture = LoadGraphicFile("./data/graphics/select.png", 0);
  hitShape = 0;
  drawLayer = 3;
  phase = CharacterSelectPhase::FadeIn;
  CharRegist(8);
}

CharacterSelectTask::~CharacterSelectTask() {
  if (picture != 0) ReleaseGraphic(picture);
}

void CharacterSelectTask::Update() {
  if (phase == CharacterSelectPhase::FadeIn) {
    if (frame == 0) PlayTune(kSelectTune, 1);
    kyoCell[0] = WalkCellX(counter);
    kebiishiCell[0] = 40;
    // fade falls 8 per update from 255 and reaches 0 after 32 updates; during this Kyo walks and
    // Kebiishi stands on cell 40.
    fade -= 8;
    if (fade <= 0) {
      fade = 0;
      frame = 0;
      phase = CharacterSelectPhase::Choose;
      ProgressFlags.tuneHeard[kSelectTuneIndex] = 1;
      LoopState.titleKeyEnabled = 1;
    }
  } else if (phase == CharacterSelectPhase::Choose) {
    // With two characters, left and right both just swap the selection.
    if (NewlyPressed(InputBits::Right) || NewlyPressed(InputBits::Left)) {
      selection = selection == Kyo ? Kebiishi : Kyo;
      PlaySe(SoundEffect::Dig);
    }
    if (DecidePressed() || StartPressed()) {
      frame = 0;
      phase = CharacterSelectPhase::Chosen;
      PlaySe(SoundEffect::Defeat);
    }
  }
  // Animate is skipped during the fade-in, so the sprites keep their starting scales 2.0 and 1.0
  // there.
  if (phase != CharacterSelectPhase::FadeIn) Animate();
  // fade is 0 when Chosen starts, so the tune fade-out starts once, at frame 30. fade is 5 times
  // (frame - 29), reaching 255 at frame 80, and at frame 90 the choice is stored and the task
  // ends.
  if (phase == CharacterSelectPhase::Chosen && frame >= 30) {
    if (fade == 0) FadeOutTune(1000);
    fade += 5;
    if (fade >= 255) fade = 255;
    if (frame >= 90) {
      if (selectDone != nullptr) *selectDone = 1;
      RunState.character = selection;
      dead = 1;
    }
  }
  // The grid drifts 2 pixels left and down per update. gridX wraps by 400, the width of one tile
  // strip; past 750, gridY steps back one 150-pixel row and gridX moves 200 to match the per-row
  // offset in DrawTiles.
  gridX -= 2;
  if (gridX < -400) gridX += 400;
  gridY += 2;
  if (gridY > 750) {
    gridX -= 200;
    gridY -= 150;
  }
  // The icon cell steps through 60, 100, 140, 180 every 4 updates; the arrow cell switches between
  // 0 and 60 every 12.
  iconCellX = 60 + 40 * ((counter / 4) % 4);
  arrowCellX = 60 * ((counter / 12) % 2);
  // The three tiles narrow to -100 and widen back one after another: a card flip every 400 frames.
  const int32_t t = counter % 400;
  for (int i = 0; i < 3; ++i) {
    // Tile i narrows 4 per update for 50 updates, from 100 to -100, then widens back: tile 0
    // during 0 to 99, tile 1 during 50 to 149, tile 2 during 100 to 199, and all rest until 399.
    const int32_t start = 50 * i;
    if (t >= start && t < start + 50) tileWidth[i] -= 4;
    if (t >= start + 50 && t < start + 100) tileWidth[i] += 4;
  }
  ++counter;
  ++frame;
  DrawRegist();
}

// The sprites' zoom and cells and the portraits' targets, by the character under the cursor.
void CharacterSelectTask::Animate() {
  const bool kyoChosen = selection == Kyo;
  kyoScale = kyoChosen ? Grow(kyoScale) : Shrink(kyoScale);
  kebiishiScale = kyoChosen ? Shrink(kebiishiScale) : Grow(kebiishiScale);
  int32_t* chosenCell = kyoChosen ? kyoCell : kebiishiCell;
  int32_t* otherCell = kyoChosen ? kebiishiCell : kyoCell;
  // While choosing, the sprite under the cursor walks; once chosen, it holds the pose cell (40,
  // 180).
  if (phase == CharacterSelectPhase::Choose) {
    chosenCell[0] = WalkCellX(counter);
    chosenCell[1] = 0;
  } else {
    chosenCell[0] = 40;
    chosenCell[1] = 180;
  }
  otherCell[0] = 40;
  otherCell[1] = 0;
  // The selected portrait comes forward at full brightness, and the other moves back dimmed to 64.
  if (kyoChosen) {
    AimPortrait(Texts::portraits[0], 0, 60, 255);
    AimPortrait(Texts::portraits[2], 600, 80, 64);
  } else {
    AimPortrait(Texts::portraits[2], 580, 60, 255);
    AimPortrait(Texts::portraits[0], -20, 80, 64);
  }
}

void CharacterSelectTask::DrawTiles() {
  int k = 0;
  // Rows go up from gridY in steps of 150 while their top is below -100, and row k is shifted 200k
  // to the left; each row repeats the three tiles every 400 pixels up to x 900.
  for (double rowTop = gridY; rowTop > -100; rowTop -= 150, ++k) {
    const int top = static_cast<int>(rowTop);
    for (double x = gridX - 200 * k; x < 900; x += 400) {
      for (int i = 0; i < 3; ++i) {
        const int w = static_cast<int>(tileWidth[i]);
        const int centre = static_cast<int>(x) + 100 * i;
        // A negative width gives x2 < x1: the card shows its back, mirrored.
        StretchGraphicRect(centre - w / 2, top, centre + w / 2, top + 100, 100 * i, 0, 100, 100, picture, 1);
      }
    }
  }
}

void CharacterSelectTask::Draw() {
  // Draw order sets the layering; the black overlay comes last so the fade covers everything.
  PaintFilledRectangle(0, 0, 800, 600, MakeColor(33, 49, 82));
  DrawTiles();
  Texts::DrawPortraits();
  DrawBitmapText("PLAYER SELECT", 270, 80, 1);
  DrawFrameBox(410, 580, 30, 770, 1, 0);
  DrawFrameBox(450, 580, 30, 770, 0, 0);
  // Any selection other than Kebiishi shows Kyo's profile.
  const Profile& profile = kProfiles[selection == Kebiishi ? 1 : 0];
  DrawMenuTextCentered(420, ByLanguage(profile.name[0], profile.name[1]));
  for (int line = 0; line < 3; ++line) {
    DrawMenuText(60, 466 + 38 * line, ByLanguage(profile.lines[0][line], profile.lines[1][line]));
  }
  DrawMenuCursor(280, 410, iconCellX);
  DrawMenuCursor(480, 410, iconCellX);
  BlitGraphicRectRotated(360, 240, kyoCell[0], kyoCell[1], 40, 60, kyoScale, 0, CommonPictures::kyo, 1, 0, 0);
  BlitGraphicRectRotated(440, 240, kebiishiCell[0], kebiishiCell[1], 40, 60, kebiishiScale, 0, CommonPictures::kebiishi,
                         1, 0, 0);
  if (phase == CharacterSelectPhase::Choose) {
    // The arrows are drawn only while choosing.
    BlitGraphicRect(240, 220, arrowCellX, 100, 60, 60, picture, 1, 0, 0);
    BlitGraphicRect(500, 220, arrowCellX, 100, 60, 60, picture, 1, 1, 0);
  }
  DrawBlackOverlay(fade);
}
