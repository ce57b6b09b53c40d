#!/usr/bin/python3
"""Cuts the DejaVu faces down to the characters the game can draw, for the browser's page.

  web-subset-fonts.py SOURCE_DIR OUT_DIR FACE...

The characters: printable ASCII, Latin-1 and Latin Extended-A (the menu, the theatre, the
messages, and names typed for the score board in most Latin scripts), the typographic marks
around them, and every other character in the game's own sources (src/). Each face keeps its
hinting, its kerning table and the outline of its missing-glyph box, and is checked exact: every
kept character has the same outline, hinting, advance and kerning as in the whole face, so the
page draws every kept letter as before. It prints the bytes before and after per face.
"""
import os
import re
import sys

from fontTools import subset
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x2010, 0x2027), (0x2030, 0x203A), (0x20AC, 0x20AC),
          (0x2122, 0x2122), (0x2190, 0x2195), (0x25A0, 0x25CF), (0xFFFD, 0xFFFD)]


def source_characters():
    found = set()
    for top, _, names in os.walk(os.path.join(HERE, '..', 'src')):
        for name in names:
            if name.endswith(('.cpp', '.h')):
                with open(os.path.join(top, name), encoding='utf-8') as f:
                    found.update(ord(c) for c in f.read() if ord(c) > 0x7E)
    return found


def wanted():
    chars = source_characters()
    for low, high in RANGES:
        chars.update(range(low, high + 1))
    return chars


def glyph_record(font, name):
    pen = DecomposingRecordingPen(font.getGlyphSet())
    font.getGlyphSet()[name].draw(pen)
    glyph = font['glyf'][name]
    program = glyph.program.getBytecode() if hasattr(glyph, 'program') else b''
    return pen.value, program, font['hmtx'][name]


def kerning(font):
    if 'kern' not in font:
        return {}
    pairs = {}
    for table in font['kern'].kernTables:
        pairs.update(table.kernTable)
    return pairs


def check_exact(whole, cut, chars):
    """AssertionError naming the first difference."""
    wmap, cmap = whole.getBestCmap(), cut.getBestCmap()
    kept = [c for c in sorted(chars) if c in wmap]
    missing = [c for c in kept if c not in cmap]
    assert not missing, 'characters lost: %s' % ', '.join('U+%04X' % c for c in missing[:5])
    for c in kept:
        assert glyph_record(whole, wmap[c]) == glyph_record(cut, cmap[c]), \
            'U+%04X draws differently' % c
    assert glyph_record(whole, '.notdef') == glyph_record(cut, '.notdef'), '.notdef differs'
    for table in ('fpgm', 'prep', 'cvt ', 'gasp'):
        if table in whole:
            assert whole[table].compile(whole) == cut[table].compile(cut), table + ' differs'
    for attr in ('unitsPerEm',):
        assert getattr(whole['head'], attr) == getattr(cut['head'], attr)
    for attr in ('ascent', 'descent', 'lineGap'):
        assert getattr(whole['hhea'], attr) == getattr(cut['hhea'], attr), 'hhea ' + attr
    names = {wmap[c]: cmap[c] for c in kept}
    wk, ck = kerning(whole), kerning(cut)
    for (left, right), value in wk.items():
        if left in names and right in names:
            assert ck.get((names[left], names[right])) == value, \
                'kerning %s %s differs' % (left, right)
    return len(kept)


def main():
    source, out, faces = sys.argv[1], sys.argv[2], sys.argv[3:]
    chars = wanted()
    options = subset.Options()
    options.layout_features = ['*']
    options.legacy_kern = True
    options.notdef_outline = True
    options.name_IDs = ['*']
    options.name_languages = ['*']
    options.hinting = True
    # FFTM (FontForge's timestamps) is not drawn from; the subsetter would drop it noisily.
    options.drop_tables = [t for t in options.drop_tables if t != 'kern'] + ['FFTM']
    for face in faces:
        path, target = os.path.join(source, face), os.path.join(out, face)
        font = TTFont(path)
        cutter = subset.Subsetter(options)
        cutter.populate(unicodes=chars)
        cutter.subset(font)
        font.save(target)
        count = check_exact(TTFont(path), TTFont(target), chars)
        print('web-subset-fonts: %s: %d -> %d bytes, %d characters, exact' % (
            face, os.path.getsize(path), os.path.getsize(target), count))


if __name__ == '__main__':
    main()
