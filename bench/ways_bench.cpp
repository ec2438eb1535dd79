// A route search on the cafe's own walkway graph (read from the cafe scene), from the waiter's
// home to every point, and the heap allocations one search makes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/round/walkway_graph.h"
#include "platform/core/engine.h"
#include "platform/core/scene_file.h"

#include "alloc_counter.h"

namespace {

// The graph's fields as the cafe scene holds them.
game::WalkwayGraph CafeGraph() {
  // Read from the source tree fixed at build time, not from the built assets. If the file cannot
  // be opened the text stays empty and the parse below throws.
  std::ifstream in(std::string(RC_SOURCE_DIR) + "/assets/scenes/PlayGround.json");
  std::stringstream text;
  text << in.rdbuf();
  game::WalkwayGraph g;
  const nlohmann::json scene = nlohmann::json::parse(text.str());
  for (const auto& o : scene["objects"])
    for (const auto& c : o["components"])
      if (c["type"] == "Ways") {
        // A copy, because the parsed scene is const and each waypoint loses its referenced_object
        // entry before the fields are read.
        nlohmann::json fields = c["fields"];
        for (auto& p : fields["waypoints"])
          p.erase("referenced_object");
        std::string error;
        if (!platform::ReadRecord(
                fields.dump(), [&](platform::FieldVisitor& f) { g.GraphFields(f); }, "cafe",
                &error))
          std::fprintf(stderr, "cafe graph: %s\n", error.c_str());
      }
  // Runs once the fields are in, and also after a read error, which is only printed; the caller
  // checks the size of the graph.
  g.Init();
  return g;
}

void BM_CafeRouteSearch(benchmark::State& state) {
  platform::EngineOptions o;
  o.persistent_prefs = false;
  platform::Engine engine(std::move(o));
  game::WalkwayGraph g = CafeGraph();
  // Passing this check also guarantees that indices 0 and 1, used below, exist.
  if (g.waypoints.size() < 30) {
    state.SkipWithError("the cafe graph did not load");
    return;
  }
  const platform::Vec3 home = g.waypoints[0].point;
  size_t target = 1, points = 0;
  const uint64_t before = AllocationCount();
  for (auto _ : state) {
    auto route = g.FindPath(home, g.waypoints[target].point);
    points += route.size();
    benchmark::DoNotOptimize(route);
    // Wraps to 1 rather than 0, since point 0 is home: with 30 points the targets run 1 to 29,
    // then 1 again.
    if (++target == g.waypoints.size()) target = 1;
  }
  // Divided by the iterations, so 500 allocations over 100 searches report 5, averaged over near
  // and far targets.
  state.counters["allocs_per_search"] = benchmark::Counter(
      static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
  state.counters["points"] = static_cast<double>(g.waypoints.size());
  state.counters["edges"] = static_cast<double>(g.edges.size());
  benchmark::DoNotOptimize(points);
}
BENCHMARK(BM_CafeRouteSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
