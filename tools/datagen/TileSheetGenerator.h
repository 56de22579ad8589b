// Tile sheets of the maps: 640 x 640 pictures of 16 x 16 tiles of 40 pixels, with their tile
// animations, in an old-capital look (pale stone streets, dark tiled roofs, plastered walls, wooden posts).
#pragma once

#include <string>

namespace datagen {

// The tile ids the sheets draw and the maps use. Ids 1-15, 17-31 and 44-47 are the ones the game gives
// a meaning to (floors, dig stages, holes) and 2-11, 18-27, 32-59 are the random-layout pieces; the
// rest are walls of the maps' own.
namespace tile {
constexpr int kStreet = 1;        // pale stone paving
constexpr int kGravel = 17;       // the alternative floor: raked gravel
// Type-1 random pieces: stone walls.
constexpr int kStoneCapLeft = 2, kStoneCap = 3, kStoneCapRight = 4;
constexpr int kStoneFaceLeft = 18, kStoneFace = 19, kStoneFaceRight = 20;
constexpr int kPillarLeft = 5, kPillarRight = 7;  // 3-tile stone pillar
constexpr int kFencePost = 6;
// Type-2 random pieces: plastered earthen walls with a tiled cap.
constexpr int kEarthPillarLeft = 21, kEarthPillarRight = 22;
constexpr int kEarthCapLeft = 36, kEarthCap = 38, kEarthCapRight = 37;
constexpr int kEarthFaceLeft = 52, kEarthFace = 54, kEarthFaceRight = 53;
// Patches: a pine (crown over trunk), a stone lantern, a shrub.
constexpr int kPineTop = 33, kPineTrunk = 49, kStoneLantern = 32, kShrub = 48;
// Houses of the stage maps: roof halves over front halves.
constexpr int kRoofLeft = 64, kRoofRight = 65, kFrontLeft = 80, kFrontRight = 81;
constexpr int kRoof2Left = 66, kRoof2Right = 67, kFront2Left = 82, kFront2Right = 83;
constexpr int kKuraRoofLeft = 68, kKuraRoofRight = 69, kKuraLeft = 84, kKuraRight = 85;
constexpr int kWater = 96;        // animated: 96..99
constexpr int kWaterFrames = 4;
constexpr int kLanternFront = 112;  // animated: 112..114, a street front with a hanging lantern
constexpr int kLanternFrames = 3;
// The map's edge: eaves along the top, street fronts below them, side walls, the low wall at the bottom.
constexpr int kEaves = 128, kStreetFront = 129, kSideWall = 130, kLowWall = 131;
constexpr int kOutside = 255;     // shown past the field when the camera shakes
}  // namespace tile

// Writes ./data/map/town.png, town2.png (the same streets at dusk) and scene.png (cutscene plazas),
// with town.anm, town2.anm and scene.anm. False on a failed write.
bool GenerateTileSheets(const std::string& root);

}  // namespace datagen
