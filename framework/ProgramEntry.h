// The program's whole life on its one thread: start-up, the scene loop, the frame loop, shut-down.
#pragma once

// 0 after an orderly end, -1 when the platform cannot start or memory runs out (for the frame picture, or
// anywhere a std::bad_alloc comes up to here; a message on stderr then says so).
int WinMain();

class MapData;
// The middle of a frame, after the input poll and the title and pause keys: the draw lists with the map's
// layers, the deletion pass, the collision pass (not while paused), the updates, the drawing and the
// presentation. LoopState::frameClock is set by the caller.
void RunScenePasses(MapData& map);
