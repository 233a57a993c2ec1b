"""Draws the animations: rings of dots, of which the darkest runs round."""
import io
import math

from PIL import Image, ImageDraw

SIZE = 16
OVERSAMPLING = 8
RING_RADIUS = 6
SHADES = 12
DARKEST = (31, 111, 181)
PALEST = (205, 222, 238)
CLEAR = SHADES  # the palette index after the shades

# The number of dots and their radius, the number of frames and the milliseconds for each.
MOVIES = {
    "vexq_busy_spinner.gif": (12, 1.4, 12, 100),
    "vexq_generation_wheel.gif": (8, 1.8, 4, 50),
}


def dot_mask(angle, radius):
    """GIF has no partial transparency: a pixel belongs to the dot when the dot covers half of it."""
    x = SIZE / 2 + RING_RADIUS * math.sin(angle)
    y = SIZE / 2 - RING_RADIUS * math.cos(angle)
    large = Image.new("L", (SIZE * OVERSAMPLING,) * 2)
    corners = (x - radius, y - radius, x + radius, y + radius)
    ImageDraw.Draw(large).ellipse([corner * OVERSAMPLING for corner in corners], fill=255)
    return large.reduce(OVERSAMPLING).convert("1", dither=Image.Dither.NONE)


def draw_frame(number, dots, radius, frame_count):
    frame = Image.new("P", (SIZE, SIZE), CLEAR)
    frame.putpalette([dark + (pale - dark) * shade // SHADES
                      for shade in range(SHADES + 1) for dark, pale in zip(DARKEST, PALEST)])
    for dot in range(dots):
        age = (number - dot) % frame_count
        frame.paste(age * SHADES // frame_count, mask=dot_mask(math.tau * dot / dots, radius))
    return frame


def draw_all():
    """Yields each file's name and content."""
    for name, (dots, radius, frame_count, duration) in MOVIES.items():
        first, *others = (draw_frame(number, dots, radius, frame_count) for number in range(frame_count))
        file = io.BytesIO()
        first.save(file, "GIF", save_all=True, append_images=others, duration=duration, loop=0, transparency=CLEAR,
                   disposal=2, optimize=False)
        yield name, file.getvalue()
