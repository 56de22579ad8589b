// Hooks between the pieces of the platform layer (and test access to them); not for game code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Platform.h"

namespace platform {

// ---- Drawing (SoftwareRenderer and friends) ----
// The back buffer that PresentFrame shows: kScreenWidth x kScreenHeight pixels of 0x00RRGGBB.
const uint32_t* BackBufferPixels();
// The pixels the back buffer shows, for PresentFrame: the same picture as BackBufferPixels without
// carrying out a copy that is still owed (alpha bytes not meaningful).
const uint32_t* PresentedPixels();
// Pixels of a picture or render target (kBackBuffer for the back buffer), 0xAARRGGBB; nullptr if bad.
const uint32_t* GraphicPixels(GraphicHandle picture, int* width, int* height);
// One pixel of a picture or target as 0x00RRGGBB (alpha dropped); 0 outside or for a bad handle.
uint32_t ReadPixel(GraphicHandle picture, int x, int y);
// Frees every picture and render target and restores the drawing state (blend, brightness, clip,
// target); used by ShutdownPlatform so that a test can start the platform again from nothing.
void ReleaseAllGraphics();
void ReleaseAllFonts();
// Makes every render target of more than `bytes` of pixels fail to be made as it would with memory
// exhausted (0, the default, lifts it), so that tests can see what start-up does then.
void FailTargetAllocationsAbove(size_t bytes);

// ---- Sound ----
void ReleaseAllSounds();   // effects and the tune
// The music layer back to its state before pxtone_Ready: the tune stopped, the decodings still running
// waited for, the tune player taken down.
void ResetMusicLayer() noexcept;

// ---- Data files ----
// Bytes the data-file reads, and the sound files' whole-file reads, have handed to their callers since the
// program started (what a reader took from its files, for tests that check it takes no more than it uses).
uint64_t DataFileBytesRead();
void CountDataFileBytesRead(uint64_t bytes);  // for the readers that read files by themselves

// ---- Core ----
bool PlatformStarted();
// The window title last set, as UTF-8 (also before the window exists).
const std::string& WindowTitleUtf8();

}  // namespace platform
