// Random features of random-mode maps, with the platform's generator seeded: the blocks, segments and
// patches found in the result must stand where the rules allow, carry the right (neighbour-dependent)
// tile ids, and nothing outside their footprints may change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/MapData.h"
#include "platform/HeadlessBackend.h"
#include "support/MapFixture.h"

namespace {

using Grid = std::vector<uint8_t>;  // 21 x 16, row-major

// Reads tile (c, r) at index r * 21 + c; callers keep c within 0..20 and r within 0..15, because
// nothing here checks the range.
int At(const Grid& g, int c, int r) { return g[static_cast<size_t>(r * 21 + c)]; }
void Put(Grid& g, int c, int r, int id) { g[static_cast<size_t>(r * 21 + c)] = static_cast<uint8_t>(id); }

// Prints each row on its own line, with every id padded to two characters, so that the scoped
// traces show base and result as aligned grids.
std::string Show(const Grid& g) {
  std::ostringstream out;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 21; ++c) out << (c ? " " : "") << (At(g, c, r) < 10 ? " " : "") << At(g, c, r);
    out << "\n";
  }
  return out.str();
}

// The places the rules allow, by number.
int BlockCol(int i) { return 2 + 3 * ((i - 1) / 5); }
// Blocks are numbered down columns of five and segments and patches along rows: block 7, for
// example, gives column 2 + 3 * 1 = 5 and row 2 + 3 * 1 = 5.
int BlockRow(int i) { return 2 + 3 * ((i - 1) % 5); }
int SegCol(int k) { return 1 + 3 * ((k - 1) % 7); }
int SegRow(int k) { return 3 + 3 * ((k - 1) / 7); }
int PatchCol(int p) { return 2 + 3 * ((p - 1) % 6); }
int PatchRow(int p) { return 3 + 3 * ((p - 1) / 6); }
// Only i % 5 of 2, 3 or 4 is allowed, which means rows 5, 8 and 11 of each of the six columns;
// that gives the 18 places the sweeps expect to see.
bool BlockAllowed(int i) { return i >= 1 && i <= 30 && i % 5 != 0 && i % 5 != 1; }
// Drops the first and last place of each row of seven, at columns 1 and 19, which leaves columns 4
// to 16: 4 rows of 5 make the 20 places the sweeps expect.
bool SegAllowed(int k) { return k >= 1 && k <= 28 && k % 7 != 0 && k % 7 != 1; }

// What a sweep over many seeds saw, so the sweep can show it reached every rule.
struct Seen {
  // The numbers of every place found across all runs, and a label for each neighbour-dependent
  // case that was taken.
  std::set<int> blocks, segments, patches;
  std::set<std::string> branches;
};

// Seeds the headless backend before each call, so the same seed replays the same layout. 336 is 21
// * 16 tiles. Layer 1 is filled with 9 as a marker, and `second` optionally receives a copy of it.
Grid Place(int type, const Grid& base, uint64_t seed, Grid* second = nullptr) {
  platform::HeadlessConfig config;
  config.randomSeed = seed;
  platform::UseHeadlessBackend(config);
  LayerData layers[2];
  std::memcpy(layers[0].tiles, base.data(), 336);
  std::memset(layers[1].tiles, 9, 336);
  PlaceRandomFeatures(layers, 2, type);
  for (uint8_t t : layers[1].tiles) EXPECT_EQ(t, 9) << "only the first layer changes";
  if (second != nullptr) second->assign(layers[1].tiles, layers[1].tiles + 336);
  return Grid(layers[0].tiles, layers[0].tiles + 336);
}

