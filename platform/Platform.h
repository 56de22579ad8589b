// The game's whole view of the machine: window, drawing, pictures, text, sound, input, files, time.
// Game code includes this header and nothing of SDL, libpng, libvorbis or FreeType.
#pragma once

#include <cstddef>
#include <cstdint>

// Handles are plain integers. A picture handle of -1 is a failed load, -2 names the back buffer as a
// draw target, 0 is never a real picture. Every operation is harmless on a bad handle.
using GraphicHandle = int;
using SoundHandle = int;   // -1 on failure
using FontHandle = int;    // -1 on failure; 0 is never created and draws nothing
using FileHandle = int;    // 0 on failure
using ColorCode = uint32_t;

constexpr GraphicHandle kBackBuffer = -2;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// ---- Window and frame -------------------------------------------------------------------------
int EnableLogFile(int enabled);
int SelectScreenMode(int width, int height, int colourBits, int refreshRate);
int ChangeWindowMode(int windowed);  // nonzero windowed, 0 desktop full screen (scaled, letterboxed)
int StartPlatform();                 // -1 on failure
int SetWindowTitle(const char* cp932Text);
void* QueryWindowHandle();
int PumpMessages();  // -1 once the window was closed
int ShutdownPlatform();

// ---- Draw target --------------------------------------------------------------------------------
GraphicHandle CreateRenderTarget(int width, int height, int withAlpha);  // -1 when memory runs out
int SelectDrawTarget(GraphicHandle target);  // a picture or kBackBuffer
int SetClipRect(int x1, int y1, int x2, int y2);
int ClearDrawTarget(const void* unused);
int StretchGraphic(int x1, int y1, int x2, int y2, GraphicHandle picture, int transparent);
int PresentFrame();
int ClearScreenLog();
// Writes the current draw target's rectangle as a new 24-bit BMP file. 0 on success; -1 on failure, which
// leaves no file behind, and when anything already has the name (nothing is written through a link).
int SaveScreenImage(int x1, int y1, int x2, int y2, const char* path, int type, int jpegQuality = 80,
                    int jpegSample = 1, int pngCompression = -1);

// ---- Pictures -------------------------------------------------------------------------------------
GraphicHandle LoadGraphicFile(const char* path, int unused);  // PNG; -1 when missing or unreadable
int ReleaseGraphic(GraphicHandle picture);
int QueryGraphicSize(GraphicHandle picture, int* width, int* height);  // 0x0 and -1 for a bad handle
int BlitGraphic(int x, int y, GraphicHandle picture, int transparent);
int BlitGraphicMirrored(int x, int y, GraphicHandle picture, int transparent);
int BlitGraphicRect(int x, int y, int srcX, int srcY, int width, int height, GraphicHandle picture,
                    int transparent, int mirrorX, int mirrorY);
// Draws the cell scaled and turned by angle (radians, clockwise on screen) with its centre at (x, y).
int BlitGraphicRectRotated(int x, int y, int srcX, int srcY, int width, int height, double scale,
                           double angle, GraphicHandle picture, int transparent, int mirrorX, int mirrorY);
// x2 < x1 (or y2 < y1) shows the cell mirrored on that axis.
int StretchGraphicRect(int x1, int y1, int x2, int y2, int srcX, int srcY, int width, int height,
                       GraphicHandle picture, int transparent);
// Draws the circular sector from startPercent to endPercent of a full clockwise turn from 12 o'clock,
// with the picture centred on (x, y).
int BlitGraphicGauge(int x, int y, double endPercent, GraphicHandle picture, double startPercent);

// ---- Drawing state --------------------------------------------------------------------------------
enum BlendMode : int { kBlendNone = 0, kBlendAlpha = 1, kBlendAdd = 2, kBlendSubtract = 3 };
int SetBlendMode(int mode, int param);
int SetBrightness(int red, int green, int blue);
int SetColorKey(int red, int green, int blue);
ColorCode MakeColor(int red, int green, int blue);

// ---- Shapes (x2 and y2 are exclusive for rectangles) ---------------------------------------------
int PaintRectangle(int x1, int y1, int x2, int y2, ColorCode colour, int filled);
int PaintFilledRectangle(int x1, int y1, int x2, int y2, ColorCode colour);
int PaintCircle(int x, int y, int radius, ColorCode colour, int filled, int thickness);
int PaintLine(int x1, int y1, int x2, int y2, ColorCode colour, int thickness);
int PaintTriangle(int x1, int y1, int x2, int y2, int x3, int y3, ColorCode colour, int filled);

// ---- Text ----------------------------------------------------------------------------------------
constexpr int kFontTypeAntialiased = 18;
constexpr int kFontTypeAntialiasedEdge = 19;
// Registers a TrueType file held in memory; the buffer must stay alive while fonts made from it live.
// Returns a non-null token on success and stores the number of faces in *count.
void* AddFontMemResourceEx(void* buffer, uint32_t size, void* reserved, uint32_t* count);
// Makes a font of a registered face (found by any of its family names). -1 on failure.
FontHandle CreateFontToHandle(const char* face, int size, int thickness, int type, int charset,
                              int edgeSize, int italic, int existingHandle);
