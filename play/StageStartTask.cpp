// The stage flow, the time limit, the intro's hint bar, and the scene builder of a stage.
#include "play/StageStartTask.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/GameState.h"
#include "framework/Input.h"
#include "framework/MapData.h"
#include "framework/SceneTasks.h"
#include "framework/Settings.h"
#include "framework/Sound.h"
#include "framework/UiText.h"
#include "platform/Cp932.h"
#include "platform/Platform.h"
#include "play/PlacementSlots.h"
#include "play/PlayerTask.h"
#include "play/StageLineups.h"
#include "play/StageTaskBuilders.h"
#include "play/StatusDispTask.h"
#include "play/aliens/Alien.h"
#include "play/aliens/AlienFactory.h"
#include "play/aliens/WarpReservations.h"

namespace {

constexpr int kPlayerLayer = 1;
constexpr int kTaskLayer = 8;
constexpr int kModeStory = 0, kModeArcade = 1, kModeRandom = 2, kModeFreePlay = 3;
constexpr int kBossStage = 131;

// Local helpers on int; the wipe and fade values below are clamped with them.
int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }

// Kind -1 is random and -2 is free play; any other kind above 99 is arcade, and the rest,
// including a null map's 0, is story. For example, 105 is arcade stage 5.
int ModeOfKind(int32_t kind) {
  if (kind == -1) return kModeRandom;
  if (kind == -2) return kModeFreePlay;
  return kind > 99 ? kModeArcade : kModeStory;
}

// Free play gets an empty line, and Draw skips the mode line for it anyway.
const char* ModeLine(int mode) {
  switch (mode) {
    case kModeStory: return "STORY MODE";
    case kModeArcade: return "ARCADE MODE";
    case kModeRandom: return "RANDOM MODE";
    default: return "";
  }
}

// Per-character records are written only for characters 0 and 1.
bool IsRecordCharacter(int32_t character) { return character == 0 || character == 1; }

}  // namespace

// Worked example: 5 aliens give 5 × 27 × 60 = 8100 frames, and 15 give 15 × 17 × 60 = 15300. The
// product grows with each alien up to 16.
int32_t StageTimeLimit(int32_t aliens) { return aliens * (32 - aliens) * 60; }

// ---- StageStartTask -------------------------------------------------------------------------------

int StageStartTask::BgmIndexOfFile(const char* path) {
  // The position in this list is the tune index, so "./bgm/bgm3.ptcop" gives 2. Index n of the
  // first seven matches the path bgm(n+1) written for random mode.
  static const char* const kPaths[13] = {
      "./bgm/bgm1.ptcop",    "./bgm/bgm2.ptcop",   "./bgm/bgm3.ptcop",   "./bgm/bgm4.ptcop",
      "./bgm/bgm5.ptcop",    "./bgm/bgm6.ptcop",   "./bgm/bgm7.ptcop",   "./bgm/demo1.ptcop",
      "./bgm/demo2.ptcop",   "./bgm/ending.ptcop", "./bgm/select.ptcop", "./bgm/ending2.ptcop",
      "./bgm/ending3.ptcop"};
  // A null path and an unknown path both give 0, the same as bgm1.
  if (path == nullptr) return 0;
  for (int i = 0; i < 13; ++i) {
    if (std::strncmp(path, kPaths[i], 32) == 0) return i;
  }
  return 0;
}

