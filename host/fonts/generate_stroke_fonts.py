#!/usr/bin/env python3
"""Writes the six stroke-order fonts into the fonts fixture (FontsFixture.json).

Each font covers a few dozen characters of its code-point range, the range's
bounds included. A character c of n strokes (from the reading table) gets
glyph b; glyphs b+1..b+n (first stage block) are reached by no code point;
glyphs b+n+1..b+2n (second block) are mapped from CJK ideographs of the font's
own, taken in order from Extension A (Extension B in tracefont_brush_3, so
that stage text holds surrogate pairs). Run again after changing this file;
the other fonts of the fixture are kept as they are.
"""
import json
import pathlib
import re

HERE = pathlib.Path(__file__).resolve().parent
TABLE = HERE.parent.parent / "lexorin" / "data" / "ReadingTableData.inc"
FIXTURE = HERE / "FontsFixture.json"

FONTS = [  # family, full name, first, last, first stage code point
    ("tracefont_serif_1", "tracefontserif1-Regular", 0x4E00, 0x6CA7, 0x3400),
    ("tracefont_serif_2", "tracefontserif2-Regular", 0x6CA8, 0x87D2, 0x3400),
    ("tracefont_serif_3", "tracefontserif3-Regular", 0x87D3, 0x9FA5, 0x3400),
    ("tracefont_brush_1", "tracefontbrush1-Regular", 0x4E00, 0x7094, 0x3400),
    ("tracefont_brush_2", "tracefontbrush2-Regular", 0x7095, 0x916A, 0x3400),
    ("tracefont_brush_3", "tracefontbrush3-Regular", 0x916B, 0x9FA5, 0x20000),
]
# Common characters, so that ordinary lines of Chinese find their fonts.
COMMON = ("中文字体的笔顺练习永书法汉人大口山水火木日月我你好学生国家爱天上下一二三龙马鱼鸟高黑门长问道里重"
          "语说话草花茶见虫行衣西言走车这还春秋冬夏风雨雪云电田白石目竹米红美老耳肉自舟色")
PER_FONT = 36
BOX = [60, -860, 940, 100]


def stroke_counts():
    counts = {}
    rows = re.findall(r'^u"(.*)\\n"$', TABLE.read_text(encoding="utf-8"), re.M)
    for i, row in enumerate(rows):
        counts[0x4E00 + i] = int(row.split("\\t")[4])
    return counts


def cp(c):
    return "U+%04X" % c


def font(family, full, first, last, stage, counts):
    chosen = {first, first + 1, last - 1, last}
    chosen |= {ord(c) for c in COMMON if first <= ord(c) <= last}
    step = max(1, (last - first) // PER_FONT)
    c = first
    while len(chosen) < PER_FONT and c <= last:
        chosen.add(c)
        c += step
    glyphs, b = [], 1
    for c in sorted(chosen):
        n = counts[c]
        glyphs.append({"first": cp(c), "last": cp(c), "glyph": b})
        glyphs.append({"count": n, "glyph": b + 1, "stage-of": cp(c)})
        glyphs.append({"first": cp(stage), "last": cp(stage + n - 1), "glyph": b + n + 1, "stage-of": cp(c)})
        stage += n
        b += 2 * n + 1
    for g in glyphs:
        g.update({"advance": 1000, "box": BOX})
    return {"family": family, "style": "Regular", "full": full, "units": 1000, "glyphs": glyphs}


def write(fixture):
    lines = ["{", '  "default": %s,' % json.dumps(fixture["default"]), '  "fonts": [']
    for i, f in enumerate(fixture["fonts"]):
        head = {k: f[k] for k in ("family", "style", "full", "units")}
        lines.append("    " + json.dumps(head, ensure_ascii=False)[:-1] + ',')
        lines.append('      "glyphs": [')
        for j, g in enumerate(f["glyphs"]):
            lines.append("        " + json.dumps(g, ensure_ascii=False) + ("," if j + 1 < len(f["glyphs"]) else ""))
        lines.append("      ]}" + ("," if i + 1 < len(fixture["fonts"]) else ""))
    lines += ["  ]", "}"]
    FIXTURE.write_text("\n".join(lines) + "\n", encoding="utf-8")


def main():
    fixture = json.loads(FIXTURE.read_text(encoding="utf-8"))
    counts = stroke_counts()
    fixture["fonts"] = [f for f in fixture["fonts"] if not f["family"].startswith("tracefont_")]
    fixture["fonts"] += [font(*spec, counts) for spec in FONTS]
    write(fixture)


if __name__ == "__main__":
    main()
