"""Draws the cursors, each as a one-bit image and its mask. Black pixels are the set bits."""
from PIL import Image, ImageDraw, ImageFilter

SIZE = 32
BLACK = 0
WHITE = 255
ARROW_OUTLINE = [(0, 0), (0, 14), (3, 11), (6, 17), (8, 16), (6, 10), (10, 10)]


def lens(pen):
    pen.ellipse((3, 3, 19, 19), outline=BLACK, width=2)
    pen.line((17, 17, 27, 27), fill=BLACK, width=4)


def zoom_out(pen):
    lens(pen)
    pen.line((7, 11, 15, 11), fill=BLACK)


def zoom_in(pen):
    zoom_out(pen)
    pen.line((11, 7, 11, 15), fill=BLACK)


def arrow(pen, left=0, top=0):
    pen.polygon([(left + x, top + y) for x, y in ARROW_OUTLINE], fill=BLACK)


def clock_assignment(pen):
    arrow(pen)
    pen.line([(11, 28), (15, 28), (15, 20), (20, 20), (20, 28), (25, 28), (25, 20), (29, 20)], fill=BLACK)


def create_region(pen):
    arrow(pen)
    pen.rectangle((14, 17, 29, 28), outline=BLACK)


def move(pen):
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        tip = (8 + 7 * dx, 8 + 7 * dy)
        pen.line([(8, 8), tip], fill=BLACK)
        pen.polygon([tip, (8 + 5 * dx + 2 * dy, 8 + 5 * dy + 2 * dx), (8 + 5 * dx - 2 * dy, 8 + 5 * dy - 2 * dx)],
                    fill=BLACK)


def forbidden(pen, centre=15, radius=10, width=3):
    pen.ellipse((centre - radius, centre - radius, centre + radius, centre + radius), outline=BLACK, width=width)
    reach = radius * 2 // 3
    pen.line((centre - reach, centre - reach, centre + reach, centre + reach), fill=BLACK, width=width)


def arrow_forbidden(pen):
    arrow(pen, 4, 2)
    forbidden(pen, centre=23, radius=7, width=2)


CURSORS = {
    "vexq_zoomin_cur": zoom_in,
    "vexq_zoomout_cur": zoom_out,
    "vexq_clock_assignment_cursor": clock_assignment,
    "vexq_create_region_cursor": create_region,
    "vexq_move_cursor": move,
    "vexq_arrow_cursor": lambda pen: arrow(pen, 8, 6),
    "vexq_forbidden_cursor": forbidden,
    "vexq_arrow_forbidden_cursor": arrow_forbidden,
    "vexq_magnifying_cur": lens,
}


def draw_all():
    """Yields each file's name and image."""
    for stem, draw in CURSORS.items():
        image = Image.new("L", (SIZE, SIZE), WHITE)
        draw(ImageDraw.Draw(image))
        yield f"{stem}.png", image.convert("1")
        # A mask one pixel wider than the shape gives it a white rim, so that it shows on any background.
        yield f"{stem}_mask.png", image.filter(ImageFilter.MinFilter(3)).convert("1")