StageStartTask::StageStartTask(MapData* m) : Character(-1, 0, 0) {
  map = m;
  hitShape = 0;
  drawLayer = 3;
  const int32_t kind = map != nullptr ? map->kind : 0;
  mode = ModeOfKind(kind);
  StageState.aliensLeft = 0;
  if (mode == kModeRandom) {
    // The tune index goes into the path plus one, so index 0 writes bgm1. Entry of a free-play
    // stage turns freePlayTune back into a path through GetTunePath.
    RunState.freePlayTune = RandomInt(5);
    if (map != nullptr) {
      std::snprintf(map->musicPath, sizeof map->musicPath, "./bgm/bgm%d.ptcop", RunState.freePlayTune + 1);
    }
  } else if (mode == kModeFreePlay) {
    RunState.character = RunState.freePlayCharacter;
  } else {
    // Story and arcade keep the map's own tune and record only its index.
    RunState.freePlayTune = BgmIndexOfFile(map != nullptr ? map->musicPath : nullptr);
  }
  // Random and free-play stages start with no spare life: one miss ends the run.
  if (mode == kModeRandom || mode == kModeFreePlay) RunState.lives = 0;
  // Input and stageGo stay off until Play's frame 20 turns them on.
  StageState.inputEnabled = 0;
  StageState.stageGo = 0;
  // Kinds 28 and 131 show FINAL STAGE. Arcade numbers subtract 100, so kind 105 shows STAGE 5.
  // Random and free play show the run's round.
  if (kind == 28 || kind == kBossStage) {
    std::snprintf(banner, sizeof banner, "FINAL STAGE");
  } else if (mode == kModeStory) {
    std::snprintf(banner, sizeof banner, "STAGE %d", kind);
  } else if (mode == kModeArcade) {
    std::snprintf(banner, sizeof banner, "STAGE %d", kind - 100);
  } else {
    std::snprintf(banner, sizeof banner, "STAGE %d", RunState.round);
  }
  for (int32_t& r : WarpReservations) r = 0;
  CharRegist(kTaskLayer);
}

// Update adds one to frame after each handler, so a state entered here sees frame 1 on its first
// call. Only the very first Intro call sees frame 0.
void StageStartTask::ChangeState(int32_t next) {
  phase = next;
  frame = 0;
}

void StageStartTask::Update() {
  switch (phase) {
    case StageIntro: Intro(); break;
    case StageWipeOut: WipeOut(); break;
    case StageEntry: Entry(); break;
    // On the second frame of this state the fire UFO is built. In free play its strength is half
    // the aliens: entryCount is alienTotal + 1 here, so 9 aliens give (10 - 1) / 2 = 4. Other
    // modes use 2.
    case StageFireUfo:
      if (frame == 2) {
        BuildFireUfoTask(0, 0, map, mode == kModeFreePlay ? (entryCount - 1) / 2 : 2);
        ProgressFlags.freePlayUnlocked[3] = 1;
      }
      if (frame >= 180) ChangeState(StagePlay);
      break;
    case StagePlay: Play(); break;
    case StageClear: Clear(); break;
    case StageMiss: Miss(); break;
    case StageGameOver:
      // Steps of 8 from 255 never meet 0 exactly: the fade ends at 0 or below.
      gameOverAlpha -= 8;
      if (gameOverAlpha <= 0) {
        gameOverAlpha = 0;
        RunState.score = 0;
        dead = 1;
        // Free play reloads a map after GAME OVER; every other mode goes to the title.
        SceneRequest = mode == kModeFreePlay ? kSceneLoadMap : kSceneToTitle;
      }
      break;
    case StageNextMap:
      // The wipe closes 16 px a frame, so 50 frames from an open screen. The frame >= 170 wait is
      // the longer of the two conditions.
      wipeWidth = Min(800, wipeWidth + 16);
      if (wipeWidth == 800 && frame >= 170) {
        dead = 1;
        // Story stage 12 leads to the map "trial"; other stages leave NextMapName as it stands.
        if (mode == kModeStory && map != nullptr && map->kind == 12) {
          std::snprintf(NextMapName, sizeof NextMapName, "trial");
        }
        SceneRequest = kSceneLoadMap;
      }
      break;
    default:
      break;
  }
  ++frame;
  DrawRegist();
}

void StageStartTask::Intro() {
  const int32_t kind = map != nullptr ? map->kind : 0;
  if (frame == 0) {
    // The status display receives &bonusDone and writes 1 there when its rest bonus count ends;
    // Clear waits on this for the final stages.
    new StatusDispTask(kind, 0, &bonusDone);
    if (mode == kModeStory) {
      const bool tutorialStage =
          kind == 1 || kind == 4 || kind == 7 || kind == 10 || kind == 13 || kind == 16 || kind == 22;
      // On these tutorial stages a skipped tutorial shows its control message instead of a hint.
      if (RunState.tutorialSkipped && tutorialStage) {
        BuildTutorialSkippedMessageTask(kind);
      } else {
        new HintMessageTask(kind);
      }
    }
  }
  // Free play shows no title and goes to the wipe after 20 frames.
  if (mode == kModeFreePlay) {
    if (frame > 20) ChangeState(StageWipeOut);
    return;
  }
  // The title fades in by 15 a frame from frame 21, so it is full 17 frames later; the wipe still
  // waits for frame 120.
  if (frame >= 21) titleAlpha = Min(255, titleAlpha + 15);
  if (titleAlpha == 255 && frame > 120) {
    ChangeState(StageWipeOut);
    // A retry of the boss stage brings the boss in at once.
    if (RunState.restartKind == kBossStage && kind == kBossStage) BuildFinalUfoTask(map);
  }
}