int ReleaseFont(FontHandle font);
// Draws cp932 text with its top-left at (x, y).
int RenderText(int x, int y, const char* text, ColorCode colour, FontHandle font, ColorCode edgeColour,
               int vertical);
int MeasureText(const char* text, int length, FontHandle font, int vertical);
int MessageBoxA(void* window, const char* text, const char* caption, unsigned type);

// ---- Sound effects ------------------------------------------------------------------------------
SoundHandle LoadSoundFile(const char* path, int bufferCount, int unused);  // Ogg Vorbis, 10 s at most
int StartSound(SoundHandle sound, int playType, int fromStart);
int HaltSound(SoundHandle sound);
int IsSoundPlaying(SoundHandle sound);  // 1 playing
int SetSoundGain(int volume, SoundHandle sound);  // 0..255

// ---- Input -----------------------------------------------------------------------------------------
namespace KeyCode {
constexpr int Escape = 1, Q = 16, E = 18, O = 24, P = 25, Return = 28, A = 30, S = 31, D = 32, Z = 44,
              X = 45, C = 46, LeftAlt = 56, Space = 57, F2 = 60, F8 = 66, F9 = 67, RightAlt = 184,
              Up = 200, Left = 203, Right = 205, Down = 208;
}  // namespace KeyCode

struct XInputPadState {
  // pad up, down, left, right, START, BACK, left stick, right stick, LB, RB, -, -, A, B, X, Y
  uint8_t buttons[16];
  uint8_t leftTrigger;
  uint8_t rightTrigger;
  int16_t thumbLX, thumbLY, thumbRX, thumbRY;  // up is positive
};
namespace XInputButton {
constexpr int Up = 0, Down = 1, Left = 2, Right = 3, Start = 4, Back = 5, LeftThumb = 6, RightThumb = 7,
              LeftShoulder = 8, RightShoulder = 9, A = 12, B = 13, X = 14, Y = 15;
}  // namespace XInputButton

struct DirectInputPadState {
  int32_t x, y, z, rx, ry, rz;  // -1000..1000
  int32_t sliders[2];
  int32_t pov[4];  // hundredths of a degree clockwise from up; -1 centred
  uint8_t buttons[32];  // 0x80 pressed
};

int IsKeyDown(int code);
int ReadAllKeys(uint8_t keys[256]);
int ReadXInputPad(int pad, XInputPadState* state);          // 0, or -1 (zeroed) when no XInput pad
int ReadDirectInputPad(int pad, DirectInputPadState* state);  // 0, or -1 (zeroed, hats -1)

// ---- Data files (relative to the working directory) -------------------------------------------------
FileHandle OpenDataFile(const char* path, int unused);  // 0 on failure
int CloseDataFile(FileHandle file);
int ReadDataByte(FileHandle file);  // 0xFF at the end or on a failed read
size_t ReadDataBytes(void* buffer, size_t count, FileHandle file);  // bytes actually read
int ReadDataLine(char* buffer, int size, FileHandle file);  // -1 at the end of the file
// Like ReadDataLine, but a line longer than size - 1 bytes is cut (never inside a two-byte cp932
// character) and the rest of it skipped, so the next read starts at the next line.
int ReadDataLineCut(char* buffer, int size, FileHandle file);  // -1 at the end of the file
int AtDataFileEnd(FileHandle file);
int64_t GetDataFileSize(const char* path);  // -1 when missing
// The size of an open file when it was opened, -1 for a bad handle. Reads never go past it, so a reader
// that checks it against its format's bound reads no more than that.
int64_t GetOpenDataFileSize(FileHandle file);

// ---- Time and chance ----------------------------------------------------------------------------
struct LocalDateTime {
  int32_t year, month, day, hour, minute, second;
};
int64_t ReadMicrosecondClock(int unused);
int ReadLocalDateTime(LocalDateTime* time);
int RandomInt(int n);  // uniform 0..n inclusive
// Frame pacing: returns once the clock has reached the deadline. Sleeps most of the way, spins the rest.
void WaitUntilMicroseconds(int64_t deadline);

// ---- Music ---------------------------------------------------------------------------------------------
// A tune path names an Ogg Vorbis file with the same folder and stem (./bgm/title.ptcop -> ./bgm/title.ogg).
bool pxtone_Ready(void* window, int channels, int samplesPerSecond, int bitsPerSample, float bufferSeconds,
                  bool directSound, void* callback);
bool pxtone_Tune_Load(void* module, const char* type, const char* path);
bool pxtone_Tune_Start(int startSample, int fadeInMilliseconds, float volume);
bool pxtone_Tune_SetLoop(bool loop);
bool pxtone_Tune_SetVolume(float volume);
bool pxtone_Tune_Fadeout(int milliseconds);
bool pxtone_Tune_IsStreaming();
bool pxtone_Tune_Stop();
bool pxtone_Tune_Release();
bool pxtone_Release();
