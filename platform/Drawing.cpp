// The drawing operations of Platform.h: pictures, draw targets, drawing state, shapes and text, handed
// to the software renderer and the font registry.
#include <string>

#include "platform/Cp932.h"
#include "platform/FontRenderer.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "platform/SoftwareRenderer.h"

using platform::Fonts;
using platform::Renderer;

namespace {
// Turns the renderer's bool into the API's convention of 0 on success and -1 on failure.
int Result(bool ok) { return ok ? 0 : -1; }
}  // namespace

// ---- Draw target ---------------------------------------------------------------------------------

// Targets are always opaque; withAlpha is not needed by the game.
GraphicHandle CreateRenderTarget(int width, int height, int) { return Renderer().CreateTarget(width, height); }

// Selecting an unknown handle reports -1.
int SelectDrawTarget(GraphicHandle target) { return Result(Renderer().SelectTarget(target)); }

int SetClipRect(int x1, int y1, int x2, int y2) {
  // Always reports success; the coordinates are handed over unchecked.
  Renderer().SetClip(x1, y1, x2, y2);
  return 0;
}

// The argument is ignored; only the current target is cleared.
int ClearDrawTarget(const void*) {
  Renderer().ClearTarget();
  return 0;
}

int StretchGraphic(int x1, int y1, int x2, int y2, GraphicHandle picture, int transparent) {
  // Any nonzero `transparent` counts as on, here and in every blit below.
  return Result(Renderer().StretchWhole(x1, y1, x2, y2, picture, transparent != 0));
}

// Always a 24-bit BMP, whatever type and quality say.
int SaveScreenImage(int x1, int y1, int x2, int y2, const char* path, int, int, int, int) {
  return Result(Renderer().SaveTargetRect(x1, y1, x2, y2, path));
}

// ---- Pictures ------------------------------------------------------------------------------------

GraphicHandle LoadGraphicFile(const char* path, int) { return Renderer().LoadPicture(path); }

// Releasing makes no renderer: without one there is no picture to release. The scene's map and tasks may
// be freed after the platform was shut down, on the way out once memory ran out.
int ReleaseGraphic(GraphicHandle picture) {
  platform::SoftwareRenderer* renderer = platform::RendererPart().IfMade();
  // With no renderer, this reports -1, the same as an unknown handle.
  return Result(renderer != nullptr && renderer->ReleasePicture(picture));
}

// A null output pointer is skipped, so a caller can ask for one dimension only. An unknown handle
// writes 0 to both and returns -1.
int QueryGraphicSize(GraphicHandle picture, int* width, int* height) {
  const platform::Picture* p = Renderer().Find(picture);
  if (width != nullptr) *width = p != nullptr ? p->width : 0;
  if (height != nullptr) *height = p != nullptr ? p->height : 0;
  return Result(p != nullptr);
}

int BlitGraphic(int x, int y, GraphicHandle picture, int transparent) {
  return Result(Renderer().BlitWhole(x, y, picture, transparent != 0, false));
}

int BlitGraphicMirrored(int x, int y, GraphicHandle picture, int transparent) {
  // Differs from BlitGraphic only in the final true passed to BlitWhole.
  return Result(Renderer().BlitWhole(x, y, picture, transparent != 0, true));
}

int BlitGraphicRect(int x, int y, int srcX, int srcY, int width, int height, GraphicHandle picture,
                    int transparent, int mirrorX, int mirrorY) {
  // The int flags are turned into bools here; the source rectangle is passed on unchanged.
  return Result(Renderer().BlitCell(x, y, picture, srcX, srcY, width, height, transparent != 0, mirrorX != 0,
                                    mirrorY != 0));
}

int BlitGraphicRectRotated(int x, int y, int srcX, int srcY, int width, int height, double scale,
                           double angle, GraphicHandle picture, int transparent, int mirrorX, int mirrorY) {
  return Result(Renderer().BlitRotated(x, y, srcX, srcY, width, height, scale, angle, picture,
                                       transparent != 0, mirrorX != 0, mirrorY != 0));
}

int StretchGraphicRect(int x1, int y1, int x2, int y2, int srcX, int srcY, int width, int height,
                       GraphicHandle picture, int transparent) {
  // Maps the source rectangle onto the destination corners; unlike StretchGraphic, it takes only
  // part of the picture.
  return Result(Renderer().Stretch(x1, y1, x2, y2, srcX, srcY, width, height, picture, transparent != 0));
}

int BlitGraphicGauge(int x, int y, double endPercent, GraphicHandle picture, double startPercent) {
  // Both percentages are forwarded unchanged; the renderer decides how they select the part drawn.
  return Result(Renderer().Gauge(x, y, endPercent, picture, startPercent));
}