void StageStartTask::WipeOut() {
  // Width steps 800, 784, …, 16, 0. The title starts fading only at 16, and the entry begins once
  // both the width and the title alpha are 0. In free play the title alpha is already 0.
  wipeWidth = Max(0, wipeWidth - 16);
  if (wipeWidth < 20) titleAlpha = Max(0, titleAlpha - 15);
  if (wipeWidth == 0 && titleAlpha == 0) ChangeState(StageEntry);
}

void StageStartTask::Entry() {
  // The first call sees frame 1, so acts fall on frames 40, 80, 120 and so on. One alien enters
  // per act. For example, 5 aliens enter on frames 40 through 200, and play starts on frame 240.
  if (frame <= 30 || frame % 40 != 0) return;
  const bool firstAct = frame == 40;
  const int32_t kind = map != nullptr ? map->kind : 0;

  if (kind == kBossStage) {
    // A boss retry already built the boss in Intro. Otherwise the boss is built on the first act.
    // After that the stage moves to play once aliensLeft exceeds 200, checked every 40 frames;
    // Play leaves aliensLeft alone on this stage.
    if (firstAct) {
      if (RunState.restartKind != kBossStage) BuildFinalUfoTask(map);
    } else if (StageState.aliensLeft > 200) {
      ChangeState(StagePlay);
    }
    return;
  }

  if (firstAct) {
    switch (mode) {
      case kModeStory:
        SetStoryLineup(kind);
        RunState.freePlayCharacter = 0;
        RunState.freePlayMadness = 1;
        // Stages 22 to 27 route through StageFireUfo. Play uses the fixed thresholds 1 and 2 for
        // story and arcade, the same values stored here.
        RunState.freePlayUfo = kind >= 22 && kind <= 27 ? 1 : 0;
        alienTotal = FilledSlotCount();
        break;
      case kModeArcade:
        SetArcadeLineup(kind - 100);
        RunState.freePlayCharacter = RunState.character;
        RunState.freePlayMadness = 2;
        RunState.freePlayUfo = 0;
        alienTotal = FilledSlotCount();
        break;
      case kModeRandom:
        // The alien count is one more per three rounds, capped at 15. Round 1 gives 5, round 4
        // gives 6, and round 31 reaches 15. Madness is half the count minus one, at least 2: 5
        // aliens give 2 and 15 give 6.
        alienTotal = Min((RunState.round - 1) / 3 + 5, 15);
        if (map != nullptr) map->ReplacePictureTable(alienTotal);
        MakeRandomLineup();
        RunState.freePlayUfo = 0;
        RunState.freePlayMadness = Max(alienTotal / 2 - 1, 2);
        RunState.freePlayCharacter = RunState.character;
        break;
      // Free play takes whatever the slots hold.
      default:
        alienTotal = FilledSlotCount();
        if (map != nullptr) map->ReplacePictureTable(alienTotal);
        break;
    }
  }

  if (entryCount < alienTotal) {
    while (nextSlot < 15 && PlacementSlots[nextSlot] < 0) ++nextSlot;
    if (nextSlot < 15) {
      const int32_t listIndex = PlacementSlots[nextSlot];
      const Alien* placed = (mode == kModeStory || mode == kModeArcade)
                                ? PlaceAlien(listIndex, nextSlot, map)
                                : PlaceAlienWithPicture(alienTotal, listIndex, nextSlot, map);
      // A failed placement still counts as entered; notPlaced is subtracted from aliensLeft in
      // Play.
      if (placed == nullptr) ++notPlaced;
      ++nextSlot;
      ++entryCount;
      return;
    }
    // The slots ran out before the count: the entry ends with the aliens placed.
    notPlaced += alienTotal - entryCount;
    entryCount = alienTotal;
  }

  // Free play gets its music path only now, just before Play starts the tune from map->musicPath.
  if (mode == kModeFreePlay && map != nullptr) GetTunePath(RunState.freePlayTune, map->musicPath);
  // entryCount ends at alienTotal + 1. For example, 6 aliens with 1 not placed give aliensLeft = 7
  // - 1 - 1 = 5.
  ++entryCount;
  ChangeState(RunState.freePlayUfo ? StageFireUfo : StagePlay);
}

