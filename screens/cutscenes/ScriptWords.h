// The words the story scripts write into their actors: walking, facing, standing and removing.
#pragma once

#include <cstdint>

#include "framework/Input.h"

namespace ScriptWord {

constexpr int32_t Stand = 0;
constexpr int32_t WalkDown = InputBits::Down, WalkLeft = InputBits::Left, WalkRight = InputBits::Right,
                  WalkUp = InputBits::Up;
// A player turns to a direction bit without walking.
constexpr int32_t Face(int32_t directionBit) { return static_cast<int32_t>(0x80000000u | directionBit); }
constexpr int32_t FaceDown = Face(InputBits::Down), FaceLeft = Face(InputBits::Left),
                  FaceRight = Face(InputBits::Right), FaceUp = Face(InputBits::Up);
constexpr int32_t Remove = 0x10000000;
// What a scripted alien leaves in its word once it is buried or shot down.
constexpr int32_t AlienGone = static_cast<int32_t>(0x80000000u);

}  // namespace ScriptWord
