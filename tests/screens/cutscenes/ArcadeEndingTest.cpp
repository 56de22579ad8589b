// The arcade ending's tasks, built in a running scene as the ending script builds them: the staff roll
// with its word sequence and its close, the time ship's zoom and flight with its rings and streaks, and
// one frame of the picture checked against the ship picture and the rings' colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "EndingsFixture.h"
#include "framework/UiText.h"
#include "platform/Cp932.h"
#include "screens/cutscenes/EndingTimeShipTask.h"
#include "screens/cutscenes/StaffRollArcadeTask.h"

namespace endings_test {
namespace {

std::string Cp932(const char* utf8) { return platform::Utf8ToCp932(utf8); }

bool BrightIn(const EndingScene& scene, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = scene.Pixel(x, y);
      if (Red(p) >= 230 && Green(p) >= 230 && Blue(p) >= 230) return true;
    }
  }
  return false;
}

// The arcade roll writes 1 at its frame 2983, waits for 2, darkens for 255 frames, brings up the closing
// texts over 128 more and writes 3. The press that leaves the ending is the script's to wait for.
TEST(ArcadeStaffRollTest, SevenEntriesRiseThenTheWordsOneTwoThreeFrameTheClose) {
  EndingScene scene("aend3");
  ASSERT_TRUE(scene.Loaded());
  int32_t word = 0;
  auto* roll = new StaffRollArcadeTask(&scene.map, &word);
  ASSERT_EQ(roll->entryCount, 7);
  EXPECT_EQ(roll->drawLayer, 7);

  struct Line {
    int firstUpdate = 0;
    int lastAlive = 0;
    double x = 0;
    uint8_t centred = 0;
  };
  std::map<std::pair<std::string, int>, Line> lines;  // by text and starting y
  int wordOneAt = -1;
  for (int update = 1; update <= 2984; ++update) {
    scene.Run(1);
    for (ScrollTextArcadeTask* t : LiveTasks<ScrollTextArcadeTask>()) {
      // Keyed by the y it started from: it has risen 0.8 in each of its updates.
    auto key = std::make_pair(std::string(t->text), static_cast<int>(std::lround(t->y + 0.8 * t->frame)));
      auto [it, added] = lines.try_emplace(key);
      if (added) {
        it->second.firstUpdate = update;
        it->second.x = t->x;
        it->second.centred = t->centred;
      }
      it->second.lastAlive = update;
      ASSERT_NEAR(t->y, key.second - 0.8 * (update - it->second.firstUpdate + 1), 1e-6) << t->text;
    }
    if (word == 1 && wordOneAt < 0) {
      wordOneAt = update;
      EXPECT_TRUE(LiveTasks<ScrollTextArcadeTask>().empty()) << "the last lines have risen off the screen";
    }
  }
  EXPECT_EQ(wordOneAt, 2984) << "the roll's frame 2983 is its 2984th update";
  EXPECT_EQ(roll->phase, ArcadeRollPhase::Closing);
  EXPECT_EQ(roll->lastEntryFrame, 2052);

  const char* headings[7] = {"■ゲームデザイン", "■プログラム", "■ドット絵", "■キャラ立ち絵", "■音楽",
                             "ＣＯＮＧＲＡＴＵＬＡＴＩＯＮＳ！！", "ＴＨＡＮＫ　ＹＯＵ　ＦＯＲ　ＰＬＡＹＩＮＧ！！"};
  ASSERT_EQ(lines.size(), 12u) << "five headings with their names, and the two closing lines";
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    auto heading = lines.find({Cp932(headings[k]), 600});
    ASSERT_NE(heading, lines.end());
    EXPECT_EQ(heading->second.firstUpdate, 342 * k + 1);
    EXPECT_EQ(heading->second.x, 240);
    EXPECT_EQ(heading->second.centred, k >= 5 ? 1 : 0) << "a line without a name is centred";
    // Gone once above y -80 (tested before moving): it rises 680.8 in 851 updates and leaves in the 852nd.
    EXPECT_EQ(heading->second.lastAlive - heading->second.firstUpdate, 850);
    if (k < 5) {
      auto name = lines.find({roll->names[k], 660});
      ASSERT_NE(name, lines.end());
      EXPECT_EQ(name->second.firstUpdate, 342 * k + 1);
      EXPECT_EQ(name->second.x, 400);
      EXPECT_EQ(name->second.centred, 0);
      EXPECT_EQ(name->second.lastAlive - name->second.firstUpdate, 925);
      EXPECT_EQ(std::string(roll->names[k]).rfind(Cp932("　"), 0), std::string::npos) << "not indented";
    }
  }

  // The roll waits on its word: nothing darkens while it stays 1.
  scene.Run(120);
  EXPECT_EQ(word, 1);
  EXPECT_EQ(roll->blackAlpha, 0);
  EXPECT_EQ(roll->textAlpha, 0);

  word = 2;
  scene.Run(128);
  EXPECT_EQ(roll->blackAlpha, 128);
  const uint32_t halfDark = scene.Pixel(10, 590);
  scene.Run(127);
  EXPECT_EQ(roll->blackAlpha, 255);
  EXPECT_EQ(roll->textAlpha, 0);
  EXPECT_EQ(scene.Pixel(10, 590), 0u) << "black over the whole screen";
  EXPECT_NE(halfDark, 0u);
  EXPECT_FALSE(BrightIn(scene, 300, 200, 500, 300)) << "the close is not shown yet";
  scene.Run(127);
  EXPECT_EQ(roll->textAlpha, 254);
  EXPECT_EQ(word, 2);
  scene.Run(1);
  EXPECT_EQ(roll->textAlpha, 255);
  EXPECT_EQ(word, 3);
  EXPECT_EQ(roll->phase, ArcadeRollPhase::Closed);

  // "完" in the large font centred at y 200 and "ＴＨＥ　ＥＮＤ" centred at y 340, on black.
  scene.Run(30);
  EXPECT_EQ(word, 3);
  EXPECT_EQ(scene.Pixel(10, 10), 0u);
  EXPECT_EQ(scene.Pixel(400, 150), 0u);
  EXPECT_TRUE(BrightIn(scene, 352, 200, 448, 296)) << "完";
  const std::string theEnd = Cp932("ＴＨＥ　ＥＮＤ");
  const int width = MeasureText(theEnd.c_str(), static_cast<int>(theEnd.size()), GameFonts::DefaultFont, 0);
  ASSERT_GT(width, 100);
  const int left = (800 - width) / 2;
  EXPECT_TRUE(BrightIn(scene, left, 340, left + 30, 364)) << "Ｔ";
  EXPECT_TRUE(BrightIn(scene, left + width - 30, 340, left + width, 364)) << "Ｄ";
  EXPECT_FALSE(BrightIn(scene, 0, 300, left - 2, 340)) << "nothing else on the black";
}

