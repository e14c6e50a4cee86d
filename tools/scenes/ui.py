"""Widgets of the game's screens, built from the engine's UI components.

Layout is in reference pixels of a 1280 x 720 canvas: buttons are at least
90 px tall and labels 28 px or more, so that they stay readable and easy to
hit on a phone held sideways."""
from comps import rect, image, text, button, canvas, key
from scenekit import Obj, bind

# Farm palette.
GREEN = "#3f9b3a"
YELLOW = "#f2b632"
ORANGE = "#e8772e"
RED = "#c8432b"
BLUE = "#3a7bc8"
WOOD = "#8a5a35"
CREAM = "#fff4d6"
INK = "#2d2218"
SHADE = [0.05, 0.04, 0.02, 0.62]
CLEAR = [0, 0, 0, 0]

# Where the rate controls send the player.
RATE_LINK = "https://example.com/tractor-farm-driver"


def make_canvas(name, order=0, active=True):
    return Obj(name, active=active, comps=[canvas(order), rect("stretch", 0, 0, 0, 0)])


def panel(name, anchor, x, y, w, h, color=SHADE, radius=0, active=True, texture=None):
    return Obj(name, active=active, comps=[rect(anchor, x, y, w, h), image(color, texture, radius)])


def group(name, anchor="stretch", x=0, y=0, w=0, h=0, active=True):
    """An invisible box that only lays out and shows or hides its children."""
    return Obj(name, active=active, comps=[rect(anchor, x, y, w, h)])


def label(name, s, anchor, x, y, w, h, size=32, color=CREAM, align=4, active=True, bold=True, shadow=False):
    font = "DejaVuSans-Bold" if bold else "DejaVuSans"
    return Obj(name, active=active, comps=[rect(anchor, x, y, w, h), text(s, size, color, align, font, shadow)])


def btn(name, caption, bindings, anchor, x, y, w=260, h=92, color=GREEN, size=34, active=True,
        text_color=CREAM, radius=18):
    """A rounded button with its caption as a child label."""
    b = Obj(name, active=active, comps=[rect(anchor, x, y, w, h), image(color, None, radius, shadow=True),
                                        button(*bindings)])
    if caption:
        b.add(label("Label", caption, "stretch", 0, 0, 0, 0, size=size, color=text_color))
    return b


def icon_btn(name, glyph, bindings, anchor, x, y, d=96, color=YELLOW, size=44, active=True, text_color=INK):
    return btn(name, glyph, bindings, anchor, x, y, d, d, color, size, active, text_color, radius=d // 2)


def title(name, s, anchor, x, y, w, h, size=64, color=YELLOW):
    """A headline with a dark drop shadow."""
    return label(name, s, anchor, x, y, w, h, size=size, color=color, shadow=True)


def slider(name, anchor, x, y, w, h, lo, hi, value, on_press=(), on_release=(), on_change=(), active=True,
           fill=None):
    """A horizontal slider; `fill` colours the track left of the handle (a
    centred slider leaves it the track's colour, so it does not look half full)."""
    track = [0.08, 0.1, 0.14, 0.75]
    c = {"type": "Slider", "min_value": lo, "max_value": hi, "value": value,
         "track_color": track, "fill_color": fill or track}
    for key, binds in (("on_press", on_press), ("on_release", on_release), ("on_value_changed", on_change)):
        if binds:
            c[key] = list(binds)
    return Obj(name, active=active, comps=[rect(anchor, x, y, w, h), c])


def confirm_dialog(question, yes):
    """A question over the whole screen with YES (which calls `yes`) and NO
    (which closes it, as Escape does)."""
    dialog = panel("ConfirmPanel", "stretch", 0, 0, 0, 0, SHADE, active=False)
    closer = Obj("ConfirmDialog", comps=[{"type": "ConfirmDialog", "Dialog": dialog}])
    board = panel("Board", "center", 0, 0, 600, 320, WOOD, 26)
    board.comp({"type": "BannerRoom"})
    board.add(panel("Inner", "center", 0, 0, 572, 292, CREAM, 20))
    board.add(label("Text", question, "top", 0, 48, 540, 90, size=42, color=INK))
    board.add(btn("Yes", "YES", [yes], "bottom", -130, -36, 220, 92, RED, 38))
    no = btn("No", "NO", [bind(closer, "Close")], "bottom", 130, -36, 220, 92, GREEN, 38)
    no.comp(key("Escape"))
    board.add(no)
    dialog.add(board)
    return dialog, closer
