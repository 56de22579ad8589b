// The story ending's tasks, built in a running scene as the ending script builds them: the scrolling
// backdrop and its closing picture, the falling petals, the staff roll with its lines and belt, and one
// frame of the whole picture checked pixel by pixel against the ending picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "EndingsFixture.h"
#include "platform/Cp932.h"
#include "play/Effects.h"
#include "screens/cutscenes/EndScrollTask.h"
#include "screens/cutscenes/SakuraTask.h"
#include "screens/cutscenes/StaffRollTask.h"

namespace endings_test {
namespace {

std::string Cp932(const char* utf8) { return platform::Utf8ToCp932(utf8); }

// The backdrop column of the ending picture under a screen point, for a scroll offset.
uint32_t ColumnPixel(const EndingScene& scene, int scrollX, int x, int y) {
  return scene.PicturePixel("ending", (x + scrollX) % 80, y < 440 ? y : y - 440);
}

TEST(EndScrollTest, ScrollsUntilWordOneThenBringsTheClosingPictureToX180AndAnswersTwo) {
  EndingScene scene("end3");
  ASSERT_TRUE(scene.Loaded());
  ASSERT_GT(scene.map.FindGraphic("ending"), 0);
  int32_t word = 0;
  auto* scroll = new EndScrollTask(&scene.map, &word);
  EXPECT_EQ(scroll->drawLayer, 15);
  scene.Run(200);
  // One pixel a frame, wrapping from 80 back to 1; the closing picture waits off screen.
  EXPECT_EQ(scroll->scrollX, 40);
  EXPECT_EQ(scroll->finalX, 840);
  EXPECT_EQ(word, 0);
  EXPECT_EQ(scene.Pixel(123, 333), ColumnPixel(scene, 40, 123, 333));
  EXPECT_EQ(scene.Pixel(777, 555), ColumnPixel(scene, 40, 777, 555)) << "the column's top closes it from below";

  word = 1;
  scene.Run(1);
  EXPECT_EQ(scroll->finalX, 759) << "joined to the columns' seam at 800 - 40, then moving";
  // It stops once it has come 580 pixels: 760 - 580 = 180.
  scene.Run(579);
  EXPECT_EQ(word, 1);
  EXPECT_EQ(scroll->finalX, 180);
  EXPECT_TRUE(LiveTasks<AfterimageTask>().empty());
  scene.Run(1);
  EXPECT_EQ(word, 2);
  EXPECT_EQ(scroll->finalX, 180);
  const int stoppedAt = scroll->scrollX;
  scene.Run(60);
  EXPECT_EQ(scroll->finalX, 180);
  EXPECT_EQ(scroll->scrollX, stoppedAt) << "the backdrop stands still";
  EXPECT_EQ(word, 2);

  // The middle of the top beam stays in front of the actors (draw list 5) at screen (380, 0).
  const std::vector<AfterimageTask*> pieces = LiveTasks<AfterimageTask>();
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0]->frames, -1);
  EXPECT_EQ(pieces[0]->drawLayer, 5);
  EXPECT_EQ(static_cast<int>(pieces[0]->x) - ViewOffset.x, 380);
  EXPECT_EQ(static_cast<int>(pieces[0]->y) - ViewOffset.y, 0);
  EXPECT_EQ(pieces[0]->srcX, 280);
  EXPECT_EQ(pieces[0]->srcY, 0);
  EXPECT_EQ(DrawnIn<AfterimageTask>(5).size(), 1u);

  // The closing picture at x 180, the columns on either side of it.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{185, 5}, {300, 120}, {399, 10}, {535, 190}}) {
    EXPECT_EQ(scene.Pixel(x, y), scene.PicturePixel("ending", 80 + x - 180, y)) << x << "," << y;
  }
  EXPECT_EQ(scene.Pixel(100, 100), ColumnPixel(scene, stoppedAt, 100, 100));
  EXPECT_EQ(scene.Pixel(700, 150), ColumnPixel(scene, stoppedAt, 700, 150));
  EXPECT_EQ(scene.Pixel(400, 300), ColumnPixel(scene, stoppedAt, 400, 300));

  // It joins the avenue on both sides: the 20 pixels inside each of its edges show what the column they
  // cover shows one column away, so the trees cut at x 180 and x 540 come out whole.
  for (const auto& [join, inside, oneColumnAway] :
       std::vector<std::tuple<int, int, int>>{{180, 180, 100}, {540, 520, 600}}) {
    int differing = 0;
    for (int y = 0; y < 200; ++y) {
      for (int i = 0; i < 20; ++i) {
        if (scene.Pixel(inside + i, y) == scene.Pixel(oneColumnAway + i, y)) continue;
        if (differing++ == 0) ADD_FAILURE() << "first at " << inside + i << "," << y;
      }
    }
    EXPECT_EQ(differing, 0) << "pixels that break the join at x " << join;
  }
}

