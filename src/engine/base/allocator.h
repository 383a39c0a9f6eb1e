// The game's setting of the memory allocator. What the game frees it takes again soon: the software renderer's drawing
// every frame, a large reply or a room's record on each read. Handed back to the system at once, that memory had to be
// faulted in again each time, a quarter of a busy frame and a third of reading a large JSON text.
#pragma once

// Keeps up to 256 MB of freed memory for reuse and takes blocks up to 32 MB from the heap. Call it before the work
// starts; calling it again changes nothing.
void KeepFreedMemory();
