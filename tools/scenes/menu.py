"""The menu scene ("main") and the loading scene ("loading")."""
import comps as C
import content
import gameplay as G
import models as M
import ui
from graphics_control import graphics_control
from scenekit import Obj, Ref, Scene, bind

TITLE = "TRACTOR FARM DRIVER"
ADS = Ref("/AdsManager")  # the ad manager's object, kept from the loading scene
LINK = ui.RATE_LINK
SKY_BLUE = [0.53, 0.75, 0.95, 1]
# The menu camera looks straight at the turntable, so it stays in the middle
# of the screen at every window shape; the picker's arrows flank it this far
# from the middle, outside the tractor even where it looks largest (4:3).
TABLE_X = 0
PICKER_ARM = 420


def showcase_tractor(k, active):
    """A tractor of the vehicle picker: the game's model without physics."""
    t = Obj("Tractor%d" % (k + 1), active=active)
    for name, x, y, z, r, width, _ in M.tractor_wheels(k):
        w = Obj(name, pos=[x, y, z])
        w.add(M.tyre_visual(r, width))
        t.add(w)
    t.add(G.tractor_look(k))
    return t


def backdrop():
    """The farm behind the menu: grass, a barn, trees and a fence."""
    g = Obj("Backdrop")
    g.add(M.part("Ground", "plane", "Grass", [0, 0, 20], [220, 1, 220]))
    g.add(M.part("Yard", "cylinder", "Dirt", [0, 0.01, 0], [16, 0.02, 16]))
    barn = Obj("Barn", pos=[-17, 0, 30], rot=[0, 205, 0])
    barn.add(M.part("Walls", "cube", "BarnRed", [0, 4, 0], [12, 8, 10]))
    barn.add(M.part("RoofL", "cube", "Roof", [-3, 9.2, 0], [7.2, 0.3, 10.6], [0, 0, 28]))
    barn.add(M.part("RoofR", "cube", "Roof", [3, 9.2, 0], [7.2, 0.3, 10.6], [0, 0, -28]))
    barn.add(M.part("Gable", "cube", "BarnRed", [0, 8.8, 0], [6.6, 2.6, 9.9]))
    barn.add(M.part("Door", "cube", "WallWhite", [0, 3, -5.05], [5, 6, 0.1]))
    g.add(barn)
    silo = Obj("Silo", pos=[-3, 0, 40])
    silo.add(M.part("Tube", "cylinder", "Metal", [0, 7, 0], [5, 14, 5]))
    silo.add(M.part("Cap", "sphere", "Steel", [0, 14, 0], [5, 2.6, 5]))
    g.add(silo)
    for k, (x, z) in enumerate([(12, 18), (16, 10), (-18, 8), (20, 26), (-22, 24), (8, 30), (-4, 34), (26, 6)]):
        g.add(Obj("Tree%d" % k, template="Pine" if k % 2 else "Round", pos=[x, 0, z]))
    g.add(M.part("Hill", "sphere", "Hill", [-30, -20, 90], [160, 60, 80]))
    g.add(M.part("Hill2", "sphere", "Hill", [60, -25, 110], [140, 70, 90]))
    for k in range(6):
        f = Obj("Fence%d" % k, pos=[-14 + k * 6, 0, 9])
        f.add(M.part("Rail", "cube", "Wood", [0, 0.8, 0], [6, 0.12, 0.08]))
        f.add(M.part("Post", "cube", "WoodDark", [-3, 0.6, 0], [0.16, 1.2, 0.16]))
        g.add(f)
    return g


# The level list lies left of the banners of the menu's right side: page
# arrows either side of a grid of three columns, symmetric about it.
GRID_LEFT, CELL_W, CELL_H, CELL_GAP = 142, 160, 130, 20
ROW_Y = (-120, 40)
ARROW_D = 96


def grid_centre_x():
    return GRID_LEFT + (3 * CELL_W + 2 * CELL_GAP) / 2


