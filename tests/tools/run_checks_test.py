"""The checks of tools/long-run.py and tools/kill-run.py: a check that never fires would let a
torn or lost save pass as a good run."""

import importlib.util
import os
import sys
import tempfile
import types
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, os.path.join(TOOLS, "runs"))
import runlib  # noqa: E402


def load_tool(name):
    found = importlib.util.spec_from_file_location(name.replace("-", "_"),
                                                   os.path.join(TOOLS, name + ".py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


STORE = ('{"format":1,"prefs":[\n{"key":"BANK_MONEY","int":40},\n'
         '{"key":"CURRENT_LEVEL","int":3},\n{"key":"TOTAL_MONEY","int":160},\n'
         '{"key":"TABLE_LEVEL","int":1}\n]}')


def progress(level=3, failed=0, bank=40, total=160, table=1, chefs=1):
    return runlib.Progress({"CURRENT_LEVEL": level, "FAILED_TIMES_FOR_ROUND": failed,
                            "BANK_MONEY": bank, "TOTAL_MONEY": total, "TABLE_LEVEL": table,
                            "CHEFS_LEVEL": chefs})


class ReadProgress(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.dir.name, "prefs.json")

    def tearDown(self):
        self.dir.cleanup()

    def write(self, text, name="prefs.json"):
        with open(os.path.join(self.dir.name, name), "w") as f:
            f.write(text)

    def test_whole_store_and_defaults(self):
        self.assertEqual(runlib.read_progress(self.dir.name), (None, None))
        self.write(STORE)
        p, why = runlib.read_progress(self.dir.name)
        self.assertIsNone(why)
        self.assertEqual((p.level, p.bank, p.total, p.spent), (3, 40, 160, 120))
        # Keys not stored yet read as a fresh installation's: skates and chef at 1.
        self.assertEqual(p.upgrades, (1, 0, 1, 1, 0, 0))

    def test_bad_stores_are_reported(self):
        cases = {
            "torn": STORE[:len(STORE) // 2],
            "empty": "",
            "not a store": '{"format":1}',
            "other format": STORE.replace('"format":1', '"format":2'),
            "text for a number": STORE.replace('"int":3', '"string":"3"'),
            "negative": STORE.replace('"int":40', '"int":-5'),
        }
        for name, text in cases.items():
            with self.subTest(name):
                self.write(text)
                p, why = runlib.read_progress(self.dir.name)
                self.assertIsNone(p)
                self.assertTrue(why)
        self.write(STORE)
        self.write("x", "prefs.json.bad")
        self.assertIn("set it aside", runlib.read_progress(self.dir.name)[1])


class ProgressMovesOn(unittest.TestCase):
    def test_allowed_and_forbidden_changes(self):
        before = progress()
        allowed = {
            "unchanged": progress(),
            "a day lost": progress(failed=1),
            "a day won": progress(level=4, bank=100, total=220),
            "won, then a purchase": progress(level=4, bank=10, total=220, table=2),
            "two days won unseen": progress(level=5, failed=2, bank=200, total=320),
        }
        forbidden = {
            "day index back": (progress(level=2), "day index went back"),
            "total back": (progress(total=150, bank=30), "total went back"),
            "upgrade back": (progress(table=0), "upgrade level went back"),
            "bank up without earnings": (progress(bank=50), "more than the earnings"),
            "bank down without purchase": (progress(bank=10), "no upgrade bought"),
            "won without earnings": (progress(level=4), "without earnings"),
        }
        for name, after in allowed.items():
            with self.subTest(name):
                self.assertEqual(runlib.progress_problems(before, after), [])
        for name, (after, words) in forbidden.items():
            with self.subTest(name):
                problems = runlib.progress_problems(before, after)
                self.assertTrue(any(words in p for p in problems), problems)
        # Failures of the same day only count up.
        self.assertTrue(runlib.progress_problems(progress(failed=2), progress(failed=1)))


class KillRunLostProgress(unittest.TestCase):
    def launch(self, last_frame, wins=1):
        return types.SimpleNamespace(stored=progress(), wins=wins, last_frame=last_frame,
                                     ends=[(100, 4, 220)], buys=[(150, 0, 2)])

    def test_a_save_the_trace_shows_done_must_be_stored(self):
        kill_run = load_tool("kill-run")
        stored = progress(level=4, bank=10, total=220, table=2)
        self.assertEqual(kill_run.lost_problems(self.launch(500), stored), [])
        # The day's end two frames back was saved: losing it is a fault.
        self.assertTrue(kill_run.lost_problems(self.launch(102), progress()))
        # Killed in the frame of its save: the day being played may be lost.
        self.assertEqual(kill_run.lost_problems(self.launch(101), progress()), [])
        self.assertTrue(kill_run.lost_problems(self.launch(152), progress(4, 0, 100, 220)))
        # More than one day's end beyond the trace cannot come from a buffered line.
        self.assertTrue(kill_run.lost_problems(self.launch(500, wins=0),
                                               progress(level=5, bank=200, total=320)))


class LongRunHeapRule(unittest.TestCase):
    def test_steady_growth_fails_and_a_filling_cache_passes(self):
        long_run = load_tool("long-run")
        mib = 1 << 20
        flat = [30 * mib + (i % 7) * 3000 for i in range(100)]
        leak = [30 * mib + i * 20000 for i in range(100)]
        cache = [30 * mib + min(i, 40) * 50000 for i in range(100)]
        self.assertIsNone(long_run.heap_grows(flat))
        self.assertIn("grows", long_run.heap_grows(leak))
        self.assertIsNone(long_run.heap_grows(cache))
        self.assertIsNone(long_run.heap_grows(leak[:10]))  # too few days to tell


class SanitizerReport(unittest.TestCase):
    def test_reports_are_found(self):
        self.assertIsNone(runlib.sanitizer_report("KRY Game ► day 3\nall fine\n"))
        for text in ("==12==ERROR: AddressSanitizer: heap-use-after-free on address",
                     "src/a.cpp:3:5: runtime error: signed integer overflow",
                     "==9==ERROR: LeakSanitizer: detected memory leaks"):
            with self.subTest(text):
                self.assertEqual(runlib.sanitizer_report("before\n" + text + "\nafter"), text)


if __name__ == "__main__":
    unittest.main()
