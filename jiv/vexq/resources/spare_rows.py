"""The spare colours, pens, brushes and fonts, which the framework keeps for applications and never draws with.

Each function yields rows with the columns of its file in data/; a row of that file replaces the spare of its number.
The names are keys in the user's settings: never change them.
"""
import colorsys


def span(first, last):
    return list(range(first, last + 1))


UNUSED_COLORS = [544, 545, 554, 555]
UNUSED_PENS = [111, 112, 155]
UNUSED_BRUSHES = [53] + span(133, 142) + span(197, 199)

FIXED_TOOL_COLORS = [99, 104, 105] + span(113, 134) + span(262, 283) + span(566, 576)
SHADE_LIGHTNESS = {"_T2": 0.85, "_T1": 0.7, "": 0.5, "_S1": 0.35, "_S2": 0.2}
STEPS_OF_FAMILY = [5] * 6 + [4] * 4
PEN_STYLES = ["SolidLine"] * 113 + ["DashLine"] * 6 + ["DotLine"] * 5
PEN_CAPS = ["SquareCap"] * 75 + ["RoundCap"] * 32 + ["FlatCap"] * 17
BRUSH_PATTERNS = {44: "HorPattern", 45: "VerPattern", 110: "BDiagPattern",
                  128: "DiagCrossPattern", 129: "DiagCrossPattern", 196: "DiagCrossPattern"}
MONOSPACE_FONTS = span(93, 101)
GOLDEN_ANGLE = 137  # degrees; it keeps the hues of neighbouring numbers far apart

TOOL_COLORS = [number for number in span(89, 597) if number not in UNUSED_COLORS]


def color_row(number, name, kind, hue_index, lightness=0.5):
    channels = colorsys.hls_to_rgb(hue_index * GOLDEN_ANGLE % 360 / 360, lightness, 0.7)
    color = "#" + "".join(f"{round(channel * 255):02x}" for channel in channels)
    return dict(number=number, name=name, kind=kind, color=color, role="")


def tool_color(number):
    """The colour of a tool pen or brush."""
    return f"VEXQ_TOOL_{TOOL_COLORS[number]}_COLOR"


def colors():
    for number in span(32, 42):
        yield color_row(number, f"VEXQ_ORVEK_{number}_COLOR", "fixed", number)
    shades = [(family, step) for family, steps in enumerate(STEPS_OF_FAMILY, 1)
              for step in list(SHADE_LIGHTNESS)[:steps]]
    for number, (family, step) in enumerate(shades, 43):
        yield color_row(number, f"VEXQ_COLOR_ORVEK_F{family}{step}", "fixed", family, SHADE_LIGHTNESS[step])
    for number in TOOL_COLORS:
        kind = "fixed" if number in FIXED_TOOL_COLORS else "customisable"
        yield color_row(number, f"VEXQ_TOOL_{number}_COLOR", kind, number)


def pens():
    numbers = [number for number in span(31, 157) if number not in UNUSED_PENS]
    for number, style, cap in zip(numbers, PEN_STYLES, PEN_CAPS, strict=True):
        yield dict(number=number, name=f"VEXQ_TOOL_{number}_PEN", color=tool_color(number), style=style, cap=cap,
                   width=number % 11)


def brushes():
    for number in span(29, 208):
        if number not in UNUSED_BRUSHES:
            yield dict(number=number, name=f"VEXQ_TOOL_{number}_BRUSH", color=tool_color(number),
                       style=BRUSH_PATTERNS.get(number, "SolidPattern"))


def fonts():
    for number in span(8, 101):
        hint, face = ("TypeWriter", "monospace") if number in MONOSPACE_FONTS else ("SansSerif", "house")
        yield dict(number=number, name=f"VEXQ_TOOL_{number}_FONT", can_change="1", text="VEXQ_WINDOW_TEXT_COLOR",
                   background="VEXQ_WINDOW_BACKGROUND_COLOR", points=6 + number % 19, bold="0", underline="0",
                   hint=hint, face=face)
