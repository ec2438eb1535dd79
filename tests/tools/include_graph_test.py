"""The checks of tools/include-graph.py: a rule that never fires would let a wrong-way include
or a circle of folders in unnoticed."""

import importlib.util
import os
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
found = importlib.util.spec_from_file_location("include_graph",
                                               os.path.join(TOOLS, "include-graph.py"))
graph = importlib.util.module_from_spec(found)
found.loader.exec_module(graph)

# A small tree that keeps every rule: the top includes its folders, folders include those below
# them and lower layers, and an include may be spelled beside the including file.
CLEAN = {
    "platform/core/object.h": [],
    "platform/render/sprite.h": ["platform/core/object.h"],
    "framework/runtime/agent.h": ["platform/render/sprite.h"],
    "framework/scenes/loader.cpp": ["framework/runtime/agent.h", "loader.h"],
    "framework/scenes/loader.h": [],
    "game/frame/input.h": ["framework/scenes/loader.h"],
    "game/round/table.cpp": ["game/frame/input.h", "../frame/input.h"],
    "game/game_runtime.cpp": ["game/round/table.cpp", "game/frame/input.h"],
    "app/main.cpp": ["game/game_runtime.cpp", "platform/core/object.h"],
}


class IncludeRules(unittest.TestCase):
    def check(self, extra):
        """The problems found in CLEAN with extra files added (path: includes)."""
        with tempfile.TemporaryDirectory() as src:
            for rel, includes in {**CLEAN, **extra}.items():
                path = os.path.join(src, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as f:
                    f.write("// a file\n" + "".join('#include "%s"\n' % i for i in includes))
            return graph.problems(graph.read_includes(src))

    def test_clean_tree_has_no_problems(self):
        self.assertEqual(self.check({}), [])

    def test_each_broken_rule_names_file_and_line(self):
        cases = {
            "framework includes game": (
                {"framework/runtime/bad.cpp": ["platform/core/object.h", "game/frame/input.h"]},
                'src/framework/runtime/bad.cpp:3: framework includes "game/frame/input.h"'),
            "platform includes framework": (
                {"platform/core/bad.h": ["framework/runtime/agent.h"]},
                "src/platform/core/bad.h:2: platform includes"),
            "a relative path up a layer": (
                {"framework/runtime/bad.cpp": ["../../game/frame/input.h"]},
                'src/framework/runtime/bad.cpp:2: framework includes "game/frame/input.h"'),
            "a folder includes its layer's top": (
                {"game/frame/bad.cpp": ["game/game_runtime.cpp"]},
                'src/game/frame/bad.cpp:2: game/frame includes "game/game_runtime.cpp", '
                "the layer's top"),
            "outside the layers": (
                {"game/frame/bad.cpp": ["tests/support/x.h"]},
                'src/game/frame/bad.cpp:2: "tests/support/x.h" is outside the layers'),
        }
        for name, (extra, expected) in cases.items():
            with self.subTest(name):
                found = self.check(extra)
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith(expected), found[0])

    def test_circle_names_its_folders_and_the_includes_against_its_best_order(self):
        # round -> frame is the usual way (two includes); frame -> round closes a circle, and the
        # search for the order the fewest includes go against picks it out.
        found = self.check({"game/frame/controller.cpp": ["game/frame/input.h",
                                                          "game/round/table.cpp"],
                            "game/round/dish.h": ["game/frame/input.h"]})
        text = "\n".join(found)
        self.assertIn("circle in src/game between frame, round", text)
        self.assertIn("frame < round", text)
        self.assertIn("the 1 includes against that order:", text)
        self.assertIn('src/game/frame/controller.cpp:3: frame -> round "game/round/table.cpp"',
                      text)

    def test_circle_through_three_folders_and_a_lower_layer_unaffected(self):
        found = self.check({"platform/core/a.h": ["platform/input/b.h"],
                            "platform/input/b.h": ["platform/render/sprite.h"]})
        self.assertEqual(found[0], "circle in src/platform between core, input, render")
        self.assertEqual([f for f in found if f.startswith("circle")], found[:1])

    def test_edges_count_includes_and_skip_the_same_folder(self):
        with tempfile.TemporaryDirectory() as src:
            os.makedirs(os.path.join(src, "game", "round"))
            with open(os.path.join(src, "game", "round", "a.cpp"), "w") as f:
                f.write('#include "game/frame/x.h"\n  #  include "game/frame/y.h"\n'
                        '#include "game/round/a.h"\n#include <vector>\n')
            edges = graph.folder_edges(graph.read_includes(src))
            self.assertEqual({e: len(i) for e, i in edges["game"].items()},
                             {("round", "frame"): 2})


if __name__ == "__main__":
    unittest.main()
