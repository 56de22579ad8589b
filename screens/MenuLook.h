// The look the menus share: the pulsing highlight bar, the animated cursor icon, and texts picked by the
// language setting (written here in UTF-8, drawn as cp932).
#pragma once

#include <cstdint>

// The cp932 form of a UTF-8 text of the game's sources; converted on first use and kept for the
// program's life, so the pointer stays valid.
const char* ScreenText(const char* utf8);

// The Japanese text for language 0, the English one for language 1, nullptr for any other value (a
// foreign settings file): such a screen then draws none of its language texts.
const char* ByLanguage(const char* japanese, const char* english);

// Strength of the highlight bar: a triangle from 60 up to 240 and back over 60 frames.
int32_t MenuPulse(int32_t frame);
// Source x of the cursor icon cell in the frame picture: 60, 100, 140, 180, a step every 4 frames.
int32_t MenuIconCellX(int32_t frame);

// The highlight box (x2 and y2 exclusive) in (20, 0, 200), added at the given strength.
void DrawMenuBar(int x1, int y1, int x2, int y2, int strength);
// The 40 x 40 cursor icon cell of the frame picture with its top-left at (x, y).
void DrawMenuCursor(int x, int y, int cellX);
// Font text in near-white with DefaultFont at (x, y); nothing for a null text.
void DrawMenuText(int x, int y, const char* text);
// The same, centred on the screen's width.
void DrawMenuTextCentered(int y, const char* text);
// A black box over the whole screen at the given opacity (nothing at 0 or below).
void DrawBlackOverlay(int opacity);
