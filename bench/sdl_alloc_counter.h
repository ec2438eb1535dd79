#pragma once

// Counts SDL's own heap use by wrapping its allocator (the wrappers call the originals, so
// memory allocated before the swap is freed the same way). SDL allocates with malloc, which
// alloc_counter.h does not see. Include it in exactly one file of a program.

#include <SDL.h>

#include <atomic>
#include <cstdint>

namespace {

std::atomic<uint64_t> g_sdl_allocations{0};
SDL_malloc_func g_malloc;
SDL_calloc_func g_calloc;
SDL_realloc_func g_realloc;
SDL_free_func g_free;

void CountSdlAllocations() {
  if (g_malloc) return;
  SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &g_free);
  SDL_SetMemoryFunctions(
      [](size_t n) { return ++g_sdl_allocations, g_malloc(n); },
      [](size_t n, size_t size) { return ++g_sdl_allocations, g_calloc(n, size); },
      [](void* p, size_t n) { return ++g_sdl_allocations, g_realloc(p, n); },
      [](void* p) { g_free(p); });
}

}  // namespace
