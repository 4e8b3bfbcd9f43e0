#pragma once

// The allocator library that serves every allocation of the program.

extern "C" {

// A block of at least `size` bytes, or null when none can be had (or size < 0).
void* Mem_Alloc(int size);

// Takes back a block that Mem_Alloc returned; null is ignored.
void Mem_Free(void* block);
}
