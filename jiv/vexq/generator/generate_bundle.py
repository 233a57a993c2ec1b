"""Makes every file of the resource bundle in a folder, and the list vexq_bundle.qrc beside them."""
import argparse
import base64
import csv
import functools
import io
import pathlib
import string
import subprocess
import tempfile

from PIL import Image

import catalogues
import cursors
import movies

ARTWORK = pathlib.Path(__file__).resolve().parent.parent / "artwork"
PALETTE = {"": "#39434d", "gray": "#8a939c", "blue": "#1f6fb5", "green": "#24883f", "amber": "#d08700",
           "red": "#cf3a30"}
PNG_ICON_SIZE = 32
SPLASH_CORNER = 24
TRUETYPE_FACES = ["Bold", "BoldItalic", "Italic", "Regular"]
WEB_FACES = ["Semibold", "Bold", "Light", "Regular"]


class Bundle:
    """The files of the bundle by their resource paths. Paths with equal content share one file on disk."""

    def __init__(self, folder):
        self.folder = folder
        self.files = {}
        self.file_of_content = {}

    def add(self, path, content):
        if path in self.files:
            raise ValueError(f"{path} is drawn twice")
        self.files[path] = self.file_of_content.setdefault(content, path)
        if self.files[path] == path:
            (self.folder / path).parent.mkdir(parents=True, exist_ok=True)
            (self.folder / path).write_bytes(content)

    def write_list(self):
        entries = "".join(f'<file alias="{path}">{file}</file>\n' for path, file in sorted(self.files.items()))
        (self.folder / "vexq_bundle.qrc").write_text(f"<RCC><qresource>\n{entries}</qresource></RCC>\n")


def load_svg(picture, options):
    """A picture as icons.csv names it."""
    name, _, colour = picture.partition(":")
    folder = ARTWORK / "drawings" if name.startswith("./") else options.icon_set
    return (folder / f"{name}.svg").read_text().replace("currentColor", PALETTE[colour]).encode()


def render(svg, options, *arguments):
    return subprocess.run([options.rsvg_convert, *arguments], input=svg, stdout=subprocess.PIPE, check=True).stdout


def as_png(image):
    file = io.BytesIO()
    image.save(file, "PNG")
    return file.getvalue()


def as_url(svg):
    # An embedded drawing is rasterised at its own size before it is scaled, so make that size ample.
    svg = svg.replace(b'width="16" height="16"', b'width="128" height="128"', 1)
    return "data:image/svg+xml;base64," + base64.b64encode(svg).decode()


def add_icons(bundle, options):
    @functools.cache
    def draw(picture, is_png):
        svg = load_svg(picture, options)
        return render(svg, options, f"--width={PNG_ICON_SIZE}") if is_png else svg

    icons = catalogues.read_icons(options.icons)
    for icon in icons:
        for path, picture in zip(icon.paths, ["./spare"] if icon.is_spare else icon.pictures):
            bundle.add(path.lstrip(":/"), draw(picture, path.endswith(".png")))
    for path in (path for icon in icons for path in icon.paths):
        catalogues.require(path.lstrip(":/") in bundle.files, options.icons, f"no row draws {path}")


def add_pictures(bundle, options):
    logo = load_svg("./logo", options)
    bundle.add("pixmaps/vexq_company_logo.svg", logo)
    with open(ARTWORK / "pictures.csv", newline="") as table:
        for row in csv.DictReader(table):
            has_alpha = row["has_alpha"] == "yes"
            template = string.Template((ARTWORK / "templates" / f"{row['template']}.svg").read_text())
            svg = template.substitute(row, logo=as_url(logo), corner=SPLASH_CORNER if has_alpha else 0,
                                      icon=as_url(load_svg(row["icon"] or "./empty", options)))
            image = Image.open(io.BytesIO(render(svg.encode(), options)))
            bundle.add(row["file"], as_png(image.convert("RGBA" if has_alpha else "RGB")))


def add_fonts(bundle, options):
    for face in TRUETYPE_FACES:
        bundle.add(f"fonts/OpenSans-{face}.ttf", (options.fonts / f"OpenSans-{face}.ttf").read_bytes())
    with tempfile.TemporaryDirectory() as scratch:
        for face in WEB_FACES:
            # The converter writes beside its input.
            source = pathlib.Path(scratch, f"OpenSans-{face}.ttf")
            source.symlink_to(options.fonts / source.name)
            subprocess.run([options.sfnt2woff, source], check=True)
            bundle.add(f"fonts/{source.stem}.woff", source.with_suffix(".woff").read_bytes())


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("--output", "--icons", "--icon-set", "--fonts", "--rsvg-convert", "--sfnt2woff"):
        parser.add_argument(option, type=pathlib.Path, required=True)
    options = parser.parse_args()

    bundle = Bundle(options.output)
    add_icons(bundle, options)
    add_pictures(bundle, options)
    add_fonts(bundle, options)
    for name, image in cursors.draw_all():
        bundle.add(f"cursors/{name}", as_png(image))
    for name, content in movies.draw_all():
        bundle.add(f"movies/{name}", content)
    bundle.write_list()


if __name__ == "__main__":
    main()
