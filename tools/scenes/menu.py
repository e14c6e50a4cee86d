"""The menu scene ("main") and the loading scene ("loading")."""
import comps as C
import gameplay as G
import models as M
import ui
from scenekit import Obj, Ref, Scene, bind

TITLE = "TRACTOR FARM DRIVER"
ADS = Ref("/AdsManager")  # the ad manager's object, kept from the loading scene
LINK = "https://example.com/tractor-farm-driver"
SKY_BLUE = [0.53, 0.75, 0.95, 1]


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


def level_button(k, menu, col, row):
    """Level k (shown as k + 1) on its page. Its lock marker is its first
    child, drawn over the number, and shown except on the first level, which
    is always open."""
    b = Obj("Level%d" % (k + 1), comps=[C.rect("center", -250 + col * 250, -70 + row * 170, 190, 140),
                                         C.image(ui.GREEN, None, 22, shadow=True),
                                         C.text(str(k + 1), 64, ui.CREAM),
                                         C.button(bind(menu, "PlayAudio"), bind(menu, "setlevel", k))])
    lock = ui.panel("Lock", "stretch", 0, 0, 0, 0, [0.12, 0.1, 0.07, 0.8], 22, active=k != 0)
    lock.add(ui.label("Text", "LOCKED", "bottom", 0, -12, 180, 36, size=24, color=ui.YELLOW))
    b.add(lock)
    return b


