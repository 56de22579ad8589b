// The program entry: the game reads no command line.
#include "framework/ProgramEntry.h"

#ifdef KURUVANE_LSAN_SUPPRESSIONS
// Sanitizer builds: the leak check at exit skips the leaks of system libraries listed in this file, so a
// clean run exits 0. LSAN_OPTIONS given at run time still take precedence.
extern "C" const char* __lsan_default_options() { return "suppressions=" KURUVANE_LSAN_SUPPRESSIONS; }
#endif

int main() { return WinMain(); }