// Finds the features in `result`, rebuilds the layout they make from `base` by the rules and compares
// every tile.
void CheckLayout(int type, const Grid& base, const Grid& result, Seen& seen) {
  SCOPED_TRACE("type " + std::to_string(type) + "\nbase:\n" + Show(base) + "result:\n" + Show(result));
  // The block and segment ids depend on the type; type 1 uses one set and any other type uses the
  // second.
  const int blockL = type == 1 ? 5 : 21, blockR = type == 1 ? 7 : 22;
  const int centre = type == 1 ? 3 : 38, face = type == 1 ? 19 : 54;

  // A block's middle row and a segment's centre are never covered by anything placed later.
  std::vector<int> blocks, segments;
  // Scans all 30 places, including the disallowed ones, so that a block standing in the wrong
  // place is still found and reported.
  for (int i = 1; i <= 30; ++i) {
    const int c = BlockCol(i), r = BlockRow(i);
    if (r < 1 || r > 14) continue;
    if (At(result, c, r) == blockL && At(result, c + 1, r) == blockR) {
      EXPECT_TRUE(BlockAllowed(i)) << "block " << i;
      blocks.push_back(i);
    }
  }
  for (int k = 1; k <= 28; ++k) {
    const int c = SegCol(k), r = SegRow(k);
    // A segment is recognised by its centre tile with the face tile directly below it.
    if (At(result, c, r) == centre && At(result, c, r + 1) == face) {
      EXPECT_TRUE(SegAllowed(k)) << "segment " << k;
      segments.push_back(k);
    }
  }
  // ASSERT only returns from this helper, so callers in a loop must check HasFatalFailure
  // themselves.
  ASSERT_EQ(blocks.size(), 3u);
  ASSERT_EQ(segments.size(), 4u);
  for (size_t a = 0; a < blocks.size(); ++a) {
    for (size_t b = a + 1; b < blocks.size(); ++b) {
      // A difference of 1 means vertical neighbours in one column, and 5 means the same row in
      // neighbouring columns (blocks 7 and 12 both sit on row 5, at columns 5 and 8).
      const int d = std::abs(blocks[a] - blocks[b]);
      EXPECT_TRUE(d != 1 && d != 5) << "blocks " << blocks[a] << " and " << blocks[b] << " touch";
    }
  }
  for (size_t a = 0; a < segments.size(); ++a) {
    for (size_t b = a + 1; b < segments.size(); ++b) {
      // For segments, a difference of 1 means neighbours in one row and 7 means neighbours in one
      // column.
      const int d = std::abs(segments[a] - segments[b]);
      EXPECT_TRUE(d != 1 && d != 7) << "segments " << segments[a] << " and " << segments[b] << " touch";
    }
  }
  seen.blocks.insert(blocks.begin(), blocks.end());
  seen.segments.insert(segments.begin(), segments.end());

  // The expected grid is rebuilt in the same order: blocks first, then segments. Segment wings
  // read their neighbours from `expected`, so they see the blocks already placed.
  Grid expected = base;
  for (int i : blocks) {
    // Each block covers two columns and the three rows centred on BlockRow.
    for (int dr = -1; dr <= 1; ++dr) {
      Put(expected, BlockCol(i), BlockRow(i) + dr, blockL);
      Put(expected, BlockCol(i) + 1, BlockRow(i) + dr, blockR);
    }
  }
  for (int k : segments) {
    const int c = SegCol(k), r = SegRow(k);
    Put(expected, c, r, centre);
    Put(expected, c, r + 1, face);
    if (type == 1) {
      // For type 1, a 4 on the left or a 2 on the right joins and becomes 3; anything else becomes
      // the end tile 6. A face of 20 on the left or 18 on the right becomes 19.
      const bool leftJoins = At(expected, c - 1, r) == 4, rightJoins = At(expected, c + 1, r) == 2;
      seen.branches.insert(leftJoins ? "1 left joins" : "1 left ends");
      seen.branches.insert(rightJoins ? "1 right joins" : "1 right ends");
      Put(expected, c - 1, r, leftJoins ? 3 : 6);
      Put(expected, c + 1, r, rightJoins ? 3 : 6);
      if (At(expected, c - 1, r + 1) == 20) {
        seen.branches.insert("1 left face joins");
        Put(expected, c - 1, r + 1, 19);
      }
      if (At(expected, c + 1, r + 1) == 18) {
        seen.branches.insert("1 right face joins");
        Put(expected, c + 1, r + 1, 19);
      }
    } else {
      // The left wing: a block's right column above, below, or none; the right wing likewise with a
      // block's left column.
      const int left[3][4] = {{40, 41, 56, 57}, {8, 9, 24, 25}, {36, 38, 52, 54}};
      const int right[3][4] = {{42, 43, 58, 59}, {10, 11, 26, 27}, {38, 37, 54, 53}};
      // Row 0 of the wing table is used when a block's right column (22) lies diagonally above at
      // (c-1, r-1), and row 1 when it lies two rows down at (c-1, r+2); row 2 covers every other
      // case. The right wing tests 21 in the same way, and each wing is two columns wide.
      const int l = At(expected, c - 1, r - 1) == 22 ? 0 : At(expected, c - 1, r + 2) == 22 ? 1 : 2;
      const int rt = At(expected, c + 1, r - 1) == 21 ? 0 : At(expected, c + 1, r + 2) == 21 ? 1 : 2;
      seen.branches.insert("2 left " + std::to_string(l));
      seen.branches.insert("2 right " + std::to_string(rt));
      Put(expected, c - 2, r, left[l][0]);
      Put(expected, c - 1, r, left[l][1]);
      Put(expected, c - 2, r + 1, left[l][2]);
      Put(expected, c - 1, r + 1, left[l][3]);
      Put(expected, c + 1, r, right[rt][0]);
      Put(expected, c + 2, r, right[rt][1]);
      Put(expected, c + 1, r + 1, right[rt][2]);
      Put(expected, c + 2, r + 1, right[rt][3]);
    }
  }
  // A patch is 2 x 2 at PatchCol/PatchRow. One column is 33 over 49, with `tall` choosing the left
  // or the right column; the other column holds 48 and 32 in either order. Both choices are tried
  // at each place.
  if (type == 2) {
    int patches = 0;
    for (int p = 1; p <= 24; ++p) {
      const int c = PatchCol(p), r = PatchRow(p);
      for (int tall = 0; tall < 2; ++tall) {
        const int tc = c + tall, oc = c + 1 - tall;
        if (At(result, tc, r) != 33 || At(result, tc, r + 1) != 49) continue;
        const int top = At(result, oc, r), bottom = At(result, oc, r + 1);
        if (!((top == 48 && bottom == 32) || (top == 32 && bottom == 48))) continue;
        ++patches;
        seen.patches.insert(p);
        seen.branches.insert("2 patch tall " + std::to_string(tall) + " top " + std::to_string(top));
        // Placed only with plain floor on all four sides.
        EXPECT_EQ(At(expected, c - 1, r), 1) << "patch " << p;
        EXPECT_EQ(At(expected, c + 2, r), 1) << "patch " << p;
        EXPECT_EQ(At(expected, c, r - 1), 1) << "patch " << p;
        EXPECT_EQ(At(expected, c, r + 2), 1) << "patch " << p;
        Put(expected, tc, r, 33);
        Put(expected, tc, r + 1, 49);
        Put(expected, oc, r, top);
        Put(expected, oc, r + 1, bottom);
      }
    }
    // Every patch place that matched was counted, so more than three means extra patches were
    // placed.
    EXPECT_LE(patches, 3);
    seen.branches.insert("2 patches " + std::to_string(patches));
  }
  // Comparing every tile also proves that nothing changed outside the footprints. ASSERT stops at
  // the first differing tile.
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 21; ++c) ASSERT_EQ(At(result, c, r), At(expected, c, r)) << "tile (" << c << ", " << r << ")";
  }
}