def level_button(k, menu, hint, col, row):
    """Level k (shown as k + 1) on its page. Its lock marker is its first
    child, drawn over the number, and shown except on the first level, which
    is always open. A tap on the lock says why the level is locked."""
    b = Obj("Level%d" % (k + 1), comps=[C.rect("left", GRID_LEFT + col * (CELL_W + CELL_GAP), ROW_Y[row], CELL_W,
                                                CELL_H),
                                         C.image(ui.GREEN, None, 22, shadow=True),
                                         C.text(str(k + 1), 60, ui.CREAM),
                                         C.button(bind(menu, "PlayAudio"), bind(menu, "setlevel", k))])
    lock = Obj("Lock", active=k != 0, comps=[C.rect("stretch", 0, 0, 0, 0), C.image([0.12, 0.1, 0.07, 0.8], None, 22),
                                            C.button(bind(menu, "PlayAudio"), bind(hint, "Show", k))])
    lock.add(ui.label("Text", "LOCKED", "bottom", 0, -10, 150, 32, size=22, color=ui.YELLOW))
    b.add(lock)
    # The level's record under the number, filled in by the menu once the level is open.
    b.add(ui.label("Stars", "", "bottom", 0, -8, 150, 34, size=28, color=ui.YELLOW, shadow=True))
    return b


def ticking(slider):
    """A settings slider that ticks as the player drags it."""
    slider.comp({"type": "AudioSource", "clip": "tick", "volume": 0.5, "bus": "ui"})
    slider.comp({"type": "SliderTick", "Slider": slider, "Source": slider})
    return slider


def settings_panel(menu, main):
    """Reached from the main menu's settings button: the volume, the music
    level and the graphics level. Left of the banners like the main menu."""
    panel = ui.group("SettingsPanel", active=False)
    # One row each, top to bottom: the volume, the music, the graphics level,
    # then BACK, so nothing overlaps; the sliders are tall enough for a finger
    # on a small phone.
    board = ui.panel("Board", "left", 40, 0, 620, 620, ui.WOOD, 26)
    board.add(ui.panel("Inner", "center", 0, 0, 592, 592, ui.CREAM, 20))
    board.add(ui.title("Title", "SETTINGS", "top", 0, 20, 560, 80, size=54))
    board.add(ui.label("VolumeLabel", "VOLUME", "top-left", 50, 104, 200, 40, size=32, color=ui.INK, align=3))
    vol = ui.slider("VolumeSlider", "top-left", 50, 144, 520, 84, 0, 1, 1, on_change=[bind(menu, "Sound", 1.0)],
                    fill=[0.95, 0.71, 0.2, 1])
    vol.comp({"type": "SoundSlider", "Slider": vol})
    board.add(ticking(vol))
    board.add(ui.label("MusicLabel", "MUSIC", "top-left", 50, 232, 200, 40, size=32, color=ui.INK, align=3))
    music = ui.slider("MusicSlider", "top-left", 50, 276, 520, 84, 0, 1, 0.6, fill=[0.45, 0.75, 0.4, 1])
    music.comps[1]["on_value_changed"] = [bind(music, "Music", 0.6, type_name="MusicSlider")]
    music.comp({"type": "MusicSlider", "Slider": music})
    board.add(ticking(music))
    board.add(*graphics_control(bind(menu, "PlayAudio"), 392))
    opener = Obj("OpenSettings", comps=[{"type": "HandOnOf", "ButtonHand": main, "Button1Hand": panel}])
    closer = Obj("CloseSettings", comps=[{"type": "HandOnOf", "ButtonHand": panel, "Button1Hand": main}])
    back = ui.btn("BackButton", "\u25c0 BACK", [bind(menu, "PlayAudio"), bind(closer, "ButtonDown")], "bottom", 0,
                  -28, 260, 92, ui.BLUE, 36)
    back.comp(C.key("Escape"))
    board.add(back)
    panel.add(board)
    return panel, opener, closer


def locked_hint():
    """The line that says why a level is locked, under the grid for a moment."""
    g = ui.panel("LockedLevelHint", "left", 30, 204, 744, 56, ui.SHADE, 16, active=False)
    g.add(ui.label("Text", "", "stretch", 0, 0, -20, 0, size=26, color=ui.YELLOW))
    return g