void StageStartTask::Play() {
  const int32_t kind = map != nullptr ? map->kind : 0;
  // Records, the tune, input and the time limit all start on this state's frame 20. The boss stage
  // gets a fixed 18000 frames.
  if (frame == 20) {
    WritePlayRecords();
    if (map != nullptr) PlayTune(map->musicPath, 1);
    StageState.inputEnabled = 1;
    StageState.stageGo = 1;
    if (kind != kBossStage) StageState.aliensLeft = entryCount - 1 - notPlaced;
    if (mode == kModeStory) {
      StageState.madnessThreshold = 1;
    } else if (mode == kModeArcade) {
      StageState.madnessThreshold = 2;
    } else {
      StageState.madnessThreshold = RunState.freePlayMadness;
    }
    new TimeUpCountTask(kind == kBossStage ? 18000 : StageTimeLimit(StageState.aliensLeft));
  } else if (frame >= 21) {
    // Clear is tested first, so a stage emptied on the frame the player falls counts as cleared. A
    // miss stores the kind in both missedKind, which spoils noMiss in WriteClearRecords, and
    // restartKind, which Intro and Entry read for a boss retry.
    if (StageState.aliensLeft <= 0) {
      ChangeState(StageClear);
      StopTune();
      StageState.inputEnabled = 0;
    } else if (StageState.hp < 1) {
      ChangeState(StageMiss);
      StopTune();
      RunState.missedKind = kind;
      RunState.restartKind = kind;
    }
  }
}

void StageStartTask::WritePlayRecords() {
  const int32_t kind = map != nullptr ? map->kind : 0;
  const bool cheat = AnyCheatOn();
  const int32_t c = RunState.character;
  if (mode == kModeStory) {
    if (kind > ProgressFlags.bestStoryStage) ProgressFlags.bestStoryStage = kind;
    // Kept apart from the best stage (which cheated runs raise too), so a later honest run still records.
    if (!cheat && kind > PlayRecords.storyStageRecord) PlayRecords.storyStageRecord = kind;
    if (kind == 1) ProgressFlags.menuUnlocked[3] = 1;
  } else if (mode == kModeArcade) {
    const int32_t stage = kind - 100;
    ProgressFlags.bestArcadeStage = Max(ProgressFlags.bestArcadeStage, stage);
    if (!cheat && IsRecordCharacter(c)) {
      PlayRecords.arcadeStageRecord[c] = Max(PlayRecords.arcadeStageRecord[c], stage);
    }
    // Reaching arcade stage 1 opens free-play entries 0 and 1.
    if (stage == 1) {
      ProgressFlags.arcadeReached = 1;
      ProgressFlags.freePlayUnlocked[0] = 1;
      ProgressFlags.freePlayUnlocked[1] = 1;
    }
  } else if (mode == kModeRandom) {
    bool blocked = false;
    // Cheat flag 0 is left out here, as the status display also ignores it on random stages.
    for (int i = 1; i <= 5; ++i) blocked = blocked || CheatFlags[i] != 0;
    if (!blocked && IsRecordCharacter(c)) {
      PlayRecords.randomBestRound[c] = Max(PlayRecords.randomBestRound[c], RunState.round);
    }
  }
}

void StageStartTask::Clear() {
  const int32_t kind = map != nullptr ? map->kind : 0;
  // victoryPose set here is what makes the status display start its life bonus count.
  if (frame == 90) {
    PlayTune("./bgm/clear.ptcop", 0);
    StageState.victoryPose = 1;
  }
  // The final stages wait for the status display's bonuses and do not advance the round; other
  // stages add one to the round at frame 240.
  if (kind == 28 || kind == kBossStage) {
    if (frame >= 90 && bonusDone == 1) {
      WriteClearRecords();
      ChangeState(StageNextMap);
    }
  } else if (frame == 240) {
    ++RunState.round;
    ChangeState(StageNextMap);
  }
}

