"""Writes the interface's fonts from the system's DejaVu Sans, under a family of their own.

The direction marks a right-to-left text is set with (the isolates above all) have no glyph in
DejaVu Sans: the text engine then takes them from whichever installed font has one, and that font's
height moves the line. Here they are mapped to the font's own empty mark, so a line keeps its
font's metrics whatever else is installed. Renamed so that neither the system's copy nor another
installed font of that name can stand in for them.

Usage: make_app_fonts.py SOURCE_DIR OUTPUT_DIR
"""

import shutil
import sys
from pathlib import Path

from fontTools.ttLib import TTFont

FAMILY = "Zantiro Sans"
FACES = {"DejaVuSans.ttf": "Regular", "DejaVuSans-Bold.ttf": "Bold"}

# Marks that only steer the reading order or the joining: never drawn, never measured.
INVISIBLE = [0x061C, 0x200B, 0x200C, 0x200D, 0x200E, 0x200F, *range(0x202A, 0x202F),
             0x2060, *range(0x2066, 0x206A), 0xFEFF]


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