// A bordered floor with wall stubs beside some segment places, which a segment joins.
Grid BaseWithStubs() {
  // Plain floor 1 inside a border of 100.
  Grid g = testing_support::BorderedField(1, 100);
  // The stubs sit on the segment rows 3, 6, 9 and 12. A 4 over 20 stands left of columns 4, 10 and
  // 16, and a 2 over 18 stands right of columns 7 and 13, so segments there take the join
  // branches.
  for (int r = 3; r <= 12; r += 3) {
    for (int c : {4, 10, 16}) {
      Put(g, c - 1, r, 4);
      Put(g, c - 1, r + 1, 20);
    }
    for (int c : {7, 13}) {
      Put(g, c + 1, r, 2);
      Put(g, c + 1, r + 1, 18);
    }
  }
  return g;
}

TEST(RandomFeaturesTest, Type1AtAFixedSeed) {
  Seen seen;
  const Grid base = testing_support::BorderedField(1, 100);
  const Grid result = Place(1, base, 20260101);
  CheckLayout(1, base, result, seen);
  // Holds only because Place reseeds the generator on every call.
  EXPECT_EQ(result, Place(1, base, 20260101)) << "the same seed gives the same layout";
}

TEST(RandomFeaturesTest, Type2AtAFixedSeed) {
  Seen seen;
  const Grid base = testing_support::BorderedField(1, 100);
  const Grid result = Place(2, base, 777);
  CheckLayout(2, base, result, seen);
  EXPECT_EQ(result, Place(2, base, 777));
}