void StageStartTask::WriteClearRecords() {
  const int32_t kind = map != nullptr ? map->kind : 0;
  const bool cheat = AnyCheatOn();
  const bool noMiss = RunState.missedKind == 0;
  // This is reached only from Clear for kinds 28 and 131, so the else branch is the boss stage.
  // The menu unlocks happen even with cheats on.
  if (kind == 28) {
    if (!cheat) {
      PlayRecords.storyCleared = 1;
      if (noMiss) PlayRecords.storyNoMiss = 1;
    }
    ProgressFlags.menuUnlocked[1] = 1;
  } else {
    const int32_t c = RunState.character;
    if (!cheat && IsRecordCharacter(c)) {
      PlayRecords.arcadeCleared[c] = 1;
      if (noMiss) PlayRecords.arcadeNoMiss[c] = 1;
    }
    ProgressFlags.menuUnlocked[2] = 1;
  }
}

void StageStartTask::Miss() {
  if (frame == 60) PlayTune("./bgm/miss.ptcop", 0);
  // From frame 161 the wipe closes, and it is full by about frame 210.
  if (frame >= 161) wipeWidth = Min(800, wipeWidth + 16);
  if (RunState.lives > 0) {
    // The kSceneNone test keeps the life from being taken twice while the reload is pending. The
    // retry reloads the same map by name.
    if (wipeWidth == 800 && frame > 300 && SceneRequest == kSceneNone) {
      --RunState.lives;
      if (map != nullptr) std::snprintf(NextMapName, sizeof NextMapName, "%s", map->name);
      SceneRequest = kSceneLoadMap;
    }
    return;
  }
  // GAME OVER fades in once the wipe passes 533 px, and it waits for one of the three buttons only
  // when fully shown.
  if (wipeWidth > 533) gameOverAlpha = Min(255, gameOverAlpha + 15);
  if (gameOverAlpha == 255 && (DecidePressed() || CancelPressed() || StartPressed())) {
    PlaySe(SoundEffect::Defeat);
    ChangeState(StageGameOver);
  }
}

void StageStartTask::Draw() {
  if (wipeWidth > 0) {
    const ColorCode black = MakeColor(0, 0, 0);
    // Ten 60 px bands cover the 600 px height. Even bands close from the left and odd ones from
    // the right, so they interleave.
    for (int band = 0; band < 10; ++band) {
      const int top = band * 60;
      if (band % 2 == 0) {
        PaintRectangle(0, top, wipeWidth, top + 60, black, 1);
      } else {
        PaintRectangle(800 - wipeWidth, top, 800, top + 60, black, 1);
      }
    }
  }
  if (titleAlpha > 0) {
    SetBlendMode(kBlendAlpha, titleAlpha);
    if (mode != kModeFreePlay) DrawFontTextCentered(210, ModeLine(mode), 0, kFontTextBufferSize, 0, 1);
    DrawFontTextCentered(250, banner, 1, kFontTextBufferSize, 0, 1);
    SetBlendMode(kBlendNone, 0);
  }
  if (gameOverAlpha > 0) {
    SetBlendMode(kBlendAlpha, gameOverAlpha);
    DrawFontTextCentered(180, "GAME OVER", 1, kFontTextBufferSize, 0, 1);
    DrawBitmapText("SCORE", 260, 360, 1);
    // The score is capped to fit the eight digits drawn.
    DrawBitmapNumber(Min(RunState.score, 99999999), 8, 380, 360, 1, '0');
    SetBlendMode(kBlendNone, 0);
  }
}

// ---- TimeUpCountTask ------------------------------------------------------------------------------

TimeUpCountTask::TimeUpCountTask(int32_t frames) : Character(-1, 340, 290), framesLeft(frames) {
  picture = CommonPictures::common;
  srcX = 280;
  srcY = 260;
  width = 120;
  height = 20;
  hitShape = 0;
  drawLayer = 0;
  CharRegist(kTaskLayer);
}

