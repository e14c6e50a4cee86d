"""Engine components as scene-file entries: one small function per component,
so that a change of an engine field name touches one place."""


def mesh(shape, material=None):
    c = {"type": "MeshRenderer", "mesh": shape}
    if material:
        c["material"] = material
    return c


def box(size, center=None, trigger=False, friction=None):
    c = {"type": "BoxCollider", "size": list(size)}
    if center is not None:
        c["center"] = list(center)
    if trigger:
        c["is_trigger"] = True
    if friction is not None:
        c["friction"] = friction
    return c


def capsule(radius, height, center, friction):
    return {"type": "CapsuleCollider", "radius": radius, "height": height, "center": list(center),
            "friction": friction}


def body(mass, kinematic=False, gravity=True, upright=False, drag=None, angular_drag=None, com=None):
    c = {"type": "RigidBody", "mass": mass}
    if kinematic:
        c["is_kinematic"] = True
    if not gravity:
        c["use_gravity"] = False
    if upright:
        c["freeze_rotation"] = True
    if drag is not None:
        c["drag"] = drag
    if angular_drag is not None:
        c["angular_drag"] = angular_drag
    if com is not None:
        c["center_of_mass"] = list(com)
    return c


def wheel(radius, steer, drive, suspension=0.3):
    return {"type": "WheelCollider", "radius": radius, "steer": steer, "drive": drive,
            "suspension_distance": suspension}


def free_wheels():
    """The controller of a towed body: its wheels roll, nothing drives them."""
    return {"type": "VehicleController", "player": False, "engine_torque": 0}


def drive_camera(distance, height):
    return {"type": "DriveCamera", "distance": distance, "height": height}


def chase_camera(target=None):
    """Follows `target`, or whatever the player moves when it is None."""
    c = {"type": "ChaseCamera"}
    if target is not None:
        c["target"] = target
    return c


def tow_link(tractor, hitch, anchor, steer_front):
    """Sits on the towed body: `hitch` on the tractor, `anchor` on this body."""
    return {"type": "TowLink", "tractor": tractor, "hitch": list(hitch), "anchor": list(anchor),
            "steer_front": steer_front}


def walker(speed):
    return {"type": "Walker", "speed": speed}


def camera(depth, fov=60, far=900, background=None):
    """A camera; with a background colour it clears to that instead of the sky."""
    c = {"type": "Camera", "depth": depth, "fov": fov, "far_clip": far}
    if background is not None:
        c["clear_skybox"] = False
        c["background"] = background
    return c


def light(color, intensity):
    return {"type": "Light", "color": color, "intensity": intensity}


def terrain(size, layers, resolution=65, heightmap=""):
    return {"type": "Terrain", "size": list(size), "resolution": resolution, "heightmap": heightmap,
            "layer_textures": layers}


def terrain_collider(terrain_obj=None):
    c = {"type": "TerrainCollider"}
    if terrain_obj is not None:
        c["terrain"] = terrain_obj
    return c


def rain(area, rate):
    return {"type": "ParticleSystem", "area": list(area), "rate": rate, "follow_camera": True}


def animation(positions=None, rotations=None, duration=1.0, loop=False, enabled=True):
    c = {"type": "Animation", "duration": duration, "loop": loop}
    if positions:
        c["positions"] = [list(p) for p in positions]
    if rotations:
        c["rotations"] = [list(r) for r in rotations]
    if not enabled:
        c["enabled"] = False
    return c


def audio(clip=None, loop=False, volume=1.0):
    c = {"type": "AudioSource"}
    if clip:
        c["clip"] = clip
    if loop:
        c["loop"] = True
        c["play_on_wake"] = True
    if volume != 1.0:
        c["volume"] = volume
    return c


# ---- user interface ------------------------------------------------------------

REF_W, REF_H = 1280, 720


def canvas(order=0):
    return {"type": "Canvas", "sort_order": order, "reference_width": REF_W, "reference_height": REF_H}


def rect(anchor, x, y, w, h):
    """A box of w x h reference pixels, offset (x, y) from the anchor point of
    its parent (anchor names: top-left, top, top-right, left, center, right,
    bottom-left, bottom, bottom-right, or stretch for the parent's whole box,
    where w and h are added to the parent's size). y grows downwards."""
    return {"type": "UiRect", "anchor": anchor, "x": x, "y": y, "width": w, "height": h}


def image(color, texture=None, radius=0, shadow=False, blocks=True):
    c = {"type": "Image", "color": color, "radius": radius}
    if texture:
        c["texture"] = texture
    if shadow:
        c["shadow"] = True
    if not blocks:
        c["raycast_target"] = False
    return c


def text(s, size=32, color="#ffffff", align=4, font="DejaVuSans-Bold", shadow=False):
    c = {"type": "Text", "text": s, "size": size, "color": color, "align": align, "font": font}
    if shadow:
        c["shadow"] = True
    return c


def button(*bindings, interactable=True):
    c = {"type": "Button", "on_click": list(bindings)}
    if not interactable:
        c["interactable"] = False
    return c


def touch_button(action, label=""):
    c = {"type": "TouchButton", "action": action}
    if label:
        c["label"] = label
    return c


def steering_wheel(max_angle=135):
    return {"type": "SteeringWheel", "max_angle": max_angle}


def joystick():
    return {"type": "Joystick"}


def control_mode_view(buttons, tilt, wheel_obj, pedals=None):
    view = {"type": "ControlModeView", "buttons": buttons, "tilt": tilt, "wheel": wheel_obj}
    if pedals is not None:
        view["pedals"] = pedals
    return view


def key(name):
    return {"type": "KeyShortcut", "key": name}
