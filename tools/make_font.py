#!/usr/bin/python3
"""Builds the game's pixel typeface as a TrueType file.

Usage: /usr/bin/python3 tools/make_font.py Fonts/Thirteen-Pixel-Fonts.ttf

Every glyph is drawn below as ASCII art on a grid of font pixels: '#' is ink,
'.' is paper. The first 7 rows stand on the baseline (capitals fill all 7,
lower case takes the last 5); rows 8 and 9, where drawn, hang below it. The
style is squared with the top-left and bottom-right corners of round letters
clipped off.

One font pixel is 100 units of a 1000-unit em, so at 30 points (30 screen
pixels per em at SDL_ttf's 72 dpi) a font pixel is exactly 3x3 screen pixels
and at 60 points exactly 6x6: the glyphs stay crisp in solid rendering. The
line is 10 font pixels tall (8 above the baseline, 2 below), so measured text
heights are whole multiples of the pixel size too.

The output is byte-identical on every run: nothing depends on the clock.
"""

import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables import ttProgram

FAMILY = "Zephrane Grid"
STYLE = "Regular"
VERSION = "Version 1.000"

UNITS_PER_EM = 1000
PIXEL = 100                 # font units per font pixel
ROWS_ABOVE_BASELINE = 7     # cap height, in font pixels
ASCENT = 8 * PIXEL          # one free pixel row over the capitals
DESCENT = 2 * PIXEL         # the two descender rows
SPACING = 1                 # blank font pixels after each glyph
SPACE_WIDTH = 3             # the space's width before its spacing

# 2020-01-01 00:00:00 UTC in seconds since 1904-01-01, the TrueType epoch.
FIXED_TIMESTAMP = 3660681600