void TimeUpCountTask::Update() {
  // While the player is down the count stands still and the bar is not drawn.
  if (StageState.hp < 1) return;
  // Once no alien is left, the count stops, the score is shown again and the bar is no longer
  // registered for drawing.
  if (StageState.aliensLeft <= 0) {
    StageState.scoreShown = 1;
    return;
  }
  const int32_t t = framesLeft;
  if (t == 1800) PlaySe(SoundEffect::Alarm);
  // From 1799 to 1681 the bar blinks. t % 30 from 0 to 15 hides it, so it is hidden 16 frames of
  // each 30.
  if (t >= 1681 && t <= 1799) drawLayer = t % 30 <= 15 ? 0 : 2;
  if (t == 1680) {
    StageState.scoreShown = 0;
    // The bar glides to the score's place over 90 frames; from x 340 that is 320 / 90 px a frame.
    vx = (660 - x) / 90;
    vy = (8 - y) / 90;
    drawLayer = 2;
  }
  if (t == 1590) {
    // Ninety frames later the position is set exactly, whatever the steps summed to.
    vx = vy = 0;
    x = 660;
    y = 8;
  }
  if (t <= 0) {
    if (!timeUpSeen) {
      timeUpSeen = 1;
      StageState.timeUp = 1;
      PlaySe(SoundEffect::TimeUp);
      // Threshold 100 is the time-up madness the header describes. timeUpSeen makes the sound and
      // flags fire once while framesLeft stays at 0.
      StageState.madnessThreshold = 100;
    }
    drawLayer = frame % 30 > 15 ? 2 : 0;
  }
  x += vx;
  y += vy;
  if (framesLeft > 0) --framesLeft;
  ++frame;
  DrawRegist();
}

void TimeUpCountTask::Draw() {
  const int px = static_cast<int>(x), py = static_cast<int>(y);
  if (!StageState.timeUp) {
    SetBrightness(255, 0, 0);
    BlitGraphicRect(px, py, srcX, srcY, width, height, picture, 1, 0, 0);
    SetBrightness(255, 255, 255);
    // The white part shrinks with the time. For example, 900 frames left give 900 × 120 / 1800 =
    // 60 px over the red bar. The cap keeps counts above 1800 at the full 120.
    const int left = Min(width, framesLeft * 120 / 1800);
    BlitGraphicRect(px, py, srcX, srcY, left, height, picture, 1, 0, 0);
  } else {
    SetBrightness(255, 0, 0);
    DrawBitmapText("TIME UP", px, py, 1);
    SetBrightness(255, 255, 255);
  }
}

// ---- HintMessageTask ------------------------------------------------------------------------------

namespace {

// Hints 1 to 11 (hint 0 names the controls and is formatted apart), Japanese and English. Written in
// UTF-8 and turned into cp932, the encoding the text drawing takes, when a hint is made.
const char* const kHintsJapanese[12] = {
    nullptr,
    "エイリアンはショットを当てた直後に高確率でこちらに向かってくる",
    "穴に落ちたエイリアンは他のエイリアンに触れると救出されてしまう",
    "エイリアンが穴に落ちてから埋めるまでの時間が短いほど高得点",
    "エイリアンの攻撃の直前にショットを当てれば攻撃を阻止できる",
    "途中まで埋められたエイリアンは穴から出るのに時間がかかる",
    "テレポートは壁も越えて移動できる",
    "テレポートの直後はわずかの間無敵になる",
    "テレポートすると衝撃波が発生し、上下左右１マスにも吹き飛ばし判定が出る",
    "テレポートの衝撃波で炎も消せる",
    "テレポート直後は吹き飛ばしたエイリアンのいる方向を自動で向く",
    "テレポートアタックが当たったエイリアンはしばらく硬直する",
};

const char* const kHintsEnglish[12] = {
    nullptr,
    "Aliens you hit with a shot have a high probability to come directly after you.",
    "If an alien touches another alien that is inside a hole, it will rescue its comrade.",
    "The sooner you bury an alien after it falls into a hole, the higher your score.",
    "If you hit an alien just as it is about to attack, you can stop that attack.",
    "An alien that is partially buried will take longer to climb out of the hole.",
    "The energy gauge also replenishes a small amount every time you hit an enemy with a shot.",
    "You become invulnerable for a short time directly after you teleport.",
    "When you teleport you emit a 1-tile shock wave that pushes enemies back in all four directions.",
    "You can extinguish fires with the teleport shock wave.",
    "You will automatically face the direction you push an alien into after teleporting.",
    "An alien you hit with a teleport attack will be momentarily immobilized.",
};

// The keyboard and XInput forms take names (%s); the third form takes button numbers (%d). Each
// format is converted to cp932 before snprintf fills it.
constexpr char kControlsKeyboardJapanese[] = "%sキーまたは%sキーを押しながら方向キーで移動せずに向きを変えられる";
constexpr char kControlsXInputJapanese[] = "%sボタンまたは%sボタンを押しながら十字ボタンで移動せずに向きを変えられる";
constexpr char kControlsDirectJapanese[] = "%dボタンまたは%dボタンを押しながら十字ボタンで移動せずに向きを変えられる";
constexpr char kControlsKeyboardEnglish[] =
    "You can change your facing direction without moving during you hold the %s or %s keys.";
constexpr char kControlsXInputEnglish[] =
    "You can change your facing direction without moving during you hold the %s or %s buttons.";
constexpr char kControlsDirectEnglish[] =
    "You can change your facing direction without moving during you hold the %d or %d buttons.";

std::string Cp932(const char* utf8) { return platform::Utf8ToCp932(utf8); }

}  // namespace

