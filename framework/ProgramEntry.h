// The program's whole life on its one thread: start-up, the scene loop, the frame loop, shut-down.
#pragma once

// 0 after an orderly end, -1 when the platform cannot start.
int WinMain();
