// The cast step out of the landed time ship's side door, and at the arcade's end back in, on the real loop:
// every drawn frame while the ship stands landed and open, read pixel by pixel against the figures' own
// sprite cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "platform/PlatformInternal.h"
#include "play/PlayTestSupport.h"
#include "play/PlayerTask.h"
#include "screens/cutscenes/LessonFixture.h"
#include "screens/cutscenes/TimeShipTask.h"

namespace cutscene_test {
namespace {

constexpr uint32_t kColourKey = 0x00FF00u;
constexpr int kHeadRows = 6;  // the hair: the first rows a figure's cell draws

// One figure as the frame shows it: each of its sprite's drawn pixels, at the screen point the sprite puts
// it, and whether the frame shows it unchanged there.
struct Seen {
  struct Pixel {
    int fieldX;  // where on the field the pixel lies
    int column;  // the sprite's column (as drawn, mirrored or not)
    bool head;   // one of the top rows
    bool shown;
  };
  std::vector<Pixel> pixels;
  int shown = 0;
  bool Whole() const { return shown == static_cast<int>(pixels.size()); }
};

Seen Look(const ScenarioHarness& h, const PlayerTask& figure) {
  constexpr int kW = 40, kH = 60;
  int top = -1;
  for (int cy = 0; cy < kH && top < 0; ++cy) {
    for (int cx = 0; cx < kW; ++cx) {
      if (platform::ReadPixel(figure.picture, figure.srcX + cx, figure.srcY + cy) != kColourKey) top = cy;
    }
  }
  Seen seen;
  const int sx = static_cast<int>(figure.x) - ViewOffset.x;
  const int sy = static_cast<int>(figure.y) - ViewOffset.y - 20;
  for (int cy = 0; cy < kH; ++cy) {
    for (int cx = 0; cx < kW; ++cx) {
      const uint32_t p = platform::ReadPixel(figure.picture, figure.srcX + cx, figure.srcY + cy);
      if (p == kColourKey) continue;
      const int column = figure.flipX ? kW - 1 - cx : cx;
      const int x = sx + column, y = sy + cy;
      if (x < 0 || y < 0 || x >= 800 || y >= 600) continue;
      const bool shown = h.Pixel(x, y) == p;
      seen.pixels.push_back({x + ViewOffset.x, column, cy < top + kHeadRows, shown});
      seen.shown += shown ? 1 : 0;
    }
  }
  return seen;
}

using ShipDoorTest = LessonFixture;

const char* Name(const PlayerTask& figure) {
  return figure.character == Kyo ? "Kyo" : figure.character == Molly ? "Molly" : "Kebiishi";
}

// In every frame while the ship stands landed with its door open, before any fire: a figure shows whole
// up to the top of its head wherever it shows (in each of its columns that shows at all, its hair shows
// too), and a figure that stands partly beyond the ship's right edge shows whole, never cut by a wall.
// Whoever was hidden inside the hull is seen whole in the doorway at least once, so that the cast step
// out of (or into) the door rather than appearing beside the ship; and whoever stands beside the ship,
// clear of its hull, is drawn in its own list again.
TEST_F(ShipDoorTest, TheCastStepOutOfTheLandedShipsDoorWholeAndNeverThroughAWall) {
  const struct Case {
    const char* map;
    std::function<bool()> over;  // the scene has gone past the step-out
  } cases[] = {
      {"demo0", [] { return Runner()->slots[0] >= 3; }},  // the ship comes under fire
      {"ademo0", [] { return SceneRequest != kSceneNone; }},
      {"aend2", [] { return Runner()->phase >= 13; }},  // the ship closes its door and leaves
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    Start(c.map);
    ASSERT_NE(Runner(), nullptr);
    PlayUntil([] {
      const TimeShipTask* ship = FindTask<TimeShipTask>();
      return ship != nullptr && ship->phase == TimeShipPhase::Landed;
    }, 6000, "the ship landed and open");
    // Each figure the scene had; a figure removed and another made later is another record.
    struct Record {
      const PlayerTask* task;
      int character;
      double x, y;
      std::string hiddenAt;  // where it was first hidden inside the ship; empty if never
      bool seenInDoorway = false;
    };
    std::vector<Record> records;
    int frames = 0, headFaults = 0, wallFaults = 0, listFaults = 0, framesBeside = 0;
    bool reading = false;
    while (!c.over() && !H().Finished() && frames < 9000) {
      // Every frame is looked at: a text that waits is read on with a press held for one frame.
      reading = Texts::pageState == 1 && !reading;
      if (reading) {
        H().PressKey(KeyCode::Return);
      } else {
        H().ReleaseKey(KeyCode::Return);
      }
      H().RunFrames(1);
      ++frames;
      if (c.over()) break;
      const TimeShipTask* ship = FindTask<TimeShipTask>();
      ASSERT_NE(ship, nullptr);
      const int shipLeft = static_cast<int>(ship->x), shipRight = shipLeft + ship->width;
      for (const PlayerTask* figure : play_test::TasksOf<PlayerTask>(1)) {
        auto record = std::find_if(records.begin(), records.end(), [figure](const Record& r) {
          return r.task == figure && r.character == figure->character && std::abs(r.x - figure->x) <= 4 &&
                 std::abs(r.y - figure->y) <= 4;
        });
        if (record == records.end()) record = records.insert(records.end(), {figure, figure->character, 0, 0, ""});
        record->x = figure->x;
        record->y = figure->y;
        // Beside the ship, clear of its hull, a figure is drawn in its own list again.
        if (figure->x >= shipRight) {
          ++framesBeside;
          if (figure->drawLayer != PlayerTask::kDrawList && ++listFaults <= 3) {
            ADD_FAILURE() << Name(*figure) << " at (" << figure->x << ", " << figure->y
                          << ") beside the ship is in draw list " << figure->drawLayer << ", not its own "
                          << PlayerTask::kDrawList;
          }
        }
        const Seen seen = Look(H(), *figure);
        if (seen.pixels.empty()) continue;
        int left = 800, right = -1;
        for (const Seen::Pixel& p : seen.pixels) {
          left = std::min(left, p.fieldX);
          right = std::max(right, p.fieldX);
        }
        const bool overTheShip = right >= shipLeft && left < shipRight;
        const std::string where = std::string(Name(*figure)) + " at (" + std::to_string(static_cast<int>(figure->x)) +
                                  ", " + std::to_string(static_cast<int>(figure->y)) + "), step " +
                                  std::to_string(Runner()->phase) + " frame " + std::to_string(Runner()->frame);
        // Columns that show something must show their hair.
        std::map<int, bool> columnShows;
        for (const Seen::Pixel& p : seen.pixels) columnShows[p.column] |= p.shown;
        int hairHidden = 0;
        for (const Seen::Pixel& p : seen.pixels) hairHidden += p.head && !p.shown && columnShows[p.column] ? 1 : 0;
        // The first few faults of a scene tell enough.
        if (hairHidden > 0 && ++headFaults <= 3) {
          ADD_FAILURE() << where << ": shows " << seen.shown << " of " << seen.pixels.size()
                        << " pixels but hides " << hairHidden << " of its head's";
        }
        if (left < shipRight && right >= shipRight && !seen.Whole() && ++wallFaults <= 3) {
          ADD_FAILURE() << where << ": stands partly outside the ship but shows only " << seen.shown << " of "
                        << seen.pixels.size() << " pixels";
        }
        if (overTheShip && seen.shown == 0 && record->hiddenAt.empty()) record->hiddenAt = where;
        if (overTheShip && right < shipRight && seen.Whole()) record->seenInDoorway = true;
      }
    }
    EXPECT_TRUE(c.over()) << "the scene went on past the step-out within " << frames << " frames";
    EXPECT_GT(framesBeside, 0) << "nobody stood beside the ship";
    int insiders = 0;
    for (const Record& r : records) {
      if (r.hiddenAt.empty()) continue;
      ++insiders;
      EXPECT_TRUE(r.seenInDoorway) << r.hiddenAt << ": hidden inside the ship, and never seen whole in its doorway";
    }
    EXPECT_GE(insiders, 1) << "somebody stood inside the ship";
    harness_.reset();
  }
}

}  // namespace
}  // namespace cutscene_test
