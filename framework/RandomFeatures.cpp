// Random features on the playing layer of a random-mode map: wall blocks, wall segments and, for
// layout type 2, small 2 x 2 patches, each at one of a few fixed places chosen by chance.
#include "framework/MapData.h"

namespace {

// Grid access by column and row; a place outside the layer reads as 255 and takes no write.
struct Grid {
  LayerData& layer;
  int Get(int c, int r) const {
    if (c < 0 || r < 0 || c >= kLayerTilesWide || r >= kLayerTilesHigh) return 255;
    return layer.tiles[r * kLayerTilesWide + c];
  }
  void Set(int c, int r, int id) {
    if (c < 0 || r < 0 || c >= kLayerTilesWide || r >= kLayerTilesHigh) return;
    layer.tiles[r * kLayerTilesWide + c] = static_cast<uint8_t>(id);
  }
};

bool Among(const int* chosen, int count, int v, int step) {
  for (int i = 0; i < count; ++i) {
    const int j = chosen[i];
    if (v == j || v == j - 1 || v == j + 1 || v == j - step || v == j + step) return true;
  }
  return false;
}

void DrawBlocks(int (&blocks)[3]) {
  for (int n = 0; n < 3; ++n) {
    int i;
    do {
      i = RandomInt(29) + 1;
    } while (i % 5 == 0 || i % 5 == 1 || Among(blocks, n, i, 5));
    blocks[n] = i;
  }
}

void DrawSegments(int (&segments)[4]) {
  for (int n = 0; n < 4; ++n) {
    int k;
    do {
      k = RandomInt(27) + 1;
    } while (k % 7 == 0 || k % 7 == 1 || Among(segments, n, k, 7));
    segments[n] = k;
  }
}

int BlockColumn(int i) { return 2 + 3 * ((i - 1) / 5); }
int BlockRow(int i) { return 2 + 3 * ((i - 1) % 5); }
int SegmentColumn(int k) { return 1 + 3 * ((k - 1) % 7); }
int SegmentRow(int k) { return 3 + 3 * ((k - 1) / 7); }

void PlaceType1(Grid& g, const int (&blocks)[3], const int (&segments)[4]) {
  for (int i : blocks) {
    const int c = BlockColumn(i), r = BlockRow(i);
    for (int dr = -1; dr <= 1; ++dr) {
      g.Set(c, r + dr, 5);
      g.Set(c + 1, r + dr, 7);
    }
  }
  for (int k : segments) {
    const int c = SegmentColumn(k), r = SegmentRow(k);
    g.Set(c, r, 3);
    g.Set(c, r + 1, 19);
    g.Set(c - 1, r, g.Get(c - 1, r) == 4 ? 3 : 6);
    g.Set(c + 1, r, g.Get(c + 1, r) == 2 ? 3 : 6);
    if (g.Get(c - 1, r + 1) == 20) g.Set(c - 1, r + 1, 19);
    if (g.Get(c + 1, r + 1) == 18) g.Set(c + 1, r + 1, 19);
  }
}

void SetPair(Grid& g, int c, int r, int top0, int top1, int bottom0, int bottom1) {
  g.Set(c, r, top0);
  g.Set(c + 1, r, top1);
  g.Set(c, r + 1, bottom0);
  g.Set(c + 1, r + 1, bottom1);
}

void PlaceType2(Grid& g, const int (&blocks)[3], const int (&segments)[4]) {
  for (int i : blocks) {
    const int c = BlockColumn(i), r = BlockRow(i);
    for (int dr = -1; dr <= 1; ++dr) {
      g.Set(c, r + dr, 21);
      g.Set(c + 1, r + dr, 22);
    }
  }
  for (int k : segments) {
    const int c = SegmentColumn(k), r = SegmentRow(k);
    g.Set(c, r, 38);
    g.Set(c, r + 1, 54);
    // Each wing joins a block standing above or below it.
    if (g.Get(c - 1, r - 1) == 22) {
      SetPair(g, c - 2, r, 40, 41, 56, 57);
    } else if (g.Get(c - 1, r + 2) == 22) {
      SetPair(g, c - 2, r, 8, 9, 24, 25);
    } else {
      SetPair(g, c - 2, r, 36, 38, 52, 54);
    }
    if (g.Get(c + 1, r - 1) == 21) {
      SetPair(g, c + 1, r, 42, 43, 58, 59);
    } else if (g.Get(c + 1, r + 2) == 21) {
      SetPair(g, c + 1, r, 10, 11, 26, 27);
    } else {
      SetPair(g, c + 1, r, 38, 37, 54, 53);
    }
  }
  // Up to three patches at different places; the coins are flipped only for a patch that fits.
  int patches[3] = {};
  for (int n = 0; n < 3; ++n) {
    int p;
    bool repeat;
    do {
      p = RandomInt(23) + 1;
      repeat = false;
      for (int m = 0; m < n; ++m) repeat = repeat || patches[m] == p;
    } while (repeat);
    patches[n] = p;
  }
  for (int p : patches) {
    const int c = 2 + 3 * ((p - 1) % 6), r = 3 + 3 * ((p - 1) / 6);
    if (g.Get(c - 1, r) != 1 || g.Get(c + 2, r) != 1 || g.Get(c, r - 1) != 1 || g.Get(c, r + 2) != 1) continue;
    const int tall = RandomInt(1) == 0 ? c : c + 1;
    const int other = tall == c ? c + 1 : c;
    g.Set(tall, r, 33);
    g.Set(tall, r + 1, 49);
    if (RandomInt(1) == 0) {
      g.Set(other, r, 48);
      g.Set(other, r + 1, 32);
    } else {
      g.Set(other, r, 32);
      g.Set(other, r + 1, 48);
    }
  }
}

}  // namespace

void PlaceRandomFeatures(LayerData* layers, int layerCount, int type) {
  // A map without layers has nothing to change.
  if (layers == nullptr || layerCount <= 0) return;
  Grid g{layers[0]};
  if (type == 3) {
    for (uint8_t& t : layers[0].tiles) t = 0;
    return;
  }
  if (type != 1 && type != 2) return;
  int blocks[3] = {};
  int segments[4] = {};
  DrawBlocks(blocks);
  DrawSegments(segments);
  if (type == 1) {
    PlaceType1(g, blocks, segments);
  } else {
    PlaceType2(g, blocks, segments);
  }
}