TEST(EndingTimeShipTest, ZoomsInWaitsForWordOneThenShrinksDarkensAndAnswersTwoBelowHalfSize) {
  EndingScene scene("aend3");
  ASSERT_TRUE(scene.Loaded());
  int32_t word = 0;
  auto* ship = new EndingTimeShipTask(&scene.map, &word);
  EXPECT_EQ(ship->picture, scene.map.FindGraphic("ending2"));
  EXPECT_EQ(ship->x, 400);
  EXPECT_EQ(ship->y, 300);
  EXPECT_EQ(ship->drawLayer, 13);
  scene.Run(61);
  EXPECT_EQ(ship->scale, 8) << "a wait while its frame is 60 or less";
  scene.Run(1);
  EXPECT_NEAR(ship->scale, 7.95, 1e-12);
  // 0.05 at a time: 140 steps leave it a hair above 1 in floating point, so the 141st lands on 1.
  scene.Run(139);
  EXPECT_EQ(ship->phase, 0);
  EXPECT_NEAR(ship->scale, 1.0, 1e-9);
  scene.Run(1);
  EXPECT_EQ(ship->phase, 1);
  EXPECT_EQ(ship->scale, 1.0);
  scene.Run(100);
  EXPECT_EQ(ship->scale, 1.0) << "full size until the word";
  EXPECT_EQ(ship->brightness, 255);
  EXPECT_EQ(word, 0);

  word = 1;
  scene.Run(1);
  EXPECT_EQ(ship->phase, 2);
  EXPECT_EQ(ship->scale, 1.0) << "the word is taken in this update; the shrinking starts in the next";
  scene.Run(99);
  EXPECT_EQ(ship->phase, 2);
  EXPECT_NEAR(ship->scale, 0.505, 1e-9);
  EXPECT_NEAR(ship->brightness, 0.505 * 255, 1e-6);
  EXPECT_EQ(word, 1);
  scene.Run(1);
  EXPECT_LT(ship->scale, 0.5);
  EXPECT_EQ(word, 2) << "answers in its 100th shrinking update";
  scene.Run(99);
  EXPECT_EQ(ship->phase, 2);
  EXPECT_GT(ship->scale, 0);
  scene.Run(1);
  EXPECT_EQ(ship->phase, 3);
  EXPECT_EQ(ship->scale, 0) << "gone, and kept at nothing";
  EXPECT_EQ(ship->brightness, 0);
  scene.Run(50);
  EXPECT_EQ(ship->phase, 3);
  EXPECT_EQ(ship->scale, 0);
  EXPECT_EQ(word, 2);
}

