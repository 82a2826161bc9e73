#!/usr/bin/env python3
"""The pointer bot's screen-only eye (scripts/mouse-session.py --eyes-only) on made-up screens
painted with the game's own dirt palettes and scene light: it must learn each level's palette,
see dirt lit and in shade, and leave out the model's colours, the sky, thin rim lines and pieces
flying off; tell a pink model coming out from under its dirt from the glow; and the game must
never be asked where its dirt is.

Usage: mouse_session_eyes_test.py REPO_ROOT   (runs under CTest)
"""
import argparse
import importlib.util
import os
import sys
import unittest

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
spec = importlib.util.spec_from_file_location(
    "mouse_session", os.path.join(ROOT, "scripts", "mouse-session.py"))
ms = importlib.util.module_from_spec(spec)
spec.loader.exec_module(ms)

W, H = 240, 400
SKY = (150, 220, 230)
ORANGE = (235, 120, 20)  # a model's own paint, far from every palette


def srgb(linear):
    return tuple(max(0, min(255, round(255 * max(0.0, min(1.0, c)) ** (1 / 2.2)))) for c in linear)


def lit(tint, light, facing, shade=0.8):
    """A dirt pixel as the game shades it: tint * shade * (ambient + light * facing)."""
    ambient, sun = light
    return srgb([t * shade * (a + facing * l) for t, a, l in zip(tint, ambient, sun)])


class Screen:
    """A framebuffer like Xvfb's (32-bit BGRX rows) filled with a sky, rectangles painted on."""

    def __init__(self, sky=SKY):
        self.px = bytearray(bytes((sky[2], sky[1], sky[0], 0)) * (W * H))

    def fill(self, x0, y0, x1, y1, rgb):
        for y in range(y0, y1):
            for x in range(x0, x1):
                o = (y * W + x) * 4
                self.px[o : o + 3] = bytes((rgb[2], rgb[1], rgb[0]))
        return self

    def screen(self):
        return (W, H, W * 4, bytes(self.px))


def inside(pixels, x0, y0, x1, y1):
    return {(x, y) for x, y in pixels if x0 <= x < x1 and y0 <= y < y1}


class EyesOnly(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.light = ms.scene_light()
        cls.palettes = ms.dirt_tints()
        cls.tables = [ms.dirt_table(t, cls.light) for _, t in cls.palettes]

    def test_each_palette_is_learned_and_seen_lit_and_in_shade(self):
        self.assertGreaterEqual(len(self.palettes), 2)
        for index, (name, tint) in enumerate(self.palettes):
            with self.subTest(palette=name):
                s = Screen()
                s.fill(30, 120, 90, 180, lit(tint, self.light, 1.0))  # facing the light
                s.fill(90, 120, 150, 180, lit(tint, self.light, 0.0, shade=0.6))  # in shade
                s.fill(150, 120, 210, 180, ORANGE)
                best, n = ms.learn_dirt(s.screen(), self.tables)
                self.assertEqual(self.palettes[best][0], name)
                seen = ms.dirt_pixels(s.screen(), self.tables[best])
                self.assertGreater(len(inside(seen, 30, 120, 90, 180)), 250)
                self.assertGreater(len(inside(seen, 90, 120, 150, 180)), 250)
                self.assertEqual(inside(seen, 147, 0, W, H), set())
                self.assertEqual(len(seen), n)

    def test_what_is_not_dirt(self):
        mud = next(t for name, t in self.palettes if name == "mud")
        table = self.tables[[n for n, _ in self.palettes].index("mud")]
        brown = lit(mud, self.light, 1.0)

        class Case:
            def __init__(self, name, screen, box):
                self.name, self.screen, self.box = name, screen, box

        cases = [
            # A sky of the dirt's own colour (an evening sky): left out by the edges' colour.
            Case("sky", Screen(sky=brown).screen(), (0, 0, W, H)),
            # A one-pixel rim line in the dirt's colour is a highlight, not a piece.
            Case("thin line", Screen().fill(20, 200, 220, 201, brown).screen(), (0, 0, W, H)),
            Case("model paint", Screen().fill(40, 120, 200, 300, ORANGE).screen(), (0, 0, W, H)),
            # Above the play area: the progress bar's fill, whatever its colour.
            Case("bar", Screen().fill(40, 20, 200, 60, brown).screen(), (0, 0, W, H)),
        ]
        for c in cases:
            with self.subTest(case=c.name):
                self.assertEqual(inside(ms.dirt_pixels(c.screen, table), *c.box), set())

    def test_flying_pieces_are_not_steady_but_a_turning_model_is(self):
        mud = next(t for name, t in self.palettes if name == "mud")
        table = self.tables[[n for n, _ in self.palettes].index("mud")]
        brown = lit(mud, self.light, 0.7)
        # The model's dirt moved 3 px between the two looks (it turns); a falling piece 40 px.
        first = Screen().fill(60, 120, 120, 180, brown).fill(180, 200, 195, 215, brown)
        last = Screen().fill(63, 120, 123, 180, brown).fill(180, 240, 195, 255, brown)
        steady = ms.steady_dirt(first.screen(), last.screen(), table)
        self.assertGreater(len(inside(steady, 60, 120, 120, 180)), 250)
        self.assertEqual(inside(steady, 170, 190, W, H), set())

    def test_pink_paint_under_washed_dirt_is_no_glow_but_a_pulse_is(self):
        mud = next(t for name, t in self.palettes if name == "mud")
        table = self.tables[[n for n, _ in self.palettes].index("mud")]
        pink, yellow = (255, 64, 191), (255, 219, 25)  # the pulse's two ends

        class Case:
            def __init__(self, name, before, glows):
                self.name, self.before, self.glows = name, before, glows

        cases = [
            # A cake's pink icing where the jet has just washed the mud off.
            Case("revealed paint", lit(mud, self.light, 0.8), False),
            # The last pieces' shells going from the pulse's yellow end to its pink end.
            Case("pulse", yellow, True),
        ]
        for c in cases:
            with self.subTest(case=c.name):
                first = Screen().fill(80, 150, 160, 230, c.before).screen()
                then = Screen().fill(80, 150, 160, 230, pink).screen()
                count, x, y = ms.glowing_spot([first, then], dirt=table)
                self.assertEqual(count > 100, c.glows)
                if c.glows:
                    self.assertTrue(80 <= x < 160 and 150 <= y < 230)
                # Without the dirt's colours both read as a glow: the eye must know them.
                self.assertGreater(ms.glowing_spot([first, then])[0], 100)

    def test_the_game_is_never_asked_where_its_dirt_is(self):
        def command(*flags):
            p = argparse.Namespace(game="washgame", window="540x960", eyes_only=False,
                                   layout_from=None)
            for f in flags:
                setattr(p, *f)
            return ms.game_command(p, "/tmp/d")

        self.assertIn("--report-dirt-in-view", command())
        self.assertNotIn("--report-dirt-in-view", command(("eyes_only", True)))
        self.assertIn("--report-layout", command(("eyes_only", True)))
        self.assertNotIn("--report-layout", command(("layout_from", "layout.txt")))
        self.assertIn("--stats", command(("eyes_only", True)))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