GLYPHS = r"""
!
#
#
#
#
#
.
#

"
#.#
#.#
...
...
...
...
...

#
.#.#.
.#.#.
#####
.#.#.
#####
.#.#.
.#.#.

$
..#..
.####
#.#..
.###.
..#.#
####.
..#..

%
##..#
##..#
...#.
..#..
.#...
#..##
#..##

&
.##..
#..#.
#.#..
.#...
#.#.#
#..#.
.##.#

'
#
#
.
.
.
.
.

(
..#
.#.
#..
#..
#..
.#.
..#

)
#..
.#.
..#
..#
..#
.#.
#..

*
.....
#.#.#
.###.
#####
.###.
#.#.#
.....

+
.....
..#..
..#..
#####
..#..
..#..
.....

,
..
..
..
..
..
.#
.#
#.

-
....
....
....
####
....
....
....

.
.
.
.
.
.
.
#

/
....#
....#
...#.
..#..
.#...
#....
#....

0
.####
#...#
#..##
#.#.#
##..#
#...#
####.

1
..#..
.##..
..#..
..#..
..#..
..#..
.###.

2
####.
....#
....#
.###.
#....
#....
#####

3
####.
....#
....#
.###.
....#
....#
####.

4
#...#
#...#
#...#
#####
....#
....#
....#

5
#####
#....
#....
####.
....#
....#
####.

6
.####
#....
#....
####.
#...#
#...#
####.

7
#####
....#
...#.
..#..
..#..
..#..
..#..

8
.####
#...#
#...#
.###.
#...#
#...#
####.

9
.####
#...#
#...#
.####
....#
....#
####.

:
.
.
#
.
.
#
.

;
..
..
.#
..
..
.#
.#
#.

<
...#
..#.
.#..
#...
.#..
..#.
...#

=
.....
.....
#####
.....
#####
.....
.....

>
#...
.#..
..#.
...#
..#.
.#..
#...

?
####.
....#
....#
..##.
..#..
.....
..#..

@
.###.
#...#
#.###
#.#.#
#.###
#....
.####

A
.####
#...#
#...#
#####
#...#
#...#
#...#

B
####.
#...#
#...#
####.
#...#
#...#
####.

C
.####
#....
#....
#....
#....
#....
#####

D
####.
#...#
#...#
#...#
#...#
#...#
####.

E
#####
#....
#....
####.
#....
#....
#####

F
#####
#....
#....
####.
#....
#....
#....

G
.####
#....
#....
#..##
#...#
#...#
####.

H
#...#
#...#
#...#
#####
#...#
#...#
#...#

I
###
.#.
.#.
.#.
.#.
.#.
###

J
....#
....#
....#
....#
....#
#...#
####.

K
#...#
#..#.
#.#..
##...
#.#..
#..#.
#...#

L
#....
#....
#....
#....
#....
#....
#####

M
#...#
##.##
#.#.#
#.#.#
#...#
#...#
#...#

N
#...#
##..#
#.#.#
#..##
#...#
#...#
#...#

O
.####
#...#
#...#
#...#
#...#
#...#
####.

P
####.
#...#
#...#
####.
#....
#....
#....

Q
.####
#...#
#...#
#...#
#.#.#
#..#.
###.#

R
####.
#...#
#...#
####.
#.#..
#..#.
#...#

S
.####
#....
#....
.###.
....#
....#
####.

T
#####
..#..
..#..
..#..
..#..
..#..
..#..

U
#...#
#...#
#...#
#...#
#...#
#...#
####.

V
#...#
#...#
#...#
#...#
#...#
.#.#.
..#..

W
#...#
#...#
#...#
#.#.#
#.#.#
##.##
#...#

X
#...#
#...#
.#.#.
..#..
.#.#.
#...#
#...#

Y
#...#
#...#
.#.#.
..#..
..#..
..#..
..#..

Z
#####
....#
...#.
..#..
.#...
#....
#####

[
###
#..
#..
#..
#..
#..
###

\
#....
#....
.#...
..#..
...#.
....#
....#

]
###
..#
..#
..#
..#
..#
###

^
..#..
.#.#.
#...#
.....
.....
.....
.....

_
.....
.....
.....
.....
.....
.....
.....
#####

`
#.
.#
..
..
..
..
..

a
.....
.....
####.
....#
.####
#...#
.####

b
#....
#....
####.
#...#
#...#
#...#
####.

c
.....
.....
.####
#....
#....
#....
#####

d
....#
....#
.####
#...#
#...#
#...#
.####

e
.....
.....
.###.
#...#
#####
#....
.####

f
..##
.#..
####
.#..
.#..
.#..
.#..

g
.....
.....
.####
#...#
#...#
#...#
.####
....#
####.

h
#....
#....
####.
#...#
#...#
#...#
#...#

i
#
.
#
#
#
#
#

j
..#
...
..#
..#
..#
..#
..#
..#
##.

k
#...
#...
#..#
#.#.
##..
#.#.
#..#

l
#.
#.
#.
#.
#.
#.
.#

m
.....
.....
####.
#.#.#
#.#.#
#.#.#
#.#.#

n
.....
.....
####.
#...#
#...#
#...#
#...#

o
.....
.....
.####
#...#
#...#
#...#
####.

p
.....
.....
####.
#...#
#...#
#...#
####.
#....
#....

q
.....
.....
.####
#...#
#...#
#...#
.####
....#
....#

r
....
....
#.##
##..
#...
#...
#...

s
.....
.....
.####
#....
.###.
....#
####.

t
.#..
.#..
####
.#..
.#..
.#..
..##

u
.....
.....
#...#
#...#
#...#
#...#
####.

v
.....
.....
#...#
#...#
#...#
.#.#.
..#..

w
.....
.....
#...#
#...#
#.#.#
#.#.#
.#.#.

x
.....
.....
#...#
.#.#.
..#..
.#.#.
#...#

y
.....
.....
#...#
#...#
#...#
#...#
.####
....#
####.

z
.....
.....
#####
...#.
..#..
.#...
#####

{
..##
.#..
.#..
#...
.#..
.#..
..##

|
#
#
#
#
#
#
#

}
##..
..#.
..#.
...#
..#.
..#.
##..

~
.....
.....
.#..#
#.##.
.....
.....
.....
"""


def parse_glyphs(text):
    """Returns {character: [row, ...]} from the art above, checking its shape."""
    glyphs = {}
    for block in text.strip("\n").split("\n\n"):
        lines = block.split("\n")
        label, rows = lines[0], lines[1:]
        if len(label) != 1:
            raise ValueError("bad glyph label %r" % label)
        if not ROWS_ABOVE_BASELINE <= len(rows) <= ROWS_ABOVE_BASELINE + 2:
            raise ValueError("glyph %r has %d rows" % (label, len(rows)))
        if len({len(row) for row in rows}) != 1 or any(set(row) - set("#.") for row in rows):
            raise ValueError("glyph %r has ragged or stray rows" % label)
        if label in glyphs:
            raise ValueError("glyph %r drawn twice" % label)
        glyphs[label] = rows
    missing = [chr(c) for c in range(33, 127) if chr(c) not in glyphs]
    if missing:
        raise ValueError("no art for %r" % "".join(missing))
    return glyphs