// A ring every 30 updates and a streak in two of every three, in every phase of the ship.
TEST(EndingTimeShipTest, SendsOutRingsAndStreaksInEveryPhase) {
  EndingScene scene("aend3");
  ASSERT_TRUE(scene.Loaded());
  int32_t word = 0;
  auto* ship = new EndingTimeShipTask(&scene.map, &word);
  int rings = 0, streaks = 0;
  auto countNew = [&] {
    for (EndingCircleTask* r : LiveTasks<EndingCircleTask>()) {
      if (r->frame == 1) ++rings;
    }
    for (EndingLightLineTask* l : LiveTasks<EndingLightLineTask>()) {
      if (l->frame == 1) ++streaks;
    }
  };
  for (int update = 1; update <= 600; ++update) {
    if (update == 300) word = 1;
    scene.Run(1);
    countNew();
  }
  EXPECT_EQ(ship->phase, 3);
  EXPECT_EQ(ship->effectCounter, 600);
  EXPECT_EQ(rings, 20) << "at counters 0, 30, ..., 570";
  EXPECT_EQ(streaks, 400) << "at counters whose remainder by 3 is 0 or 1";
  for (int more = 0; more < 30; ++more) {
    scene.Run(1);
    countNew();
  }
  EXPECT_EQ(rings, 21) << "still after the ship has shrunk away";
  EXPECT_EQ(streaks, 420);
}