def build_menu():
    s = Scene("main")
    s.templates.update({"Pine": M.tree_template(0), "Round": M.round_tree_template()})
    # The menu's source plays the controls' clicks.
    menu = Obj("Menu", comps=[{"type": "AudioSource", "bus": "ui"}])
    music = Obj("Music", comps=[{"type": "AudioSource", "clip": "music_menu", "loop": True, "play_on_wake": True,
                                 "volume": 0.7, "bus": "music"}, {"type": "MusicLevel"}])
    cam = Obj("MenuCamera", pos=[0, 2.9, -10.5], rot=[9, 0, 0], comps=[C.camera(0, 50, 600, SKY_BLUE)])
    sun = Obj("Sun", rot=[40, 25, 0], comps=[C.light([1, 0.95, 0.85, 1], 1.1)])
    table = Obj("Turntable", comps=[{"type": "RotateCar"}])
    table.add(M.part("Platform", "cylinder", "Turntable", [0, 0.12, 0], [7, 0.2, 7]))
    table.add(M.part("Edge", "cylinder", "Beacon", [0, 0.06, 0], [7.4, 0.12, 7.4]))
    tractors = [showcase_tractor(k, False) for k in range(len(content.tractors()))]
    table.add(*tractors)

    click = bind(menu, "PlayAudio")
    canvas = ui.make_canvas("Canvas")

    # Main panel.
    main = ui.group("MainPanel")
    title = ui.title("Title", TITLE, "top-left", 48, 40, 900, 110, size=70)
    title.comps[1]["align"] = 3
    main.add(title)
    main.add(ui.label("Subtitle", "Drive, tow and haul across the farm", "top-left", 52, 140, 760, 50, size=30,
                      color=ui.CREAM, align=3, shadow=True))
    main.add(ui.btn("PlayButton", "PLAY", [click, bind(menu, "ActiveLevelFromMain")], "left", 60, -20, 360, 104,
                    ui.GREEN, 48))
    main.add(ui.btn("MissionButton", "CAREER", [click, bind(menu, "ActiveMissionFromMain")], "left", 60, 100, 360,
                    92, ui.ORANGE, 38))
    # The small buttons end left of the bottom-right banner at every window shape.
    row = ui.group("Small", "bottom-left", 60, -58, 640, 100)
    step, d = 108, 92
    # Each sound button carries its own caption, so the row says whether sound is on.
    sound_on = ui.icon_btn("SoundOn", "\u266a", [click, bind(menu, "SetSound")], "left", 0, 0, d, ui.YELLOW, 44)
    # Muting, the click starts first and keeps its volume; unmuting, it follows.
    sound_off = ui.icon_btn("SoundOff", "\u266a", [bind(menu, "SetSound"), click], "left", 0, 0, d, "#9c9c9c", 44,
                            active=False)
    for b, caption in ((sound_on, "SOUND ON"), (sound_off, "SOUND OFF")):
        b.add(ui.label("Caption", caption, "bottom", 0, 44, step + 16, 30, size=18, color=ui.CREAM, shadow=True))
    row.add(sound_on, sound_off)
    row.add(ui.icon_btn("RateButton", "\u2605", [click, bind(menu, "OpenUrl", LINK)], "left", step, 0, d, ui.YELLOW,
                        44))
    row.add(ui.icon_btn("GiftButton", "\u25b6", [click, bind(ADS, "ShowRewardedVideo", type_name="AdsScript")],
                        "left", 2 * step, 0, d, ui.GREEN, 38, text_color=ui.CREAM))
    row.add(ui.icon_btn("MoreButton", "+", [click, bind(menu, "AdShow")], "left", 3 * step, 0, d, ui.BLUE, 52,
                        text_color=ui.CREAM))
    settings_btn = ui.icon_btn("SettingsButton", "\u2699", [], "left", 4 * step, 0, d, ui.WOOD, 52,
                               text_color=ui.CREAM)
    row.add(settings_btn)
    confirm, confirm_closer = ui.confirm_dialog("Quit the game?", bind(menu, "Quit"))
    menu.add(confirm_closer)
    row.add(ui.icon_btn("QuitButton", "\u2715", [click, bind(confirm_closer, "Open")], "left", 5 * step, 0, d, ui.RED,
                        44, text_color=ui.CREAM))
    for i, caption in enumerate(("RATE", "GIFT", "MORE", "SETTINGS", "QUIT")):
        row.add(ui.label("Caption%d" % (i + 1), caption, "bottom-left", (i + 1) * step - 8, 40, step, 30, size=18,
                         color=ui.CREAM, shadow=True))
    main.add(row)
    settings, open_settings, close_settings = settings_panel(menu, main)
    settings_btn.comps[2]["on_click"] = [click, bind(open_settings, "ButtonDown")]
    menu.add(open_settings, close_settings)

    # Mission panel.
    mission = ui.group("MissionPanel", active=False)
    board = ui.panel("Board", "left", 40, 0, 640, 520, ui.WOOD, 26)
    board.add(ui.panel("Inner", "center", 0, 0, 612, 492, ui.CREAM, 20))
    board.add(ui.title("Title", "CAREER", "top", 0, 26, 560, 80, size=54))
    board.add(ui.label("Text", "Fourteen days of farm work.\nFollow the checkpoints, pull cars,\npark in the yard "
                               "and haul cargo.\nFinish a day to open the next.", "center", 0, -10, 580, 240,
                       size=30, color=ui.INK))
    board.add(ui.btn("PlayButton", "PLAY", [click, bind(menu, "ActiveLevelFromMain")], "bottom", 130, -30, 240, 92,
                     ui.GREEN, 38))
    board.add(ui.btn("BackButton", "BACK", [click, bind(menu, "BackMainFromMission")], "bottom", -130, -30, 240, 92,
                     ui.BLUE, 38))
    mission.add(board)

    # Level list on three pages.
    levelsel = ui.group("LevelPanel", active=False)
    levelsel.add(ui.panel("Shade", "stretch", 0, 0, 0, 0, [0.05, 0.04, 0.02, 0.45]))
    title = ui.title("Title", "SELECT LEVEL", "top-left", 40, 30, 720, 90, size=60)
    title.comps[1]["align"] = 3
    levelsel.add(title)
    pages = [ui.group(n) for n in ("PageOne", "PageTwo", "PageThree")]
    pages[1].active = pages[2].active = False
    hint = locked_hint()
    hint.comp({"type": "LockedLevelHint", "Hint": hint, "HintText": hint.child("Text")})
    buttons = []
    on_page = [0] * len(pages)
    for k, row in enumerate(content.levels()):
        page, idx = row["page"], on_page[row["page"]]
        on_page[page] += 1
        b = level_button(k, menu, hint, idx % 3, idx // 3)
        pages[page].add(b)
        buttons.append(b)
    levelsel.add(*pages)
    # The arrows flank the grid at the same distance on both sides.
    arrow_y = (ROW_Y[0] + ROW_Y[1]) / 2
    back_x = GRID_LEFT - CELL_GAP - ARROW_D + 4
    next_x = 2 * grid_centre_x() - back_x - ARROW_D

    # Paging takes the locked-level hint away with the page it was about.
    def arrow(name, glyph, op, x, active):
        return ui.icon_btn(name, glyph, [click, bind(menu, op), bind(hint, "Hide")], "left", x, arrow_y, ARROW_D,
                           ui.YELLOW, 46, active=active)

    lnext1 = arrow("Lnext1", "\u25b6", "Back2", next_x, True)
    lback1 = arrow("Lback1", "\u25c0", "Back1", back_x, False)
    lnext2 = arrow("Lnext2", "\u25b6", "next2", next_x, False)
    lback2 = arrow("Lback2", "\u25c0", "Back2", back_x, False)
    levelsel.add(lnext1, lback1, lnext2, lback2, hint)
    star_total = ui.label("StarTotal", "\u2605 0 / 84", "top-left", 500, 44, 300, 64, size=44, color=ui.YELLOW,
                          align=3, shadow=True)
    page_label = ui.label("PageLabel", "1 / 3", "left", grid_centre_x() - 80, ROW_Y[1] + 110, 160, 40, size=30,
                          shadow=True)
    levelsel.add(star_total, page_label)
    menu.comp({"type": "LevelRecordView", "b": buttons, "pages": pages, "StarTotal": star_total,
               "PageLabel": page_label})
    levelsel.add(ui.btn("BackButton", "\u25c0 MENU", [click, bind(menu, "BackMainFromLevel")], "bottom-left", 40,
                        -36, 240, 92, ui.BLUE, 34))
    levelsel.add(ui.btn("CareerButton", "CAREER", [click, bind(menu, "BackToMissionFromLevel")], "bottom-left", 300,
                        -36, 240, 92, ui.ORANGE, 34))

    # Vehicle panel.
    veh = ui.group("VehiclePanel", active=False)
    veh.add(ui.title("Title", "CHOOSE YOUR TRACTOR", "top-left", 40, 30, 760, 90, size=54))
    # The arrows flank the turntable as the menu camera shows it.
    back = ui.icon_btn("Back", "\u25c0", [click, bind(menu, "BackCar")], "center", TABLE_X - PICKER_ARM, 60, 110,
                       ui.YELLOW, 50, active=False)
    nxt = ui.icon_btn("Next", "\u25b6", [click, bind(menu, "NextCar")], "center", TABLE_X + PICKER_ARM, 60, 110,
                      ui.YELLOW, 50)
    veh.add(back, nxt)
    paint = ui.panel("Paint", "top-left", 40, 130, 300, 210, ui.SHADE, 20)
    paint.add(ui.label("Label", "PAINT", "top", 0, 14, 280, 50, size=32))
    for i, (name, color) in enumerate((("Red", "#d23a2a"), ("Blue", "#2f6fd0"), ("Yellow", "#f0c02a"))):
        paint.add(ui.icon_btn("Paint" + name, "", [click, bind(menu, "SetTractorTexture", i)], "bottom-left",
                              14 + i * 94, -18, 84, color))
    veh.add(paint)
    veh.add(ui.btn("BackButton", "\u25c0 LEVELS", [click, bind(menu, "BackVechile")], "bottom-left", 40, -36, 260,
                   92, ui.BLUE, 34))
    start = ui.btn("StartButton", "START \u25b6", [click, bind(menu, "PlayGame")], "bottom", 80, -36, 320, 104,
                   ui.GREEN, 44)
    veh.add(start)
    # A shown lock lies over the start control and takes its taps.
    locks = []
    names = ["LockedButton", "LockedButton2"] + ["LockedButton%d" % (k + 1) for k in range(2, len(tractors) - 1)]
    for name, row in zip(names, content.tractors()[1:]):
        level = row["unlock"]
        lk = Obj(name, active=False, comps=[C.rect("bottom", 80, -36, 420, 104), C.image([0.25, 0.1, 0.08, 0.95], None, 18),
                                            C.button(click)])
        lk.add(ui.label("Text", "LOCKED: FINISH LEVEL %d" % level, "stretch", 0, 0, 0, 0, size=30, color=ui.CREAM))
        veh.add(lk)
        locks.append(lk)

    loding = ui.panel("LoadingOverlay", "stretch", 0, 0, 0, 0, [0.07, 0.12, 0.05, 0.92], active=False)
    loding.add(ui.title("Title", "LOADING...", "center", 0, -40, 700, 100, size=64))
    loding.add(ui.label("Tip", "Tip: slow down before the turns when you pull a car.", "center", 0, 60, 900, 60,
                        size=30, color=ui.CREAM))

    canvas.add(main, settings, mission, levelsel, veh, loding, confirm)

    menu.comp({
        "type": "levelSelection",
        "main": main, "mission": mission, "levelsel": levelsel, "SoundOn": sound_on, "SoundOff": sound_off,
        "loding": loding, "Tractor1": tractors[0], "Tractor2": tractors[1], "Tractor3": tractors[2],
        "Next": nxt, "Back": back, "VechilePannel": veh, "LockedButton": locks[0], "LockedButton2": locks[1],
        "Lnext1": lnext1, "Lnext2": lnext2, "Lback1": lback1, "Lback2": lback2,
        "one": pages[0], "two": pages[1], "three": pages[2], "b": buttons,
        **({"MoreTractors": tractors[3:], "MoreLocks": locks[2:]} if len(tractors) > 3 else {}),
        "aud": menu, "clip": "click", "Tractor1_M": "Tractor1_M", "Tractor1_T": M.TRACTOR1_PAINTS,
    })
    # The last chosen tractor on the turntable while the picker is closed.
    showcase = Obj("Showcase")
    copies = [showcase_tractor(k, False) for k in range(len(tractors))]
    showcase.add(*copies)
    showcase.comp({"type": "TurntableShowcase", "cars": copies, "picker_cars": tractors, "picker": veh})
    table.add(showcase)
    s.add(menu, music, cam, sun, backdrop(), table, canvas)
    return s


def progress_bar(seconds, segments=12):
    """A bar of segments in front of the splash camera that fill one after the
    other over the loading wait: each segment's animation keeps it out of
    sight behind the bar's frame until its turn, then brings it forward."""
    bar = Obj("ProgressBar", pos=[0, -1.32, 4.0])
    width, gap = 3.0, 0.04
    seg_w = width / segments - gap
    bar.add(M.part("Frame", "cube", "WoodDark", [0, 0, 0.06], [width + 0.12, 0.24, 0.05]))
    for i in range(segments):
        x = -width / 2 + (i + 0.5) * width / segments
        shown, hidden = [x, 0, 0], [x, 0, 0.3]
        keys = [hidden if k <= i else shown for k in range(segments + 1)]
        bar.add(Obj("Segment%d" % i, pos=hidden, scale=[seg_w, 0.16, 0.04],
                    comps=[C.mesh("cube", "Beacon"), C.animation(keys, None, seconds * 0.95, False)]))
    return bar


def build_loading():
    s = Scene("loading")
    ads = Obj("AdsManager", comps=[{
        "type": "AdsScript",
        "isTest": True, "EnableAds": True,
        "Req_TopRightBanner": True, "Req_BottomRightLargeBanner": True, "Req_RewardedVideo": True,
        "MainAppId": "placeholder-app-id-not-real",
        "MainBannerId": "placeholder-banner-unit-not-real",
        "MainInterstitialID": "placeholder-interstitial-unit-not-real",
        "MainSecondaryId": "placeholder-secondary-game-not-real",
        "MainRewardedId": "placeholder-rewarded-unit-not-real",
    }])
    loader = Obj("Loader", comps=[{"type": "Loading"}])
    cam = Obj("SplashCamera", pos=[0, 2.6, -8.5], rot=[10, 0, 0], comps=[C.camera(0, 50, 300, SKY_BLUE)])
    sun = Obj("Sun", rot=[40, 30, 0], comps=[C.light([1, 0.95, 0.85, 1], 1.1)])
    table = Obj("Turntable", pos=[0, 0, 0], comps=[{"type": "RotateCar"}])
    table.add(M.part("Platform", "cylinder", "Turntable", [0, 0.12, 0], [7, 0.2, 7]))
    table.add(M.part("Edge", "cylinder", "Beacon", [0, 0.06, 0], [7.4, 0.12, 7.4]))
    table.add(showcase_tractor(0, True))
    ground = M.part("Ground", "plane", "Grass", [0, 0, 20], [200, 1, 200])
    hills = M.part("Hill", "sphere", "Hill", [0, -25, 90], [200, 60, 80])

    canvas = ui.make_canvas("Canvas")
    canvas.add(ui.title("Title", TITLE, "top", 0, 50, 1100, 120, size=84))
    canvas.add(ui.label("Subtitle", "Drive \u2022 Tow \u2022 Haul", "top", 0, 170, 800, 50, size=34, color=ui.CREAM))
    cam.add(progress_bar(2.0))
    # Under the bar, which the camera shows at the same height share at every window shape.
    canvas.add(ui.label("Loading", "LOADING...", "bottom", 0, -8, 400, 40, size=28, color=ui.CREAM, shadow=True))
    s.add(ads, loader, cam, sun, ground, hills, table, canvas)
    return s