TEST(RandomFeaturesTest, Type1OverManySeedsReachesEveryPlaceAndJoin) {
  Seen seen;
  const Grid plain = testing_support::BorderedField(1, 100);
  const Grid stubs = BaseWithStubs();
  for (uint64_t seed = 1; seed <= 150; ++seed) {
    CheckLayout(1, plain, Place(1, plain, seed), seen);
    // Multiplying the seed by 7919 gives the stubbed base seeds that differ from those of the
    // plain runs.
    CheckLayout(1, stubs, Place(1, stubs, seed * 7919), seen);
    // Stops the sweep after the first layout that failed an ASSERT inside CheckLayout, instead of
    // repeating the failure for every later seed.
    if (HasFatalFailure()) return;
  }
  // 18 and 20 are every allowed block and segment place, so each was reached at least once.
  EXPECT_EQ(seen.blocks.size(), 18u);
  EXPECT_EQ(seen.segments.size(), 20u);
  for (const char* b : {"1 left joins", "1 left ends", "1 right joins", "1 right ends", "1 left face joins",
                        "1 right face joins"}) {
    EXPECT_TRUE(seen.branches.count(b)) << b;
  }
}

TEST(RandomFeaturesTest, Type2OverManySeedsReachesEveryPlaceWingAndPatch) {
  Seen seen;
  const Grid plain = testing_support::BorderedField(1, 100);
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    CheckLayout(2, plain, Place(2, plain, seed), seen);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(seen.blocks.size(), 18u);
  EXPECT_EQ(seen.segments.size(), 20u);
  // 24 is every patch place.
  EXPECT_EQ(seen.patches.size(), 24u);
  for (const char* b : {"2 left 0", "2 left 1", "2 left 2", "2 right 0", "2 right 1", "2 right 2",
                        "2 patch tall 0 top 48", "2 patch tall 0 top 32", "2 patch tall 1 top 48",
                        "2 patch tall 1 top 32", "2 patches 3"}) {
    EXPECT_TRUE(seen.branches.count(b)) << b;
  }
}

TEST(RandomFeaturesTest, Type2PatchesNeedFloorAround) {
  // On a field of the alternative floor no patch fits: only blocks and segments appear.
  Seen seen;
  // The field's floor is 17, not 1, so the plain-floor rule for patches fails everywhere, while
  // blocks and segments are placed as usual.
  const Grid base = testing_support::BorderedField(17, 100);
  for (uint64_t seed = 1; seed <= 20; ++seed) CheckLayout(2, base, Place(2, base, seed), seen);
  EXPECT_TRUE(seen.patches.empty());
  EXPECT_TRUE(seen.branches.count("2 patches 0"));
}

TEST(RandomFeaturesTest, OtherTypes) {
  const Grid base = BaseWithStubs();
  // Type 3 zeroes every tile of the first layer rather than placing features.
  const Grid emptied = Place(3, base, 5);
  for (uint8_t t : emptied) ASSERT_EQ(t, 0) << "type 3 empties the first layer";
  // Any type other than 1, 2 or 3 leaves the layers as they were.
  for (int type : {0, 4, -1, 255}) EXPECT_EQ(Place(type, base, 5), base) << "type " << type;
  // A map without layers: nothing to change and nothing touched.
  PlaceRandomFeatures(nullptr, 0, 1);
  LayerData unused;
  unused.tiles[0] = 42;
  // With a count of 0 the layer is not touched, even for the emptying type 3.
  PlaceRandomFeatures(&unused, 0, 3);
  EXPECT_EQ(unused.tiles[0], 42);
}

}  // namespace
