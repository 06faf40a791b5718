"""Writes the interface's fonts from the system's DejaVu Sans, under a family of their own.

The direction marks a right-to-left text is set with (the isolates above all) have no glyph in
DejaVu Sans: the text engine then takes them from whichever installed font has one, and that font's
height moves the line. Here they are mapped to the font's own empty mark, so a line keeps its
font's metrics whatever else is installed. Renamed so that neither the system's copy nor another
installed font of that name can stand in for them.

Only the scripts the interface writes in are kept, with their symbols, punctuation and marks: the
alphabets it never writes (Greek, Cyrillic, Hebrew and the others below) come from the system's
fonts, as any script the font lacks. The font is read at every start, a page around every glyph
looked at: half the file, half of what the start reads and keeps of it.

Usage: make_app_fonts.py SOURCE_DIR OUTPUT_DIR
"""

import shutil
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Zantiro Sans"
FACES = {"DejaVuSans.ttf": "Regular", "DejaVuSans-Bold.ttf": "Bold"}

# Marks that only steer the reading order or the joining: never drawn, never measured.
INVISIBLE = [0x061C, 0x200B, 0x200C, 0x200D, 0x200E, 0x200F, *range(0x202A, 0x202F),
             0x2060, *range(0x2066, 0x206A), 0xFEFF]


# Blocks left to the system's fonts.
FOREIGN = [(0x0370, 0x03FF), (0x1F00, 0x1FFF),  # Greek
           (0x0400, 0x052F), (0x2DE0, 0x2DFF), (0xA640, 0xA69F),  # Cyrillic
           (0x0530, 0x058F), (0x0590, 0x05FF),  # Armenian, Hebrew
           (0x10A0, 0x10FF), (0x2D00, 0x2D2F),  # Georgian
           (0x07C0, 0x07FF), (0x0E80, 0x0EFF), (0x2D30, 0x2D7F),  # N'Ko, Lao, Tifinagh
           (0x1400, 0x167F), (0x1680, 0x169F),  # Canadian syllabics, Ogham
           (0x2800, 0x28FF), (0xA4D0, 0xA4FF),  # Braille, Lisu
           (0x10300, 0x1034F), (0x1D300, 0x1D35F), (0x1D400, 0x1D7FF),  # Old Italic, Tai Xuan Jing, maths letters
           (0x1F000, 0x1F0FF),  # Mahjong, domino and playing cards
           (0xE000, 0xF8FF)]  # private use


def keepWritten(font: TTFont) -> None:
    kept = [code for code in font.getBestCmap() if not any(a <= code <= b for a, b in FOREIGN)]
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.legacy_kern = True
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=kept)
    subsetter.subset(font)


def make(source: Path, output: Path, style: str) -> None:
    font = TTFont(source)
    best = font["cmap"].getBestCmap()
    empty = best[0x200E]
    if font["hmtx"][empty][0] != 0:
        raise SystemExit(f"{source}: the left-to-right mark has a width")
    for table in font["cmap"].tables:
        if table.isUnicode():
            for code in INVISIBLE:
                if code <= 0xFFFF or table.format in (12, 13):
                    table.cmap.setdefault(code, empty)
    keepWritten(font)
    names = font["name"]
    full = FAMILY if style == "Regular" else f"{FAMILY} {style}"
    postscript = FAMILY.replace(" ", "") + ("" if style == "Regular" else f"-{style}")
    for record in list(names.names):
        if record.nameID in (16, 17, 21, 22):
            names.removeNames(nameID=record.nameID)
    for name_id, text in ((1, FAMILY), (2, style), (3, f"{postscript};app"), (4, full), (6, postscript)):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    font.save(output)


def main() -> None:
    source, output = Path(sys.argv[1]), Path(sys.argv[2])
    output.mkdir(parents=True, exist_ok=True)
    for name, style in FACES.items():
        target = "ZantiroSans.ttf" if style == "Regular" else f"ZantiroSans-{style}.ttf"
        make(source / name, output / target, style)
    licence = Path("/usr/share/doc/fonts-dejavu-core/copyright")
    if licence.exists():
        shutil.copyfile(licence, output / "LICENSE-DejaVu.txt")


if __name__ == "__main__":
    main()
