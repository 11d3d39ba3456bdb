#!/usr/bin/env python3
"""Writes a copy of a font with only the glyphs the game can show: printable ASCII, Latin-1 and
the typographic punctuation of its texts (dashes, quotes, the ellipsis), plus any other
character found in the given text files. The web build ships these copies; the whole fonts
would be most of its download.

    subset_font.py FONT OUT [TEXT_FILE...]
"""
import sys

from fontTools import subset

ALWAYS = [range(0x20, 0x7F), range(0xA0, 0x100), range(0x2013, 0x2015), range(0x2018, 0x201E),
          [0x2022, 0x2026, 0x20AC]]


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    font, out, texts = argv[1], argv[2], argv[3:]
    codes = {c for r in ALWAYS for c in r}
    for path in texts:
        with open(path, encoding='utf-8', errors='replace') as f:
            codes.update(ord(ch) for ch in f.read() if ord(ch) > 0x7E and ch != '\ufffd')
    options = subset.Options()
    options.drop_tables += ['FFTM']  # the font editor's time stamps
    options.ignore_missing_unicodes = True
    loaded = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(codes))
    subsetter.subset(loaded)
    subset.save_font(loaded, out, options)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