TEST(SakuraTest, APetalTumblesThroughItsEightCellsDriftsAndFallsOffTheBottom) {
  EndingScene scene("end3");
  ASSERT_TRUE(scene.Loaded());
  SakuraTask* petal = SakuraTask::Drop(&scene.map);
  EXPECT_EQ(petal->drawLayer, 4);
  EXPECT_EQ(petal->picture, scene.map.FindGraphic("ending"));
  EXPECT_EQ(petal->y, ViewOffset.y - 20);
  EXPECT_GE(petal->x, ViewOffset.x);
  EXPECT_LE(petal->x, ViewOffset.x + 780);
  double lastVx = 0;
  for (int update = 1; update <= 310; ++update) {
    const double x = petal->x;
    scene.Run(1);
    ASSERT_EQ(petal->dead, 0) << "update " << update;
    EXPECT_EQ(petal->srcX, 80 + 20 * (((update - 1) / 12) % 8)) << "update " << update;
    EXPECT_EQ(petal->y, -20 + ViewOffset.y + 2 * update);
    // The drift is a tenth-step between -1 and 1, chosen anew every 30 updates.
    EXPECT_LE(std::fabs(petal->vx), 1.0 + 1e-9);
    EXPECT_NEAR(petal->vx * 10, std::round(petal->vx * 10), 1e-9);
    if ((update - 1) % 30 != 0) {
      EXPECT_EQ(petal->vx, lastVx) << "update " << update;
    }
    EXPECT_DOUBLE_EQ(petal->x, x + petal->vx);
    lastVx = petal->vx;
  }
  scene.Run(1);
  EXPECT_TRUE(LiveTasks<SakuraTask>().empty()) << "gone once below the view's bottom edge";
}