def ink_rectangles(rows):
    """Covers the ink with non-overlapping rectangles (column, row, width, height):
    each horizontal run of a row, stretched down over the rows below that have
    exactly the same run."""
    runs_by_row = []
    for row in rows:
        runs, x = [], 0
        while x < len(row):
            if row[x] == "#":
                start = x
                while x < len(row) and row[x] == "#":
                    x += 1
                runs.append((start, x - start))
            else:
                x += 1
        runs_by_row.append(runs)

    rectangles = []
    for top, runs in enumerate(runs_by_row):
        for run in list(runs):
            height = 1
            while top + height < len(runs_by_row) and run in runs_by_row[top + height]:
                runs_by_row[top + height].remove(run)
                height += 1
            rectangles.append((run[0], top, run[1], height))
    return rectangles


def draw_glyph(rows):
    """A TrueType glyph with one clockwise square contour per ink rectangle."""
    pen = TTGlyphPen(None)
    for column, row, width, height in ink_rectangles(rows):
        left = column * PIXEL
        right = (column + width) * PIXEL
        top = (ROWS_ABOVE_BASELINE - row) * PIXEL
        bottom = (ROWS_ABOVE_BASELINE - row - height) * PIXEL
        pen.moveTo((left, bottom))
        pen.lineTo((left, top))
        pen.lineTo((right, top))
        pen.lineTo((right, bottom))
        pen.closePath()
    return pen.glyph()


def notdef_glyph():
    """An outlined box for characters the typeface does not have."""
    pen = TTGlyphPen(None)
    outer = (0, 0, 5 * PIXEL, ROWS_ABOVE_BASELINE * PIXEL)
    inner = (PIXEL, PIXEL, 4 * PIXEL, (ROWS_ABOVE_BASELINE - 1) * PIXEL)
    left, bottom, right, top = outer
    pen.moveTo((left, bottom))
    pen.lineTo((left, top))
    pen.lineTo((right, top))
    pen.lineTo((right, bottom))
    pen.closePath()
    # The hole winds the other way.
    left, bottom, right, top = inner
    pen.moveTo((left, bottom))
    pen.lineTo((right, bottom))
    pen.lineTo((right, top))
    pen.lineTo((left, top))
    pen.closePath()
    return pen.glyph()


def glyph_name(character):
    return "uni%04X" % ord(character)


def build_font(path):
    art = parse_glyphs(GLYPHS)

    order = [".notdef", glyph_name(" ")] + [glyph_name(c) for c in sorted(art)]
    glyphs = {".notdef": notdef_glyph(), glyph_name(" "): TTGlyphPen(None).glyph()}
    metrics = {".notdef": (6 * PIXEL, 0), glyph_name(" "): ((SPACE_WIDTH + SPACING) * PIXEL, 0)}
    for character, rows in art.items():
        name = glyph_name(character)
        glyphs[name] = draw_glyph(rows)
        metrics[name] = ((len(rows[0]) + SPACING) * PIXEL, 0)
    cmap = {ord(" "): glyph_name(" ")}
    cmap.update({ord(c): glyph_name(c) for c in art})

    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.updateHead(created=FIXED_TIMESTAMP, modified=FIXED_TIMESTAMP)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(glyphs)
    # Glyphs start at their own origin, so each left side bearing is the
    # glyph's left edge (zero for most, more for art with blank left columns).
    metrics = {name: (advance, glyphs[name].xMin if glyphs[name].numberOfContours else 0)
               for name, (advance, _) in metrics.items()}
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    builder.setupNameTable({
        "familyName": FAMILY,
        "styleName": STYLE,
        "uniqueFontIdentifier": FAMILY + " " + STYLE + " 1.000",
        "fullName": FAMILY + " " + STYLE,
        "psName": FAMILY.replace(" ", "") + "-" + STYLE,
        "version": VERSION,
    })
    builder.setupOS2(
        sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
        usWinAscent=ASCENT, usWinDescent=DESCENT,
        sxHeight=5 * PIXEL, sCapHeight=ROWS_ABOVE_BASELINE * PIXEL,
        fsSelection=0x40 | 0x80,  # regular, and the typo metrics are the ones to use
        achVendID="ZEPH",
        # Installable embedding: the font is under the project's MIT licence,
        # so documents and systems may carry it without restriction.
        fsType=0,
        version=4,
    )
    builder.setupPost(keepGlyphNames=False)

    # A tiny control program (turn on dropout control) so FreeType runs the
    # TrueType interpreter, which keeps our grid as drawn, instead of the
    # auto-hinter, which it picks for fonts with no programs at all.
    prep = newTable("prep")
    prep.program = ttProgram.Program()
    prep.program.fromAssembly(["PUSHW[ ]", "511", "SCANCTRL[ ]"])
    builder.font["prep"] = prep
    builder.font["maxp"].maxStackElements = 1
    builder.font["maxp"].maxZones = 2

    builder.save(path)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_font.py OUTPUT.ttf\n")
        return 2
    build_font(argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