TEST(EndingCircleTest, GrowsFiveAFrameWarmsToItsCappedColourAndLeavesPast800) {
  EndingScene scene("aend3");
  ASSERT_TRUE(scene.Loaded());
  scene.Run(1);
  const uint32_t before = scene.Pixel(400, 300);
  auto* ring = new EndingCircleTask(400, 300);
  EXPECT_EQ(ring->drawLayer, 15);
  scene.Run(1);
  EXPECT_EQ(ring->width, 5);
  EXPECT_EQ(ring->red, 1);
  EXPECT_EQ(ring->green, 0);
  EXPECT_EQ(ring->blue, 3);
  EXPECT_EQ(scene.Pixel(400, 300), before) << "every disc has a radius of 0 or less: nothing drawn";
  scene.Run(24);
  // Segment 0 for 25 frames: red 1, green 0, blue 3 a frame.
  EXPECT_EQ(ring->red, 25);
  EXPECT_EQ(ring->green, 0);
  EXPECT_EQ(ring->blue, 75);
  scene.Run(100);
  EXPECT_EQ(ring->width, 625);
  EXPECT_EQ(ring->red, 206) << "275 capped";
  EXPECT_EQ(ring->green, 175);
  EXPECT_EQ(ring->blue, 255) << "500 capped";
  // The outermost disc (radius 595) in the full colour lies over the dimmer inner ones.
  EXPECT_EQ(scene.Pixel(400, 300), Rgb(206, 175, 255));
  EXPECT_EQ(scene.Pixel(400, 599), Rgb(206, 175, 255));
  EXPECT_EQ(scene.Pixel(799, 300), Rgb(206, 175, 255));
  EXPECT_EQ(scene.Pixel(0, 0), Rgb(206, 175, 255));
  scene.Run(35);
  EXPECT_EQ(ring->width, 800);
  EXPECT_EQ(ring->dead, 0);
  scene.Run(1);
  EXPECT_TRUE(LiveTasks<EndingCircleTask>().empty()) << "gone once its radius is above 800";
}

TEST(EndingLightLineTest, AStreakSpeedsUpOutwardFadesInAfterFrame12AndLeavesTheScreen) {
  EndingScene scene("aend3");
  ASSERT_TRUE(scene.Loaded());
  for (int i = 0; i < 40; ++i) {
    auto* line = new EndingLightLineTask(400, 300);
    EXPECT_NEAR(std::hypot(line->vx, line->vy), 4.0, 1e-9);
    EXPECT_EQ(line->drawLayer, 14);
  }
  std::vector<EndingLightLineTask*> lines = LiveTasks<EndingLightLineTask>();
  ASSERT_EQ(lines.size(), 40u);
  const double vx = lines[0]->vx, vy = lines[0]->vy;
  scene.Run(1);
  EXPECT_DOUBLE_EQ(lines[0]->x, 400 + vx);
  EXPECT_DOUBLE_EQ(lines[0]->y, 300 + vy);
  EXPECT_NEAR(lines[0]->speed, 4.4, 1e-9);
  scene.Run(12);
  EXPECT_EQ(lines[0]->alpha, 0) << "still unseen at frame 12";
  scene.Run(1);
  EXPECT_EQ(lines[0]->alpha, 2);
  // Directions in whole degrees all around: the 40 streaks do not all head one way.
  int right = 0, down = 0;
  for (EndingLightLineTask* l : lines) {
    right += l->x > 400 ? 1 : 0;
    down += l->y > 300 ? 1 : 0;
  }
  EXPECT_GT(right, 5);
  EXPECT_LT(right, 35);
  EXPECT_GT(down, 5);
  EXPECT_LT(down, 35);
  scene.Run(40);
  EXPECT_TRUE(LiveTasks<EndingLightLineTask>().empty()) << "all have left beyond the bounds";
}

// The colour the rings give a screen point: that of the last ring drawn whose full-colour disc covers it.
bool RingColourAt(int x, int y, uint32_t* colour) {
  bool found = false;
  for (EndingCircleTask* r : DrawnIn<EndingCircleTask>(15)) {
    const int64_t radius = r->width - 30;
    const int64_t dx = x - 400, dy = y - 300;
    if (radius > 0 && dx * dx + dy * dy <= radius * radius + radius) {
      *colour = Rgb(static_cast<int>(r->red), static_cast<int>(r->green), static_cast<int>(r->blue));
      found = true;
    }
  }
  return found;
}

double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