TEST(StoryStaffRollTest, StartsAnEntryEvery351FramesScrollsEveryLineOffAndIsDoneAfterTheLast) {
  EndingScene scene("end3");
  ASSERT_TRUE(scene.Loaded());
  auto* roll = new StaffRollTask(0, &scene.map);
  ASSERT_EQ(roll->entryCount, 6);
  const int doneAfter = roll->DoneAfterFrame();
  ASSERT_GT(doneAfter, 2559) << "the last line has a width";

  struct Line {
    int firstUpdate = 0;
    int lastAlive = 0;
    int width = 0;
    double xWhenSeen = 0;
  };
  std::map<std::pair<std::string, int>, Line> lines;
  int doneAt = -1;
  int beltAt = -1;
  int beltGoneAt = -1;
  std::vector<int> beltAlpha;
  for (int update = 1; update <= doneAfter + 40; ++update) {
    scene.Run(1);
    for (ScrollTextTask* t : LiveTasks<ScrollTextTask>()) {
      auto [it, added] = lines.try_emplace({t->text, static_cast<int>(t->y)});
      if (added) {
        it->second.firstUpdate = update;
        it->second.width = t->textWidth;
        it->second.xWhenSeen = t->x;
      }
      it->second.lastAlive = update;
      ASSERT_DOUBLE_EQ(t->x, 800 - (update - it->second.firstUpdate + 1)) << t->text;
    }
    const std::vector<StaffBackBeltTask*> belts = LiveTasks<StaffBackBeltTask>();
    if (!belts.empty()) {
      if (beltAt < 0) beltAt = update;
      beltAlpha.push_back(belts[0]->alpha);
    } else if (beltAt > 0 && beltGoneAt < 0) {
      beltGoneAt = update;
    }
    if (roll->done != 0 && doneAt < 0) {
      doneAt = update;
      EXPECT_TRUE(LiveTasks<ScrollTextTask>().empty()) << "every line has left the screen";
    }
  }
  // The roll's frame starts at 0 in its first update; done once the frame passes 2559 + the last width.
  EXPECT_EQ(doneAt, doneAfter + 2);

  const char* headingsJa[6] = {"■ゲームデザイン", "■プログラム", "■ドット絵", "■キャラ立ち絵", "■音楽",
                               "ＴＨＡＮＫ　ＹＯＵ　ＦＯＲ　ＰＬＡＹＩＮＧ！！"};
  ASSERT_EQ(lines.size(), 11u) << "five headings with their names and the closing line";
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const int start = 351 * k + 1;
    const bool named = k < 5;
    auto heading = lines.find({Cp932(headingsJa[k]), named ? 50 : 70});
    ASSERT_NE(heading, lines.end());
    EXPECT_EQ(heading->second.firstUpdate, start);
    EXPECT_EQ(heading->second.xWhenSeen, 799) << "built at x 800, moved once in its first frame";
    // Deleted in the update after x + width went below 0.
    EXPECT_EQ(heading->second.lastAlive - heading->second.firstUpdate, 800 + heading->second.width);
    if (named) {
      auto name = lines.find({roll->names[k], 88});
      ASSERT_NE(name, lines.end());
      EXPECT_EQ(name->second.firstUpdate, start);
      EXPECT_EQ(std::string(roll->names[k]).rfind(Cp932("　　　"), 0), 0u) << "indented";
      EXPECT_GT(std::string(roll->names[k]).size(), Cp932("　　　").size());
    }
  }

  // The belt comes with the first entry, fades in to 160, holds, and fades out only once the roll is done.
  EXPECT_EQ(beltAt, 1);
  ASSERT_GE(beltAlpha.size(), 40u);
  EXPECT_EQ(beltAlpha[0], 5);
  EXPECT_EQ(beltAlpha[31], 160);
  EXPECT_EQ(beltAlpha[static_cast<size_t>(doneAt - 2)], 160) << "still full in the update before done";
  EXPECT_EQ(beltAlpha[static_cast<size_t>(doneAt - 1)], 155);
  EXPECT_EQ(beltGoneAt, doneAt + 31) << "32 steps of 5 from 160";
}

TEST(StoryStaffRollTest, CreditsAreInTheSettingsLanguage) {
  EndingScene scene("end3", 1);
  ASSERT_TRUE(scene.Loaded());
  auto* roll = new StaffRollTask(0, &scene.map);
  ASSERT_EQ(roll->entryCount, 6);
  EXPECT_STREQ(roll->headings[0], Cp932("■ Game Design").c_str());
  EXPECT_STREQ(roll->headings[4], Cp932("■ Music").c_str());
  EXPECT_STREQ(roll->names[0], Cp932("　　　The Kuruvane team").c_str());
  EXPECT_STREQ(roll->headings[5], Cp932("ＴＨＡＮＫ　ＹＯＵ　ＦＯＲ　ＰＬＡＹＩＮＧ！！").c_str());
  EXPECT_EQ(roll->names[5][0], '\0');
  scene.Run(1);
  std::vector<std::string> shown;
  for (ScrollTextTask* t : LiveTasks<ScrollTextTask>()) shown.push_back(t->text);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], Cp932("■ Game Design"));
  EXPECT_EQ(shown[1], Cp932("　　　The Kuruvane team"));
}