// ---- Drawing state -------------------------------------------------------------------------------

int SetBlendMode(int mode, int param) {
  // Always 0; mode and param are not checked here.
  Renderer().SetBlend(mode, param);
  return 0;
}

int SetBrightness(int red, int green, int blue) {
  Renderer().SetBrightness(red, green, blue);
  return 0;
}

int SetColorKey(int red, int green, int blue) {
  Renderer().SetColorKey(red, green, blue);
  return 0;
}

ColorCode MakeColor(int red, int green, int blue) {
  // Clamps each channel to 0..255 before packing it as 0xRRGGBB, so MakeColor(300, -5, 128) gives
  // 0xFF0080.
  auto byte = [](int v) { return static_cast<ColorCode>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return (byte(red) << 16) | (byte(green) << 8) | byte(blue);
}

// ---- Shapes --------------------------------------------------------------------------------------

int PaintRectangle(int x1, int y1, int x2, int y2, ColorCode colour, int filled) {
  Renderer().Rectangle(x1, y1, x2, y2, colour, filled != 0);
  return 0;
}

int PaintFilledRectangle(int x1, int y1, int x2, int y2, ColorCode colour) {
  // The same as PaintRectangle with `filled` forced on.
  Renderer().Rectangle(x1, y1, x2, y2, colour, true);
  return 0;
}

int PaintCircle(int x, int y, int radius, ColorCode colour, int filled, int thickness) {
  Renderer().Circle(x, y, radius, colour, filled != 0, thickness);
  return 0;
}

int PaintLine(int x1, int y1, int x2, int y2, ColorCode colour, int thickness) {
  Renderer().Line(x1, y1, x2, y2, colour, thickness);
  return 0;
}

int PaintTriangle(int x1, int y1, int x2, int y2, int x3, int y3, ColorCode colour, int filled) {
  Renderer().Triangle(x1, y1, x2, y2, x3, y3, colour, filled != 0);
  return 0;
}

// ---- Text ----------------------------------------------------------------------------------------

void* AddFontMemResourceEx(void* buffer, uint32_t size, void*, uint32_t* count) {
  // Returns the registry's token, or null when the bytes are not a readable font; the third
  // argument is ignored.
  return Fonts().AddMemoryFont(buffer, size, count);
}

// Thickness, charset, italic and an existing handle are not used: every call makes a new font.
FontHandle CreateFontToHandle(const char* face, int size, int, int type, int, int edgeSize, int, int) {
  // A null face fails before the registry is touched. The name is converted from cp932 because
  // family names are compared in UTF-8.
  if (face == nullptr) return -1;
  return Fonts().Create(platform::Cp932ToUtf8(face), size, type, edgeSize);
}

int ReleaseFont(FontHandle font) { return Result(Fonts().Release(font)); }

int RenderText(int x, int y, const char* text, ColorCode colour, FontHandle font, ColorCode edgeColour, int) {
  // The text is passed on still in cp932; Render decodes it. The last argument is ignored.
  return Result(Fonts().Render(x, y, text, colour, font, edgeColour));
}

// The pixel width is returned directly, so a bad font gives 0, not -1. The last argument is
// ignored.
int MeasureText(const char* text, int length, FontHandle font, int) { return Fonts().Measure(text, length, font); }

// ---- Hooks ---------------------------------------------------------------------------------------

namespace platform {

const uint32_t* BackBufferPixels() { return Renderer().BackBuffer(); }

const uint32_t* PresentedPixels() { return Renderer().ShownPixels(); }

// Like QueryGraphicSize, but returns a pointer into the picture's own pixel storage, not a copy;
// null for an unknown handle.
const uint32_t* GraphicPixels(GraphicHandle picture, int* width, int* height) {
  const Picture* p = Renderer().Find(picture);
  if (width != nullptr) *width = p != nullptr ? p->width : 0;
  if (height != nullptr) *height = p != nullptr ? p->height : 0;
  return p != nullptr ? p->pixels.data() : nullptr;
}

// Looks up the handle and reads one pixel through the renderer.
uint32_t ReadPixel(GraphicHandle picture, int x, int y) { return Renderer().ReadPixel(picture, x, y); }

// Unlike ReleaseGraphic, this goes through Renderer() rather than IfMade().
void ReleaseAllGraphics() { Renderer().Reset(); }

// Frees every font and every registered font file together.
void ReleaseAllFonts() { Fonts().ReleaseAll(); }

}  // namespace platform
