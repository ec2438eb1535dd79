#include "app/app_runner.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Rasters (megabytes each) in pages of their own that go back to the system when freed:
  // glibc otherwise raises this threshold after each large free, takes the next rasters from
  // its heaps and keeps their pages, and after every screen has been played the peak is 45 %
  // higher (270 against 186 MB at 2340x1080).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  return app::RunApp(argc, argv);
}