def build_menu():
    s = Scene("main")
    s.templates.update({"Pine": M.tree_template(0), "Round": M.round_tree_template()})
    menu = Obj("Menu", comps=[C.audio()])
    cam = Obj("MenuCamera", pos=[-2.6, 2.9, -10.5], rot=[9, 2, 0], comps=[C.camera(0, 50, 600, SKY_BLUE)])
    sun = Obj("Sun", rot=[40, 25, 0], comps=[C.light([1, 0.95, 0.85, 1], 1.1)])
    table = Obj("Turntable", comps=[{"type": "RotateCar"}])
    table.add(M.part("Platform", "cylinder", "Turntable", [0, 0.12, 0], [7, 0.2, 7]))
    table.add(M.part("Edge", "cylinder", "Beacon", [0, 0.06, 0], [7.4, 0.12, 7.4]))
    tractors = [showcase_tractor(k, False) for k in range(3)]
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
    row = ui.group("Small", "bottom-left", 60, -58, 620, 100)
    sound_on = ui.icon_btn("SoundOn", "\u266a", [click, bind(menu, "SetSound")], "left", 0, 0, 96, ui.YELLOW, 46)
    sound_off = ui.icon_btn("SoundOff", "\u2715", [bind(menu, "SetSound")], "left", 0, 0, 96, "#9c9c9c", 46,
                            active=False)
    row.add(sound_on, sound_off)
    row.add(ui.icon_btn("RateButton", "\u2605", [click, bind(menu, "OpenUrl", LINK)], "left", 120, 0, 96, ui.YELLOW, 46))
    row.add(ui.icon_btn("GiftButton", "\u25b6", [click, bind(ADS, "ShowRewardedVideo", type_name="AdsScript")],
                        "left", 240, 0, 96, ui.GREEN, 40, text_color=ui.CREAM))
    row.add(ui.icon_btn("MoreButton", "+", [click, bind(menu, "AdShow")], "left", 360, 0, 96, ui.BLUE, 54,
                        text_color=ui.CREAM))
    row.add(ui.icon_btn("QuitButton", "\u2715", [bind(menu, "Quit")], "left", 480, 0, 96, ui.RED, 46,
                        text_color=ui.CREAM))
    for i, caption in enumerate(("SOUND", "RATE", "GIFT", "MORE", "QUIT")):
        row.add(ui.label("Caption%d" % i, caption, "bottom-left", i * 120 - 12, 40, 120, 30, size=20,
                         color=ui.CREAM, shadow=True))
    main.add(row)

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
    levelsel.add(ui.title("Title", "SELECT LEVEL", "top", -120, 30, 700, 90, size=60))
    pages = [ui.group(n) for n in ("PageOne", "PageTwo", "PageThree")]
    pages[1].active = pages[2].active = False
    buttons = []
    for k in range(14):
        page, idx = (0, k) if k < 6 else (1, k - 6) if k < 12 else (2, k - 12)
        b = level_button(k, menu, idx % 3, idx // 3)
        pages[page].add(b)
        buttons.append(b)
    levelsel.add(*pages)
    lnext1 = ui.icon_btn("Lnext1", "\u25b6", [click, bind(menu, "Back2")], "right", -160, 0, 110, ui.YELLOW, 50)
    lback1 = ui.icon_btn("Lback1", "\u25c0", [click, bind(menu, "Back1")], "left", 90, 0, 110, ui.YELLOW, 50,
                         active=False)
    lnext2 = ui.icon_btn("Lnext2", "\u25b6", [click, bind(menu, "next2")], "right", -160, 0, 110, ui.YELLOW, 50,
                         active=False)
    lback2 = ui.icon_btn("Lback2", "\u25c0", [click, bind(menu, "Back2")], "left", 90, 0, 110, ui.YELLOW, 50,
                         active=False)
    levelsel.add(lnext1, lback1, lnext2, lback2)
    levelsel.add(ui.btn("BackButton", "\u25c0 MENU", [click, bind(menu, "BackMainFromLevel")], "bottom-left", 40,
                        -36, 240, 92, ui.BLUE, 34))
    levelsel.add(ui.btn("CareerButton", "CAREER", [click, bind(menu, "BackToMissionFromLevel")], "bottom-left", 300,
                        -36, 240, 92, ui.ORANGE, 34))

    # Vehicle panel.
    veh = ui.group("VehiclePanel", active=False)
    veh.add(ui.title("Title", "CHOOSE YOUR TRACTOR", "top-left", 40, 30, 760, 90, size=54))
    back = ui.icon_btn("Back", "\u25c0", [click, bind(menu, "BackCar")], "center", -170, 40, 110, ui.YELLOW, 50,
                       active=False)
    nxt = ui.icon_btn("Next", "\u25b6", [click, bind(menu, "NextCar")], "right", -40, 40, 110, ui.YELLOW, 50)
    veh.add(back, nxt)
    paint = ui.panel("Paint", "left", 40, 0, 300, 210, ui.SHADE, 20)
    paint.add(ui.label("Label", "PAINT", "top", 0, 14, 280, 50, size=32))
    for i, (name, color) in enumerate((("Red", "#d23a2a"), ("Blue", "#2f6fd0"), ("Yellow", "#f0c02a"))):
        paint.add(ui.icon_btn("Paint" + name, "", [click, bind(menu, "SetTractorTexture", i)], "bottom-left",
                              16 + i * 94, -20, 80, color))
    veh.add(paint)
    veh.add(ui.btn("BackButton", "\u25c0 LEVELS", [click, bind(menu, "BackVechile")], "bottom-left", 40, -36, 260,
                   92, ui.BLUE, 34))
    start = ui.btn("StartButton", "START \u25b6", [click, bind(menu, "PlayGame")], "bottom", 80, -36, 320, 104,
                   ui.GREEN, 44)
    veh.add(start)
    # A shown lock lies over the start control and takes its taps.
    locks = []
    for name, level in (("LockedButton", 4), ("LockedButton2", 9)):
        lk = Obj(name, active=False, comps=[C.rect("bottom", 80, -36, 420, 104), C.image([0.25, 0.1, 0.08, 0.95], None, 18),
                                            C.button(click)])
        lk.add(ui.label("Text", "LOCKED: FINISH LEVEL %d" % level, "stretch", 0, 0, 0, 0, size=30, color=ui.CREAM))
        veh.add(lk)
        locks.append(lk)

    loding = ui.panel("LoadingOverlay", "stretch", 0, 0, 0, 0, [0.07, 0.12, 0.05, 0.92], active=False)
    loding.add(ui.title("Title", "LOADING...", "center", 0, -40, 700, 100, size=64))
    loding.add(ui.label("Tip", "Tip: slow down before the turns when you pull a car.", "center", 0, 60, 900, 60,
                        size=30, color=ui.CREAM))

    canvas.add(main, mission, levelsel, veh, loding)

    menu.comp({
        "type": "levelSelection",
        "main": main, "mission": mission, "levelsel": levelsel, "SoundOn": sound_on, "SoundOff": sound_off,
        "loding": loding, "Tractor1": tractors[0], "Tractor2": tractors[1], "Tractor3": tractors[2],
        "Next": nxt, "Back": back, "VechilePannel": veh, "LockedButton": locks[0], "LockedButton2": locks[1],
        "Lnext1": lnext1, "Lnext2": lnext2, "Lback1": lback1, "Lback2": lback2,
        "one": pages[0], "two": pages[1], "three": pages[2], "b": buttons,
        "aud": menu, "clip": "click", "Tractor1_M": "Tractor1_M", "Tractor1_T": M.TRACTOR1_PAINTS,
    })
    # The last chosen tractor on the turntable while the picker is closed.
    showcase = Obj("Showcase")
    copies = [showcase_tractor(k, False) for k in range(3)]
    showcase.add(*copies)
    showcase.comp({"type": "TurntableShowcase", "cars": copies, "picker_cars": tractors, "picker": veh})
    table.add(showcase)
    s.add(menu, cam, sun, backdrop(), table, canvas)
    return s


def progress_bar(seconds, segments=12):
    """A bar of segments in front of the splash camera that fill one after the
    other over the loading wait: each segment's animation keeps it out of
    sight below the view until its turn, then raises it into the bar."""
    bar = Obj("ProgressBar", pos=[0, -1.32, 4.0])
    width, gap = 3.0, 0.04
    seg_w = width / segments - gap
    bar.add(M.part("Frame", "cube", "WoodDark", [0, 0, 0.06], [width + 0.12, 0.24, 0.05]))
    for i in range(segments):
        x = -width / 2 + (i + 0.5) * width / segments
        shown, hidden = [x, 0, 0], [x, -3, 0]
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
    canvas.add(ui.label("Loading", "LOADING...", "bottom", 0, -108, 400, 44, size=30, color=ui.CREAM, shadow=True))
    s.add(ads, loader, cam, sun, ground, hills, table, canvas)
    return s
