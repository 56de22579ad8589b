// Preloaded into the game by scripts/cpu.sh: notes when the first frame reaches the window and when
// each frame starts, without changing what the game does.
//
// A frame starts with the message pump, so the first SDL_PollEvent after a quiet spell of more than
// 4 ms marks a frame start. The first frame is shown by the first SDL_RenderPresent or
// SDL_UpdateWindowSurface(Rects) that returns. Times are CLOCK_REALTIME nanoseconds, written as lines
// "present NS" (once) and "frame NS" to the file named by KURUVANE_PROBE_LOG.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* probeLog;
static int64_t lastPoll;
static int presented;

static int64_t Now(clockid_t clock) {
  struct timespec ts;
  clock_gettime(clock, &ts);
  return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

static void Note(const char* what, int64_t ns) {
  if (probeLog == NULL) {
    const char* path = getenv("KURUVANE_PROBE_LOG");
    if (path == NULL || (probeLog = fopen(path, "w")) == NULL) return;
  }
  fprintf(probeLog, "%s %lld\n", what, (long long)ns);
  fflush(probeLog);
}

static void* Next(const char* name) { return dlsym(RTLD_NEXT, name); }

static void FirstPresent(void) {
  if (presented) return;
  presented = 1;
  Note("present", Now(CLOCK_REALTIME));
}

int SDL_PollEvent(void* event) {
  static int (*real)(void*);
  if (real == NULL) real = (int (*)(void*))Next("SDL_PollEvent");
  const int64_t now = Now(CLOCK_MONOTONIC);
  if (now - lastPoll > 4000000) Note("frame", Now(CLOCK_REALTIME));
  lastPoll = now;
  return real(event);
}

void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*);
  if (real == NULL) real = (void (*)(void*))Next("SDL_RenderPresent");
  real(renderer);
  FirstPresent();
}

int SDL_UpdateWindowSurface(void* window) {
  static int (*real)(void*);
  if (real == NULL) real = (int (*)(void*))Next("SDL_UpdateWindowSurface");
  const int result = real(window);
  FirstPresent();
  return result;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  static int (*real)(void*, const void*, int);
  if (real == NULL) real = (int (*)(void*, const void*, int))Next("SDL_UpdateWindowSurfaceRects");
  const int result = real(window, rects, count);
  FirstPresent();
  return result;
}
