// Fonts, the interface and common pictures, and every way the game draws text, numbers and window frames.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Platform.h"

// The four fonts on the face "IPAex明朝"; 0 when the font file failed to load (they then draw nothing).
namespace GameFonts {
inline FontHandle DefaultFont = 0;  // 24 px
inline FontHandle EdgeFont = 0;     // 24 px with an edge
inline FontHandle LargeFont = 0;    // 96 px with an edge
inline FontHandle SmallFont = 0;    // 18 px
}  // namespace GameFonts

// The sprite sheets shared by many tasks, loaded at start-up.
namespace CommonPictures {
inline GraphicHandle common = 0;
inline GraphicHandle kyo = 0;
inline GraphicHandle kebiishi = 0;
inline GraphicHandle molly = 0;
inline GraphicHandle frame = 0;  // the window frame (the frame picture of UiPictures)
}  // namespace CommonPictures

namespace UiPictures {
inline GraphicHandle font10 = 0;
inline GraphicHandle font20 = 0;
inline GraphicHandle frame = 0;
inline GraphicHandle portraits[20] = {};
inline int32_t portraitWidths[6] = {};  // entries 1..5
inline GraphicHandle faces[20][3] = {};
}  // namespace UiPictures

// The colour of all font text.
constexpr int kTextRed = 247, kTextGreen = 247, kTextBlue = 247;

// The largest font file taken: a font holds at most 65,535 glyphs, and at a generous 1 KiB an outline
// (a detailed two-byte character takes a few hundred bytes) that is 64 MiB. The game's font is under 8 MB.
// A larger file is no font and fails as an unreadable one, before any of it is read.
constexpr int64_t kMaxFontFileBytes = 64 << 20;

// Reads "data/ipaexm.ttf", registers it and makes the four fonts; on failure shows the message box and
// leaves the fonts 0. Start-up step of the program entry.
void LoadGameFonts();
// Makes the buffer that the font file is read into fail to be allocated as it would with memory exhausted
// when the file is larger than `bytes` (0, the default, lifts it), so that tests can see what start-up
// does then.
void FailFontBuffersAbove(size_t bytes);
void LoadUiGraphics();
void DrawFontText(int x, int y, const char* text, int large, int count, int edge);
void DrawFontTextCentered(int y, const char* text, int large, int count, int xOffset, int edge);
void DrawSmallText(int x, int y, const char* text);
void DrawSmallTextCentered(int y, const char* text);
void DrawSmallTextRight(int xRight, int y, const char* text);
void DrawBitmapText(const char* text, int x, int y, int big);
void DrawBitmapNumber(int64_t value, int digits, int x, int y, int big, char pad);
void DrawFrameBox(int top, int bottom, int left, int right, int filled, int dark);

// Font texts are copied into a buffer of this size before drawing, so one drawn text holds at most 299 bytes.
constexpr int kFontTextBufferSize = 300;
// Copies at most `count` bytes of `text` (and at most 299) into `buffer` and terminates it. The cut never
// splits a two-byte cp932 character: a lead byte whose trail byte would fall outside is left out. Returns
// the number of bytes copied.
int CopyFontText(const char* text, int count, char buffer[kFontTextBufferSize]);
// The pieces of one frame-box pass with the blend state left as the caller set it: the fill pieces (with
// the inside) when `filled`, else the outline pieces. With `nameBoxCorner` the top-left corner is the one
// that joins the name box above it (the message window). Only windows (height above 40) have that corner.
void DrawFramePieces(int top, int bottom, int left, int right, bool filled, bool nameBoxCorner);
