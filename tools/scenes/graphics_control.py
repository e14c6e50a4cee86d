"""The settings panel's graphics control: a button that steps through LOW,
MEDIUM and HIGH, its label naming the level in use, with a caption beside it."""
import ui
from scenekit import bind

BLUE_GREY = "#5b7fa6"


def graphics_control(click, y):
    """The caption and the button, for a board's top-left corner at height `y`;
    `click` is the menu's click sound binding."""
    caption = ui.label("GraphicsLabel", "GRAPHICS", "top-left", 50, y, 240, 50, size=32, color=ui.INK, align=3)
    b = ui.btn("GraphicsButton", "HIGH", [click], "top-left", 310, y - 16, 260, 84, BLUE_GREY, 32)
    b.comps[-1]["on_click"].append(bind(b, "Cycle"))
    b.comp({"type": "GraphicsButton"})
    return caption, b