bool NearAStreak(int x, int y) {
  for (EndingLightLineTask* l : DrawnIn<EndingLightLineTask>(14)) {
    if (l->alpha > 0 && DistanceToSegment(x, y, l->x - 6 * l->vx, l->y - 6 * l->vy, l->x + l->vx, l->y + l->vy) < 10) {
      return true;
    }
  }
  return false;
}

// One frame of the arcade ending: the ship at full size over the light streaks and the nested rings.
TEST(ArcadeEndingPictureTest, TheShipRingsAndStreaksShowTheirPixels) {
  EndingScene scene("aend3");
  ASSERT_TRUE(scene.Loaded());
  int32_t word = 0;
  new EndingTimeShipTask(&scene.map, &word);
  scene.Run(260);

  // The ship's cell at scale 1, its even extent centred on (400, 300): top-left (320, 205).
  int shipPixels = 0;
  for (int sy = 0; sy < 190; sy += 3) {
    for (int sx = 0; sx < 160; sx += 3) {
      const uint32_t cell = scene.PicturePixel("ending2", sx, sy);
      if (cell == kKeyGreen) continue;
      ASSERT_EQ(scene.Pixel(320 + sx, 205 + sy), cell) << sx << "," << sy;
      ++shipPixels;
    }
  }
  EXPECT_GT(shipPixels, 800);

  // The rings: nested bands, each point in the colour of the newest disc over it, where no streak passes.
  // Streaks die every frame and the registry refills their slots from its end, yet the rings are drawn
  // oldest first, each newer one in front.
  const std::vector<EndingCircleTask*> rings = DrawnIn<EndingCircleTask>(15);
  ASSERT_GE(rings.size(), 5u);
  for (size_t i = 1; i < rings.size(); ++i) {
    EXPECT_LT(rings[i - 1]->birth, rings[i]->birth);
    EXPECT_GT(rings[i - 1]->width, rings[i]->width);
  }
  std::vector<uint32_t> coloursSeen;
  int ringPoints = 0;
  for (int d = 40; d < 420; d += 7) {
    for (const auto& [ux, uy] : std::vector<std::pair<int, int>>{{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, 1}}) {
      const int x = 400 + ux * d, y = 300 + uy * d;
      if (x < 0 || x >= 800 || y < 0 || y >= 600) continue;
      if (x >= 316 && x < 484 && y >= 201 && y < 399) continue;  // the ship
      if (NearAStreak(x, y)) continue;
      uint32_t expected = 0;
      if (!RingColourAt(x, y, &expected)) continue;
      EXPECT_EQ(scene.Pixel(x, y), expected) << x << "," << y;
      if (std::find(coloursSeen.begin(), coloursSeen.end(), expected) == coloursSeen.end()) {
        coloursSeen.push_back(expected);
      }
      ++ringPoints;
    }
  }
  EXPECT_GE(ringPoints, 60);
  EXPECT_GE(coloursSeen.size(), 3u) << "bands of different colours";

  // The streaks: additive white over the rings at their heads, outside the ship.
  int streaksChecked = 0;
  for (EndingLightLineTask* l : DrawnIn<EndingLightLineTask>(14)) {
    const int x = static_cast<int>(l->x), y = static_cast<int>(l->y);
    if (l->alpha < 10 || l->speed <= 6 || x < 2 || x > 797 || y < 2 || y > 597) continue;
    if (x >= 310 && x < 490 && y >= 195 && y < 405) continue;
    uint32_t ring = 0;
    if (!RingColourAt(x, y, &ring)) continue;
    const uint32_t p = scene.Pixel(x, y);
    EXPECT_GE(Red(p), std::min(255, Red(ring) + l->alpha - 1)) << x << "," << y;
    EXPECT_GE(Green(p), std::min(255, Green(ring) + l->alpha - 1)) << x << "," << y;
    EXPECT_GE(Blue(p), Blue(ring));
    ++streaksChecked;
  }
  EXPECT_GE(streaksChecked, 3);
}

}  // namespace
}  // namespace endings_test
