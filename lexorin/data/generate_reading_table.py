#!/usr/bin/env python3
"""Generates ReadingTableData.inc, the reading table of U+4E00..U+9FA5, from the
Unihan database of Debian's unicode-data package.

Each row: pinyin (lower, capitalised, upper), zhuyin, stroke count, sort code.
Reading: the first kMandarin value; strokes: the first kTotalStrokes value.
The rows in OVERRIDES and NO_READING win over Unihan.

    python3 lexorin/data/generate_reading_table.py [/usr/share/unicode] > lexorin/data/ReadingTableData.inc
"""
import bz2
import os
import sys
import unicodedata

FIRST, LAST = 0x4E00, 0x9FA5

# Characters the house style reads with no reading; their stroke count stays.
NO_READING = [0x4E6C, 0x4E6E, 0x4E72, 0x5301, 0x5391, 0x53BC, 0x53FE, 0x551C, 0x551F,
              0x5579, 0x5C83, 0x5DEA, 0x6730, 0x685B, 0x70EA, 0x74E7, 0x74F0, 0x74F1,
              0x74F8, 0x74FC, 0x7505, 0x7553, 0x8126]

# Rows fixed by the house data where Unihan says otherwise or says nothing.
# code point -> (pinyin or None to keep, strokes or None to keep, zhuyin or None, sort code or None)
OVERRIDES = {
    0x55EF: ("ň", 13, "ㄫˊ", "N3,13;"),
    0x9F98: (None, 51, None, None),
    0x4E6C: (None, 5, None, None),
    # Unihan has no Mandarin reading for these unit characters; dictionary readings.
    0x5159: ("shíkè", None, None, None),   # decagram
    0x5161: ("bǎikè", None, None, None),   # hectogram
    0x55E7: ("jiālún", None, None, None),  # gallon
}

INITIALS = [("zh", "ㄓ"), ("ch", "ㄔ"), ("sh", "ㄕ"), ("b", "ㄅ"), ("p", "ㄆ"), ("m", "ㄇ"),
            ("f", "ㄈ"), ("d", "ㄉ"), ("t", "ㄊ"), ("n", "ㄋ"), ("l", "ㄌ"), ("g", "ㄍ"),
            ("k", "ㄎ"), ("h", "ㄏ"), ("j", "ㄐ"), ("q", "ㄑ"), ("x", "ㄒ"), ("r", "ㄖ"),
            ("z", "ㄗ"), ("c", "ㄘ"), ("s", "ㄙ")]

FINALS = {
    "a": "ㄚ", "o": "ㄛ", "e": "ㄜ", "ê": "ㄝ", "ai": "ㄞ", "ei": "ㄟ", "ao": "ㄠ", "ou": "ㄡ",
    "an": "ㄢ", "en": "ㄣ", "ang": "ㄤ", "eng": "ㄥ", "ong": "ㄨㄥ", "er": "ㄦ",
    "i": "ㄧ", "ia": "ㄧㄚ", "io": "ㄧㄛ", "ie": "ㄧㄝ", "iai": "ㄧㄞ", "iao": "ㄧㄠ", "iu": "ㄧㄡ",
    "ian": "ㄧㄢ", "in": "ㄧㄣ", "iang": "ㄧㄤ", "ing": "ㄧㄥ", "iong": "ㄩㄥ",
    "u": "ㄨ", "ua": "ㄨㄚ", "uo": "ㄨㄛ", "uai": "ㄨㄞ", "ui": "ㄨㄟ", "uan": "ㄨㄢ",
    "un": "ㄨㄣ", "uang": "ㄨㄤ", "ueng": "ㄨㄥ",
    "ü": "ㄩ", "üe": "ㄩㄝ", "üan": "ㄩㄢ", "ün": "ㄩㄣ",
}

# Zero-initial spellings with y and w.
ZERO_INITIAL = {
    "yi": "i", "ya": "ia", "yo": "io", "ye": "ie", "yai": "iai", "yao": "iao", "you": "iu",
    "yan": "ian", "yin": "in", "yang": "iang", "ying": "ing", "yong": "iong",
    "yu": "ü", "yue": "üe", "yuan": "üan", "yun": "ün",
    "wu": "u", "wa": "ua", "wo": "uo", "wai": "uai", "wei": "ui", "wan": "uan", "wen": "un",
    "wang": "uang", "weng": "ueng",
}

# Syllabic nasals and interjections.
SPECIAL = {"m": "ㄇ", "n": "ㄫ", "ng": "ㄫ", "hm": "ㄏㄇ", "hng": "ㄏㄫ", "ê": "ㄝ"}

