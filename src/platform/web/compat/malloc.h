// mallinfo2 (glibc's 64-bit mallinfo) for the web toolchain's C library, which has mallinfo.
#pragma once

#include_next <malloc.h>

#ifdef __cplusplus
#include <cstddef>

// The members carry the names mallinfo uses, so code written for glibc's structure reads them
// unchanged.
struct mallinfo2 {
  size_t arena, ordblks, smblks, hblks, hblkhd, usmblks, fsmblks, uordblks, fordblks, keepcost;
};

// The function hides the structure of the same name, so the type has to be written with `struct`
// here and by callers. Being inline, it may be included in several sources.
inline struct mallinfo2 mallinfo2() {
  const struct mallinfo m = mallinfo();
  struct mallinfo2 out;
  out.arena = static_cast<size_t>(m.arena);
  out.ordblks = static_cast<size_t>(m.ordblks);
  out.smblks = static_cast<size_t>(m.smblks);
  out.hblks = static_cast<size_t>(m.hblks);
  out.hblkhd = static_cast<size_t>(m.hblkhd);
  out.usmblks = static_cast<size_t>(m.usmblks);
  out.fsmblks = static_cast<size_t>(m.fsmblks);
  out.uordblks = static_cast<size_t>(m.uordblks);
  out.fordblks = static_cast<size_t>(m.fordblks);
  out.keepcost = static_cast<size_t>(m.keepcost);
  return out;
}
#endif