HintMessageTask::HintMessageTask(int32_t stage) : Character(-1, 0, 600) {
  hitShape = 0;
  // Without a key-name file every name stays empty.
  std::memset(keyNames, 0, sizeof keyNames);
  LoadKeyNames(keyNames);
  // Each name is cut to 11 characters so it always ends in a terminator.
  for (auto& name : keyNames) name[11] = '\0';
  // Stages below 13 draw from RandomInt(5), later ones from RandomInt(11).
  hint = stage < 13 ? RandomInt(5) : RandomInt(11);
  const bool english = Settings.language == 1;
  if (hint == 0) {
    if (PromptsNameKeys()) {
      std::snprintf(text, sizeof text, Cp932(english ? kControlsKeyboardEnglish : kControlsKeyboardJapanese).c_str(),
                    KeyNameOf(keyNames, KeyConfig.keyDig), KeyNameOf(keyNames, KeyConfig.keyFill));
    } else if (InputState.padIsXInput) {
      char dig[12], fill[12];
      PadButtonName(KeyConfig.padDig, dig);
      PadButtonName(KeyConfig.padFill, fill);
      // The names are cut to 11 characters, as the key names are.
      dig[11] = fill[11] = '\0';
      std::snprintf(text, sizeof text, Cp932(english ? kControlsXInputEnglish : kControlsXInputJapanese).c_str(), dig,
                    fill);
    } else {
      std::snprintf(text, sizeof text, Cp932(english ? kControlsDirectEnglish : kControlsDirectJapanese).c_str(),
                    PadButtonNumber(KeyConfig.padDig), PadButtonNumber(KeyConfig.padFill));
    }
  } else if (hint > 0 && hint < 12) {
    std::snprintf(text, sizeof text, "%s", Cp932(english ? kHintsEnglish[hint] : kHintsJapanese[hint]).c_str());
  }
  drawLayer = 2;
  CharRegist(kTaskLayer);
}

void HintMessageTask::SlideBar(Character& bar) {
  // The bar rises 2 px a frame from 600 to 570 in 15 frames and holds until frame 449. It then
  // sinks, and it dies once past frame 450 and back at 600, without being drawn that frame.
  if (bar.frame <= 449) {
    if (bar.y > 570) bar.y -= 2;
    if (bar.y < 570) bar.y = 570;
  } else if (bar.y < 600) {
    bar.y += 2;
  }
  ++bar.frame;
  if (bar.frame > 450 && bar.y >= 600) {
    bar.dead = 1;
    return;
  }
  bar.DrawRegist();
}

void HintMessageTask::Update() { SlideBar(*this); }

void HintMessageTask::Draw() {
  const int top = static_cast<int>(y);
  SetBlendMode(kBlendAlpha, 120);
  // A translucent band runs from the bar's top to the screen bottom, with the text 7 px below its
  // top.
  PaintRectangle(0, top, 800, 600, MakeColor(6, 12, 128), 1);
  SetBlendMode(kBlendNone, 0);
  DrawSmallTextCentered(top + 7, text);
}

// ---- The scene builder ----------------------------------------------------------------------------

void BuildStageScene(MapData* map) {
  // The player goes in update layer 1 before the stage flow registers in layer 8.
  PlayerTask* player = new PlayerTask(map);
  player->CharRegist(kPlayerLayer);
  new StageStartTask(map);
}
