"""The menu's graphics control: a round button beside the small menu buttons
that steps through LOW, MEDIUM and HIGH, with its caption below."""
import ui
from scenekit import bind

BLUE_GREY = "#5b7fa6"


def graphics_control(click, x, caption_x):
    """The button (its label names the level in use) and its caption, for the
    small buttons' row; `click` is the menu's click sound binding."""
    b = ui.icon_btn("GraphicsButton", "HIGH", [click], "left", x, 0, 96, BLUE_GREY, 22, text_color=ui.CREAM)
    b.comps[-1]["on_click"].append(bind(b, "Cycle"))
    b.comp({"type": "GraphicsButton"})
    caption = ui.label("GraphicsCaption", "GRAPHICS", "bottom-left", caption_x, 40, 120, 30, size=18,
                       color=ui.CREAM, shadow=True)
    return b, caption
