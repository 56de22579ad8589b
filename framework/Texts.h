// Text scripts and the message window: typing a script out page by page, with speaker names, portraits,
// faces, items, music cues and facing orders for cutscene actors.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

struct Portrait {
  GraphicHandle picture = 0;
  int32_t x = 0, y = 0;
  int32_t alpha = 0;
  int32_t brightness = 128;
  int32_t targetX = 0, targetY = 0;
  int32_t targetAlpha = 0;
  int32_t targetBrightness = 128;
  int32_t width = 0;
  int32_t face = 0;
  GraphicHandle faces[3] = {};
};

namespace Texts {

inline char* script = nullptr;
inline int32_t scriptLength = 0;  // bytes of text in `script` (the terminator not counted)
inline char* page = nullptr;
inline int32_t shown = 0;
inline int32_t waitsAcknowledged = 0;
inline int32_t pageState = 0;  // 0 typing, 1 waiting at a wait point, 2 ended
inline int32_t frame = 0;
inline int32_t waitFrames = 0;
inline uint8_t finished = 0;
inline uint8_t autoMode = 0;
inline int32_t typingFrames = 2;
inline int32_t typingEffect = -1;
inline int32_t cursorSrcX = 60;
inline int32_t iconAngle = 0;
inline char speakerName[64] = {};
inline Portrait portraits[3];
inline GraphicHandle itemPicture = 0;
inline int32_t itemX = 0, itemY = 0;
inline int32_t itemAlpha = 0, itemTargetAlpha = 0;
inline int32_t actorDirection[4] = {-1, -1, -1, -1};

// The largest script file taken. The typewriter reveals at most two bytes a frame, so 1 MiB is well over
// two hours of unbroken text at 60 frames a second, far more than any scene holds; a larger file is no
// script and is refused (as one whose size cannot be taken) before anything of its size is read.
constexpr int64_t kMaxScriptBytes = 1 << 20;

void LoadScript(const char* name);
void Reset();
// Runs one frame of the script and draws it; returns `finished`.
bool Run(int window, int nameBox, int centred, int x, int y);
// Draws and animates the portraits and the item box; true when no portrait's opacity changed.
bool DrawPortraits();

}  // namespace Texts

int DigitValue(char c);