// One frame of the story ending: the avenue scrolling, the staff roll's first line on its belt, and
// petals falling over everything.
TEST(StoryEndingPictureTest, TheBackdropBeltLinesAndPetalsShowTheirPixels) {
  EndingScene scene("end3");
  ASSERT_TRUE(scene.Loaded());
  int32_t word = 0;
  auto* scroll = new EndScrollTask(&scene.map, &word);
  new StaffRollTask(0, &scene.map);
  for (int i = 0; i < 12; ++i) {
    SakuraTask::Drop(&scene.map);
    scene.Run(9);
  }
  scene.Run(4);  // 112 frames: the belt is full and the first line is well on screen
  const int scrollX = scroll->scrollX;
  ASSERT_EQ(scrollX, 112 - 80);

  const std::vector<SakuraTask*> petals = DrawnIn<SakuraTask>(4);
  ASSERT_EQ(petals.size(), 12u);
  auto underPetal = [&](int x, int y) {
    for (SakuraTask* p : petals) {
      const int px = static_cast<int>(p->x) - ViewOffset.x, py = static_cast<int>(p->y) - ViewOffset.y;
      if (x >= px && x < px + 20 && y >= py && y < py + 20) return true;
    }
    return false;
  };

  // The avenue where nothing lies over it.
  int columnPoints = 0;
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{
           {30, 300}, {333, 470}, {610, 590}, {790, 250}, {5, 160}, {415, 199}, {560, 439}, {561, 440}}) {
    if (underPetal(x, y)) continue;
    EXPECT_EQ(scene.Pixel(x, y), ColumnPixel(scene, scrollX, x, y)) << x << "," << y;
    ++columnPoints;
  }
  EXPECT_GE(columnPoints, 6);

  // The belt: white under the brightness (6, 12, 128), at alpha 160 over the band; the strips nearest the
  // band ask for 160 * 11 / 6 and are clamped to full strength; the outermost ones are not drawn.
  struct BeltPoint {
    int x, y, strength;
  };
  int beltPoints = 0;
  for (const BeltPoint& b : {BeltPoint{20, 80, 160}, BeltPoint{140, 45, 160}, BeltPoint{60, 38, 255},
                             BeltPoint{61, 39, 255}, BeltPoint{90, 120, 255}, BeltPoint{91, 121, 255},
                             BeltPoint{200, 26, 160 * 5 / 6}, BeltPoint{230, 16, 0}, BeltPoint{250, 143, 0}}) {
    if (underPetal(b.x, b.y)) continue;
    const uint32_t under = ColumnPixel(scene, scrollX, b.x, b.y);
    const uint32_t expected = Rgb(AlphaBlend(6, Red(under), b.strength), AlphaBlend(12, Green(under), b.strength),
                                  AlphaBlend(128, Blue(under), b.strength));
    EXPECT_EQ(scene.Pixel(b.x, b.y), expected) << b.x << "," << b.y;
    ++beltPoints;
  }
  EXPECT_GE(beltPoints, 6);

  // The first heading in near-white on the belt.
  const std::vector<ScrollTextTask*> texts = DrawnIn<ScrollTextTask>(11);
  ASSERT_EQ(texts.size(), 2u);
  int bright = 0;
  for (int y = 50; y < 74; ++y) {
    for (int x = static_cast<int>(texts[0]->x); x < static_cast<int>(texts[0]->x) + texts[0]->textWidth; ++x) {
      const uint32_t p = scene.Pixel(x, y);
      bright += Red(p) >= 230 && Green(p) >= 230 && Blue(p) >= 230 && !underPetal(x, y) ? 1 : 0;
    }
  }
  EXPECT_GT(bright, 30);

  // Every petal fully on screen and not overlapped by another shows its cell, mirrored where flagged.
  int petalsChecked = 0;
  for (SakuraTask* p : petals) {
    const int px = static_cast<int>(p->x) - ViewOffset.x, py = static_cast<int>(p->y) - ViewOffset.y;
    if (py < 0 || px < 0 || px > 780) continue;
    bool overlapped = false;
    for (SakuraTask* q : petals) {
      if (q == p) continue;
      const int qx = static_cast<int>(q->x) - ViewOffset.x, qy = static_cast<int>(q->y) - ViewOffset.y;
      overlapped = overlapped || (std::abs(qx - px) < 20 && std::abs(qy - py) < 20);
    }
    if (overlapped) continue;
    int shown = 0;
    for (int cy = 0; cy < 20; ++cy) {
      for (int cx = 0; cx < 20; ++cx) {
        const uint32_t cell = scene.PicturePixel("ending", p->srcX + (p->flipX ? 19 - cx : cx), p->srcY + cy);
        if (cell == kKeyGreen) continue;
        ASSERT_EQ(scene.Pixel(px + cx, py + cy), cell) << "petal at " << px << "," << py;
        ++shown;
      }
    }
    EXPECT_GT(shown, 40) << "a petal, not a dot";
    ++petalsChecked;
  }
  EXPECT_GE(petalsChecked, 3);
}

}  // namespace
}  // namespace endings_test