TONE_MARKS = {"\u0304": 1, "\u0301": 2, "\u030C": 3, "\u0300": 4}
ZHUYIN_TONE = {1: "", 2: "ˊ", 3: "ˇ", 4: "ˋ"}


def split_tone(syllable):
    """Returns the toneless syllable (ü and ê kept) and its tone 1..5."""
    tone = 5
    out = []
    for ch in unicodedata.normalize("NFD", syllable):
        if ch in TONE_MARKS:
            tone = TONE_MARKS[ch]
        else:
            out.append(ch)
    return unicodedata.normalize("NFC", "".join(out)), tone


def syllables(pinyin):
    """Splits a reading into syllables: a new syllable starts after a tone mark."""
    parts, cur = [], ""
    for ch in unicodedata.normalize("NFD", pinyin):
        if ch in TONE_MARKS:
            cur += ch
            continue
        if cur and any(m in cur for m in TONE_MARKS) and ch.isalpha() and not _in_final(cur, ch):
            parts.append(unicodedata.normalize("NFC", cur))
            cur = ""
        cur += ch
    parts.append(unicodedata.normalize("NFC", cur))
    return parts


def _in_final(cur, ch):
    # After a marked vowel the syllable can still go on with n, ng, r, o, u, i.
    base, _ = split_tone(unicodedata.normalize("NFC", cur))
    return (base + ch) in _all_finals_prefixes()


_PREFIXES = None


def _all_finals_prefixes():
    global _PREFIXES
    if _PREFIXES is None:
        spellings = set()
        for ini, _ in INITIALS + [("", "")]:
            for fin in FINALS:
                spellings.add(ini + fin)
        spellings |= set(ZERO_INITIAL) | set(SPECIAL)
        _PREFIXES = set()
        for s in spellings:
            for i in range(1, len(s) + 1):
                _PREFIXES.add(s[:i])
    return _PREFIXES


def zhuyin_of_syllable(syllable):
    base, tone = split_tone(syllable)
    if base in SPECIAL:
        letters = SPECIAL[base]
    elif base in ZERO_INITIAL:
        letters = FINALS[ZERO_INITIAL[base]]
    elif base in FINALS:
        letters = FINALS[base]
    else:
        for ini, zy in INITIALS:
            if base.startswith(ini):
                rest = base[len(ini):]
                break
        else:
            raise ValueError("no initial in " + syllable)
        if rest == "i" and ini in ("zh", "ch", "sh", "r", "z", "c", "s"):
            letters = zy
        else:
            if ini in ("j", "q", "x") and rest.startswith("u"):
                rest = "ü" + rest[1:]
            if rest == "ue" and ini in ("n", "l"):
                rest = "üe"
            if rest not in FINALS:
                raise ValueError("no final in " + syllable)
            letters = zy + FINALS[rest]
    if tone == 5:
        return "·" + letters
    return letters + ZHUYIN_TONE[tone]


def zhuyin(pinyin):
    return "".join(zhuyin_of_syllable(s) for s in syllables(pinyin))


def sort_code(upper, strokes):
    base, _ = split_tone(upper)
    tone = split_tone(syllables(upper.lower())[0])[1]
    base = base.replace("Ü", "V").replace("Ê", "E")
    return "%s%d,%02d;" % (base, tone, strokes)


def read_field(folder, filename, key):
    values = {}
    with bz2.open(os.path.join(folder, filename), "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or "\t" not in line:
                continue
            cp, k, v = line.rstrip("\n").split("\t", 2)
            if k == key:
                values[int(cp[2:], 16)] = v.split()[0]
    return values


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
    mandarin = read_field(folder, "Unihan_Readings.txt.bz2", "kMandarin")
    strokes = read_field(folder, "Unihan_IRGSources.txt.bz2", "kTotalStrokes")
    out = sys.stdout
    out.write("// Generated by generate_reading_table.py from Unihan; do not edit.\n")
    out.write("// One row per code point U+4E00..U+9FA5: pinyin, Pinyin, PINYIN, zhuyin, strokes, sort code.\n")
    for cp in range(FIRST, LAST + 1):
        pin, strokes_override, zy_override, code_override = OVERRIDES.get(cp, (None, None, None, None))
        n = strokes_override or int(strokes[cp])
        if cp in NO_READING:
            row = ["none", "None", "NONE", ".ㄋㄨㄥ", str(n), "NONE5,%02d;" % n]
        else:
            pin = pin or mandarin[cp]
            pin = unicodedata.normalize("NFC", pin)
            upper = pin.upper()
            row = [pin, pin[0].upper() + pin[1:], upper, zy_override or zhuyin(pin), str(n),
                   code_override or sort_code(upper, n)]
        out.write('u"' + "\\t".join(row) + '\\n"\n')


if __name__ == "__main__":
    main()
