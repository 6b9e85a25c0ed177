"""Writes the ninja character: its part hierarchy (prefabs/Ninja.json), its two animation
controllers (anim/Ninja.json for the body, anim/Hurosiki.json for the glider cloth) and the
short-lived effect templates (prefabs/Effect*.json with their anim/Effect*.json).

    python3 tools/scenes/gen_ninja.py content

Deterministic: no randomness, so a run without changes leaves the files as they are.
The model faces +z with its feet at the origin; parts are unit boxes and cylinders scaled and
placed under unscaled pivots, so the animated joints never inherit a mesh's scale.
"""
import functools
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jsonfmt import dumps, write  # noqa: E402
import rig  # noqa: E402

LAYER = 8
CUTOUT = "Custom/VertexColor TransparentCutout"

INDIGO = [0.16, 0.19, 0.38, 1]
HOOD = [0.11, 0.12, 0.24, 1]
WRAP = [0.34, 0.36, 0.5, 1]
TABI = [0.09, 0.09, 0.13, 1]
SKIN = [0.96, 0.76, 0.6, 1]
RED = [0.88, 0.14, 0.1, 1]
DARK_RED = [0.6, 0.08, 0.06, 1]
EYE = [0.05, 0.04, 0.04, 1]
STEEL = [0.86, 0.9, 0.95, 1]
HILT = [0.22, 0.12, 0.1, 1]
GOLD = [0.78, 0.6, 0.22, 1]
SAYA = [0.3, 0.07, 0.06, 1]
WOOD = [0.66, 0.47, 0.26, 1]
WOOD_DARK = [0.38, 0.25, 0.13, 1]
WOOD_PALE = [0.86, 0.72, 0.5, 1]
ROPE = [0.78, 0.66, 0.44, 1]
IRON = [0.3, 0.31, 0.34, 1]
CLOTH = [0.16, 0.52, 0.34, 1]
CLOTH_EDGE = [0.85, 0.82, 0.62, 1]
CLOTH_DARK = [0.1, 0.36, 0.24, 1]


obj = functools.partial(rig.obj, layer=LAYER)
trigger_box = functools.partial(rig.trigger_box, layer=LAYER)
r3, ev = rig.r3, rig.ev


def mesh(name, position, scale, color, shader="Diffuse", kind="box", rotation=None,
         active=None):
    mat = {"shader": shader, "color": color}
    return obj(name, position, rotation, scale,
               [{"type": "MeshRenderer", "mesh": kind, "material": mat}], active=active)


# --- the model -----------------------------------------------------------------------------

def arm(side):
    s = -1 if side == "L" else 1
    hand_name = "hand" if side == "R" else "hand_L"
    hand_shader = CUTOUT if side == "R" else "Diffuse"
    hand_children = [mesh(hand_name, [0, -0.05, 0.0], [0.11, 0.12, 0.12], SKIN, hand_shader)]
    if side == "R":
        # The drawn sword points along the fist's +z, so the poses turn the wrist to aim it.
        hand_children.append(obj("katana", [0, -0.06, 0], active=False, children=[
            mesh("katana_tsuka", [0, 0, -0.02], [0.045, 0.05, 0.26], HILT),
            mesh("katana_tsuba", [0, 0, 0.12], [0.14, 0.14, 0.025], GOLD),
            mesh("katana_ha", [0, 0, 0.6], [0.022, 0.065, 0.94], STEEL, "Unlit/Texture"),
        ]))
    else:
        prongs = []
        for i, yaw in enumerate((0, 120, 240)):
            a = math.radians(yaw)
            prongs.append(mesh("tsume%d" % i, [0.05 * math.sin(a), -0.1, 0.05 * math.cos(a)],
                               [0.025, 0.12, 0.025], IRON, rotation=[35, yaw, 0]))
        hand_children.append(obj("hook", [0, -0.1, 0.05], children=[
            mesh("nawa", [0, 0.02, -0.02], [0.18, 0.04, 0.18], ROPE, kind="cylinder"),
            obj("kagi", [0, -0.06, 0], children=[
                mesh("kagi_e", [0, -0.04, 0], [0.03, 0.14, 0.03], IRON)] + prongs),
        ]))
    return obj("kata_" + side, [0.3 * s, 0.42, 0], children=[
        mesh("jowan_" + side, [0, -0.14, 0], [0.14, 0.31, 0.15], INDIGO),
        obj("hiji_" + side, [0, -0.29, 0], children=[
            mesh("tekko_" + side, [0, -0.13, 0], [0.125, 0.27, 0.135], WRAP),
            obj("te_" + side, [0, -0.29, 0], children=hand_children),
        ]),
    ])


def water_shoe(side):
    return obj("mizugumo" + side, [0, -0.47, 0.03], active=False, children=[
        mesh("oke", [0, 0, 0], [0.72, 0.06, 0.72], WOOD, kind="cylinder"),
        mesh("taga", [0, 0.04, 0], [0.76, 0.025, 0.76], WOOD_DARK, kind="cylinder"),
        mesh("naka", [0, 0.062, 0], [0.5, 0.005, 0.5], WOOD_PALE, kind="cylinder"),
    ])


def leg(side):
    s = -1 if side == "L" else 1
    return obj("mata_" + side, [0.12 * s, 0, 0], children=[
        mesh("momo_" + side, [0, -0.21, 0], [0.18, 0.45, 0.2], INDIGO),
        obj("hiza_" + side, [0, -0.44, 0], children=[
            mesh("kyahan_" + side, [0, -0.2, 0], [0.155, 0.4, 0.165], WRAP),
            mesh("ashi_" + side, [0, -0.44, 0.05], [0.14, 0.08, 0.27], TABI),
            water_shoe(side),
        ]),
    ])


def head():
    return obj("atama", [0, 0.5, 0], children=[
        mesh("face", [0, 0.17, 0], [0.31, 0.33, 0.31], HOOD, CUTOUT),
        mesh("mekakushi", [0, 0.19, 0.15], [0.25, 0.08, 0.03], SKIN),
        mesh("me_L", [-0.06, 0.195, 0.167], [0.05, 0.028, 0.01], EYE),
        mesh("me_R", [0.06, 0.195, 0.167], [0.05, 0.028, 0.01], EYE),
        mesh("hachimaki", [0, 0.285, 0], [0.325, 0.055, 0.325], RED),
        mesh("musubime", [0, 0.285, -0.17], [0.1, 0.08, 0.05], RED),
        # The tails of the headband stream behind; two links so that they can wave.
        obj("maki", [0.03, 0.285, -0.18], rotation=[-60, 0, 0], children=[
            mesh("maki_nuno", [0, 0, -0.17], [0.13, 0.03, 0.34], RED),
            obj("maki2", [0, 0, -0.33], children=[
                mesh("maki2_nuno", [0, 0, -0.17], [0.12, 0.03, 0.36], RED)]),
        ]),
    ])


def furoshiki():
    panels = [mesh("naka", [0, 0, 0], [0.8, 0.04, 1.0], CLOTH),
              mesh("fuchi_mae", [0, -0.01, 0.5], [0.82, 0.05, 0.06], CLOTH_EDGE),
              mesh("fuchi_ato", [0, -0.01, -0.5], [0.82, 0.05, 0.06], CLOTH_EDGE),
              mesh("mon", [0, 0.025, 0], [0.3, 0.01, 0.3], CLOTH_EDGE, rotation=[0, 45, 0])]
    for side, s in (("hidari", -1), ("migi", 1)):
        # Rolled down at the sides, so the canopy reads as cloth filled with air.
        panels.append(obj(side, [0.4 * s, 0, 0], rotation=[0, 0, -22 * s], children=[
            mesh(side + "_nuno", [0.25 * s, 0, 0], [0.5, 0.04, 1.0], CLOTH),
            mesh(side + "_fuchi", [0.5 * s, -0.01, 0], [0.06, 0.05, 1.02], CLOTH_EDGE),
            mesh(side + "_musubi", [0.5 * s, -0.04, 0.5], [0.1, 0.1, 0.1], CLOTH_DARK),
            mesh(side + "_musubi2", [0.5 * s, -0.04, -0.5], [0.1, 0.1, 0.1], CLOTH_DARK),
        ]))
    # The player takes the glider's controller from the first child of "Hurosiki" that has one,
    # so the controller sits one level down.
    return obj("Hurosiki", [0, 0.3, -0.2], children=[
        obj("hurosiki_model", components=[{"type": "Animator", "controller": "Hurosiki"}],
            children=[
            obj("tsutsumi", [0, 0, -0.1], children=[
                mesh("tsutsumi_nuno", [0, 0, 0], [0.4, 0.36, 0.22], CLOTH),
                mesh("tsutsumi_obi", [0, 0, 0], [0.42, 0.07, 0.24], CLOTH_EDGE),
                mesh("tsutsumi_musubi", [0, 0.2, 0.02], [0.18, 0.09, 0.1], CLOTH_DARK),
            ]),
            obj("nuno", [0, 0.72, 0.22], scale=[0.01, 0.01, 0.01], children=panels),
        ]),
    ])


def model():
    pelvis = obj("pelvis", [0, 0.92, 0], children=[
        mesh("koshi", [0, 0.02, 0], [0.44, 0.24, 0.3], INDIGO),
        mesh("obi", [0, 0.13, 0], [0.47, 0.09, 0.33], RED),
        obj("obi_tail", [0.12, 0.13, -0.17], rotation=[-70, 0, 0], children=[
            mesh("obi_tail_nuno", [0, 0, -0.15], [0.11, 0.03, 0.3], DARK_RED)]),
        mesh("pl_kosi_saya", [-0.26, 0.08, -0.2], [0.065, 0.075, 0.72], SAYA, CUTOUT,
             rotation=[-25, 0, 0]),
        obj("katana_kosi", [-0.26, 0.08, -0.2], rotation=[-25, 0, 0], children=[
            obj("pl_kosi_katana", [0, 0, 0.36], children=[
                mesh("kosi_tsuba", [0, 0, 0.01], [0.15, 0.15, 0.025], GOLD),
                mesh("pl_kosi_katana", [0, 0, 0.15], [0.05, 0.055, 0.27], HILT, CUTOUT),
            ]),
        ]),
        leg("L"),
        leg("R"),
        obj("mune", [0, 0.12, 0], children=[
            mesh("body", [0, 0.24, 0], [0.46, 0.48, 0.28], INDIGO, CUTOUT),
            mesh("eri", [0, 0.42, 0.13], [0.2, 0.1, 0.04], HOOD),
            mesh("tasuki", [0, 0.26, 0.142], [0.07, 0.5, 0.02], DARK_RED, rotation=[0, 0, 35]),
            head(),
            arm("L"),
            arm("R"),
            furoshiki(),
        ]),
    ])
    return obj("ninjya", components=[{"type": "Animator", "controller": "Ninja"}],
               children=[pelvis])


def slash_arc(name, from_deg, to_deg, tilt, height):
    """Two concentric arcs of thin boxes around the chest, white inside and pale blue outside,
    thickest in the middle of the swing."""
    parts = []
    n = 11
    for ring, (radius, color, thick) in enumerate(((1.2, [1, 1, 1, 1], 0.13),
                                                   (1.36, [0.62, 0.82, 1, 1], 0.08),
                                                   (1.48, [0.4, 0.62, 1, 1], 0.04))):
        for i in range(n):
            u = (i + 0.5) / n
            a = math.radians(from_deg + (to_deg - from_deg) * u)
            chord = 2 * radius * math.sin(math.radians(abs(to_deg - from_deg)) / (2 * n)) * 1.08
            w = thick * (0.35 + 0.65 * math.sin(math.pi * u))
            parts.append(mesh("%s_%d_%d" % (name, ring, i),
                              [radius * math.sin(a), 0, radius * math.cos(a)],
                              [chord, w, 0.03], color, "Unlit/Texture",
                              rotation=[0, math.degrees(a), 0]))
    return obj(name, [0, height, 0.15], rotation=[0, 0, tilt], active=False, children=parts)


MODEL = "Ninja/ninjya/pelvis/"


def player():
    # The follow camera belongs to the stage, so the player finds it by name when it starts.
    return {"type": "NinjaPlayer",
            "hookHand": MODEL + "mune/kata_L/hiji_L/te_L",
            "mizugumoLObj": MODEL + "mata_L/hiza_L/mizugumoL",
            "mizugumoRObj": MODEL + "mata_R/hiza_R/mizugumoR",
            "mGroundHeightObj": "Ninja/GroundHeight",
            "mCheckRightObj": "Ninja/CheckRight",
            "mCheckLeftObj": "Ninja/CheckLeft",
            "mSlashObj": "Ninja/Slash",
            "effectTemplates": ["EffectSplash"],
            # The respawn puts the ninja back on the lap's run-in, before input starts at -15.
            "RESPAWN_POSITION_Z": -24,
            "WALL_DAMAGE": 50,
            "HIGH_WALL_DAMAGE": 80,
            "HIGH_WALL_DAMAGE_POS_Y_THRESHOLD": 2.5}


def motion_controller():
    return {"type": "NinjaMotionController",
            "ninjaObj": "Ninja",
            "ef_slash_frontObj": "Ninja/ef_slash_front",
            "ef_slash_leftObj": "Ninja/ef_slash_left",
            "ef_slash_rightObj": "Ninja/ef_slash_right",
            "katanaObj": MODEL + "mune/kata_R/hiji_R/te_R/katana",
            "sayaObj": MODEL + "katana_kosi"}


def with_component(o, c):
    o["components"] = o.get("components", []) + [c]
    return o


def ninja():
    return obj("Ninja", tag="Player", components=[
        {"type": "Rigidbody", "isKinematic": True},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.9, 0], "size": [0.8, 1.8, 0.8]},
        player(),
    ], children=[
        with_component(model(), motion_controller()),
        slash_arc("ef_slash_front", -65, 65, -28, 1.15),
        slash_arc("ef_slash_left", -160, -25, 12, 1.05),
        slash_arc("ef_slash_right", 25, 160, -12, 1.05),
        with_component(trigger_box("Slash", [0, 1.0, 1.4], [3.0, 2.0, 2.6], tag="Slash",
                                   active=False), {"type": "SlashCollision"}),
        with_component(trigger_box("GroundHeight", [0, -0.7, 0], [0.3, 1.6, 0.3]),
                       {"type": "GroundHeightGetter"}),
        with_component(trigger_box("CheckRight", [0, -0.7, 0], [0.3, 1.6, 0.3], position=[4, 0, 0]),
                       {"type": "CheckPlayerSide"}),
        with_component(trigger_box("CheckLeft", [0, -0.7, 0], [0.3, 1.6, 0.3],
                                   position=[-4, 0, 0]), {"type": "CheckPlayerSide"}),
    ])


# --- the poses -----------------------------------------------------------------------------
# A pose names the joints that differ from the straight standing pose; every clip keys every
# joint, so no state leaves a limb where an earlier one put it.

JOINTS = ["pelvis", "pelvis/mune", "pelvis/mune/atama",
          "pelvis/mune/kata_L", "pelvis/mune/kata_L/hiji_L", "pelvis/mune/kata_L/hiji_L/te_L",
          "pelvis/mune/kata_R", "pelvis/mune/kata_R/hiji_R", "pelvis/mune/kata_R/hiji_R/te_R",
          "pelvis/mata_L", "pelvis/mata_L/hiza_L", "pelvis/mata_R", "pelvis/mata_R/hiza_R",
          "pelvis/mune/atama/maki", "pelvis/mune/atama/maki/maki2", "pelvis/obi_tail",
          "pelvis/mata_L/hiza_L/mizugumoL", "pelvis/mata_R/hiza_R/mizugumoR"]
SHORT = {p.split("/")[-1]: p for p in JOINTS}
PELVIS_Y = 0.92


def pose(y=PELVIS_Y, x=0.0, z=0.0, scarf=(-60, -10), **rot):
    p = {"pos": [x, y, z]}
    p["maki"] = [scarf[0], 0, 0]
    p["maki2"] = [scarf[1], 0, 0]
    p["obi_tail"] = [scarf[0] - 10, 0, 0]
    for k, v in rot.items():
        p[k] = v if isinstance(v, list) else [v, 0, 0]
    # The water shoes stay level on the water whatever the leg does.
    for side in "LR":
        bend = sum(p.get(j, [0, 0, 0])[0] for j in ("pelvis", "mata_" + side, "hiza_" + side))
        p["mizugumo" + side] = [-bend, 0, 0]
    return p


def clip(length, keys, loop=False, events=None):
    """keys: [(time, pose)]. Returns a clip object keyed on every joint."""
    tracks = {}
    for path in JOINTS:
        short = path.split("/")[-1]
        ks = [{"time": round(t, 4), "value": r3(p.get(short, [0, 0, 0]))} for t, p in keys]
        tracks[path] = {"rotation": {"keys": ks}}
    tracks["pelvis"]["position"] = {
        "keys": [{"time": round(t, 4), "value": r3(p["pos"])} for t, p in keys]}
    c = {"length": length}
    if loop:
        c["loop"] = True
    c["tracks"] = tracks
    if events:
        c["events"] = events
    return c


STREAM = (5, -8)     # scarf streaming behind while running
FLUTTER = (12, -18)  # scarf lifted and kinked


def run_cycle():
    # The ninja run: body leaning in, arms swept back, legs driving; the pelvis dips at each
    # contact and rises as the legs pass.
    def at(phase, y):
        a = math.sin(2 * math.pi * phase)
        b = math.cos(2 * math.pi * phase)
        return pose(y=y, scarf=(STREAM[0] + 8 * b, STREAM[1] - 10 * a),
                    pelvis=[16, 6 * a, 0], mune=[6, -8 * a, 0], atama=[-14, 4 * a, 0],
                    kata_L=[62 + 8 * a, 0, -14], hiji_L=[-25, 0, 0], te_L=[10, 0, 0],
                    kata_R=[62 - 8 * a, 0, 14], hiji_R=[-25, 0, 0], te_R=[10, 0, 0],
                    mata_L=[-48 * a - 8, 0, 0], hiza_L=[25 + 70 * max(0.0, b), 0, 0],
                    mata_R=[48 * a - 8, 0, 0], hiza_R=[25 + 70 * max(0.0, -b), 0, 0])
    length = 0.44
    keys = []
    for i in range(9):
        ph = i / 8.0
        keys.append((length * ph, at(ph, PELVIS_Y - 0.06 + 0.06 * abs(math.sin(2 * math.pi * ph)))))
    return clip(length, keys, loop=True)


CROUCH = dict(pelvis=[20, 0, 0], mune=[14, 0, 0], atama=[-20, 0, 0],
              kata_L=[40, 0, -20], hiji_L=[-40, 0, 0], kata_R=[40, 0, 20], hiji_R=[-40, 0, 0],
              mata_L=[-75, 0, 0], hiza_L=[105, 0, 0], mata_R=[-75, 0, 0], hiza_R=[105, 0, 0])
TUCK = dict(pelvis=[10, 0, 0], mune=[10, 0, 0], atama=[-10, 0, 0],
            kata_L=[75, 0, -35], hiji_L=[-30, 0, 0], kata_R=[75, 0, 35], hiji_R=[-30, 0, 0],
            mata_L=[-95, 0, 0], hiza_L=[120, 0, 0], mata_R=[-70, 0, 0], hiza_R=[125, 0, 0])
STRETCH = dict(pelvis=[8, 0, 0], mune=[-6, 0, 0], atama=[-6, 0, 0],
               kata_L=[-150, 0, -25], hiji_L=[-10, 0, 0], kata_R=[-150, 0, 25], hiji_R=[-10, 0, 0],
               mata_L=[-15, 0, 0], hiza_L=[20, 0, 0], mata_R=[10, 0, 0], hiza_R=[30, 0, 0])


def lean(d, amount):
    """A pose dictionary turned toward side d (-1 left, +1 right) about the forward axis."""
    return dict(pelvis=[10, 0, -amount * d], mune=[0, 0, -amount * 0.5 * d])


def jump_clips(prefix_state, side):
    d = {"L": -1, "R": 1, None: 0}[side]
    tilt = 18 * d

    def tuck(extra=0):
        p = dict(TUCK)
        p["pelvis"] = [10, 0, -tilt]
        p["mune"] = [10 + extra, 0, -tilt * 0.4]
        return p

    if side is None:
        # The take-off waits 0.165 s on the ground: a crouch, then the spring.
        take = clip(0.25, [(0, pose(**CROUCH, y=0.88)), (0.1, pose(**CROUCH, y=0.66)),
                           (0.165, pose(**STRETCH, y=0.98, scarf=FLUTTER)),
                           (0.25, pose(**tuck(), y=1.0, scarf=FLUTTER))])
    else:
        take = clip(0.14, [(0, pose(**STRETCH, y=0.95, x=-0.05 * d, scarf=FLUTTER)),
                           (0.14, pose(**tuck(), y=1.0, scarf=FLUTTER))])
    air = clip(0.6, [(0, pose(**tuck(), y=1.0, scarf=FLUTTER)),
                     (0.3, pose(**tuck(-8), y=1.02, scarf=(FLUTTER[0] + 10, FLUTTER[1] - 12))),
                     (0.6, pose(**tuck(), y=1.0, scarf=FLUTTER))], loop=True)
    land = clip(0.2, [(0, pose(**CROUCH, y=0.7, scarf=(20, -5))),
                      (0.2, pose(**CROUCH, y=0.86, scarf=(0, -10)))])
    return take, air, land


def slash(direction):
    """A right-handed cut: the sword drawn at once, the swing at 0.07 s, away by 0.2 s."""
    stance = dict(mata_L=[-35, 0, 0], hiza_L=[45, 0, 0], mata_R=[20, 0, 0], hiza_R=[35, 0, 0],
                  kata_L=[45, 0, -35], hiji_L=[-40, 0, 0])
    if direction == 0:
        wind = dict(stance, pelvis=[12, 0, 0], mune=[-12, 15, 0],
                    kata_R=[-175, 0, -10], hiji_R=[-35, 0, 0], te_R=[-10, 0, 0])
        cut = dict(stance, pelvis=[22, 0, 0], mune=[22, -10, 0],
                   kata_R=[-70, 0, -8], hiji_R=[0, 0, 0], te_R=[55, 0, 0])
        follow = dict(stance, pelvis=[24, 0, 0], mune=[26, -20, 0],
                      kata_R=[-20, 0, -25], hiji_R=[-10, 0, 0], te_R=[70, 0, 0])
    else:
        d = direction
        wind = dict(stance, pelvis=[14, -35 * d, 0], mune=[6, -30 * d, 0],
                    kata_R=[-95, -40 * d, 0], hiji_R=[-40, 0, 0], te_R=[85, 0, 0])
        cut = dict(stance, pelvis=[16, 15 * d, 0], mune=[8, 30 * d, 0],
                   kata_R=[-90, 45 * d, 0], hiji_R=[0, 0, 0], te_R=[85, 0, 0])
        follow = dict(stance, pelvis=[16, 35 * d, 0], mune=[8, 45 * d, 0],
                      kata_R=[-80, 80 * d, 0], hiji_R=[-15, 0, 0], te_R=[80, 0, 0])
    rest = dict(stance, pelvis=[14, 0, 0], kata_R=[40, 0, 18], hiji_R=[-30, 0, 0])
    keys = [(0, pose(**wind, y=0.86)), (0.07, pose(**cut, y=0.84, scarf=FLUTTER)),
            (0.16, pose(**follow, y=0.84, scarf=FLUTTER)), (0.28, pose(**rest, y=0.88))]
    return clip(0.28, keys, events=[ev(0, "KatanaOn"), ev(0.07, "SlashEffectOn", direction),
                                    ev(0.2, "SlashEffectOff", direction)])


def side_move(d, refused):
    lean_pose = dict(lean(d, 22), kata_L=[50, 0, -30 - 25 * (d < 0)], kata_R=[50, 0, 30 + 25 * (d > 0)],
                     hiji_L=[-30, 0, 0], hiji_R=[-30, 0, 0],
                     mata_L=[-20, 0, -10 * d], hiza_L=[40, 0, 0], mata_R=[-20, 0, -10 * d],
                     hiza_R=[40, 0, 0])
    run = dict(pelvis=[16, 0, 0], kata_L=[62, 0, -14], hiji_L=[-25, 0, 0],
               kata_R=[62, 0, 14], hiji_R=[-25, 0, 0], mata_L=[-8, 0, 0], hiza_L=[40, 0, 0],
               mata_R=[-8, 0, 0], hiza_R=[40, 0, 0])
    if not refused:
        return clip(0.2, [(0, pose(**lean_pose, y=0.86, scarf=FLUTTER)),
                          (0.2, pose(**run, y=0.88, scarf=STREAM))])
    # The lane beside is closed: a lean toward it, a stop, and back.
    blocked = dict(lean_pose, pelvis=[-4, 0, -18 * d], mune=[-10, 0, -8 * d])
    return clip(0.3, [(0, pose(**run, y=0.88, scarf=STREAM)),
                      (0.1, pose(**lean_pose, y=0.84, x=0.18 * d, scarf=FLUTTER)),
                      (0.16, pose(**blocked, y=0.86, x=0.22 * d, scarf=FLUTTER)),
                      (0.3, pose(**run, y=0.88, scarf=STREAM))],
                events=[ev(0.29, "EndFakeRight" if d > 0 else "EndFakeLeft")])


ARMS_UP = dict(kata_L=[-165, 0, -14], hiji_L=[-10, 0, 0], kata_R=[-165, 0, 14], hiji_R=[-10, 0, 0])


def fly_clips():
    launch = clip(0.35, [(0, pose(**CROUCH, y=0.8)),
                         (0.2, pose(**dict(ARMS_UP, pelvis=[6, 0, 0], mata_L=[-30, 0, 0],
                                           hiza_L=[60, 0, 0], mata_R=[-10, 0, 0],
                                           hiza_R=[40, 0, 0]), y=0.98, scarf=FLUTTER)),
                         (0.35, pose(**dict(ARMS_UP, pelvis=[4, 0, 0], mata_L=[-20, 0, 0],
                                            hiza_L=[35, 0, 0], mata_R=[5, 0, 0],
                                            hiza_R=[25, 0, 0]), y=0.96, scarf=FLUTTER))])
    keys = []
    for i in range(5):
        a = math.sin(2 * math.pi * i / 4)
        keys.append((0.2 * i, pose(**dict(ARMS_UP, pelvis=[4, 0, 3 * a], mune=[-4, 0, -2 * a],
                                          atama=[6, 0, 0], mata_L=[-20 + 12 * a, 0, 0],
                                          hiza_L=[35, 0, 0], mata_R=[5 - 12 * a, 0, 0],
                                          hiza_R=[25, 0, 0]),
                                   y=0.96, scarf=(FLUTTER[0] + 6 * a, FLUTTER[1] - 8 * a))))
    glide = clip(0.8, keys, loop=True)
    land = clip(0.45, [(0, pose(**dict(ARMS_UP, mata_L=[-25, 0, 0], hiza_L=[30, 0, 0],
                                       mata_R=[-25, 0, 0], hiza_R=[30, 0, 0]), y=0.96)),
                       (0.22, pose(**CROUCH, y=0.7)), (0.45, pose(**CROUCH, y=0.86))],
                events=[ev(0.2, "EndFurosiki")])
    return launch, glide, land


def hook_clips():
    throw = clip(0.3, [(0, pose(pelvis=[10, 20, 0], mune=[0, 25, 0], kata_L=[60, 0, -30],
                                hiji_L=[-70, 0, 0], kata_R=[40, 0, 20], mata_L=[-30, 0, 0],
                                hiza_L=[40, 0, 0], mata_R=[15, 0, 0], hiza_R=[30, 0, 0])),
                       (0.12, pose(pelvis=[18, -15, 0], mune=[10, -20, 0],
                                   kata_L=[-150, 0, -10], hiji_L=[-5, 0, 0], kata_R=[50, 0, 25],
                                   mata_L=[-30, 0, 0], hiza_L=[40, 0, 0], mata_R=[15, 0, 0],
                                   hiza_R=[30, 0, 0], scarf=FLUTTER)),
                       (0.3, pose(pelvis=[20, 0, 0], kata_L=[-140, 0, -5], kata_R=[-120, 0, 10],
                                  hiji_R=[-20, 0, 0], mata_L=[-40, 0, 0], hiza_L=[70, 0, 0],
                                  mata_R=[-10, 0, 0], hiza_R=[60, 0, 0], scarf=FLUTTER))])
    keys = []
    for i in range(5):
        a = math.sin(2 * math.pi * i / 4)
        keys.append((0.15 * i, pose(pelvis=[25, 0, 2 * a], kata_L=[-150, 0, 0],
                                    kata_R=[-140, 0, 5], hiji_R=[-15, 0, 0],
                                    mata_L=[-30 + 10 * a, 0, 0], hiza_L=[70, 0, 0],
                                    mata_R=[-5 - 10 * a, 0, 0], hiza_R=[60, 0, 0],
                                    scarf=(STREAM[0] + 10, STREAM[1] - 6 * a))))
    pull = clip(0.6, keys, loop=True)
    land = clip(0.3, [(0, pose(**CROUCH, y=0.7)), (0.3, pose(**CROUCH, y=0.86))],
                events=[ev(0.05, "EndHook")])
    return throw, pull, land


# Water walking as the player moves it: the surface half a unit under the street, a hop of
# 7 units/s from the bank, or a drop from the street into the water, both falling at 30 units/s².
WATER_FALL = 30.0
WATER_DEPTH = 0.5
WATER_HOP = 7.0


def surface_time(up):
    """Seconds from leaving the street at `up` units/s upwards until the ninja is down on the
    water. Over frames of t the player's step (y += t·v + t·(t·g), then v += t·g) comes to
    y = up·T - (g/2)·T² - (g/2)·T·t, a little below this curve, so at any frame length the ninja
    is on the surface by the end of the frame this time falls in. Rounded up to the millisecond,
    an event at it is never sent while the ninja is still in the air."""
    half = WATER_FALL / 2
    exact = (up + math.sqrt(up * up + 4 * half * WATER_DEPTH)) / (2 * half)
    return math.ceil(exact * 1000) / 1000


HOP_LANDS = surface_time(WATER_HOP)  # 0.530
DROP_LANDS = surface_time(0.0)       # 0.183


def water_clips():
    balance = dict(kata_L=[-10, 0, -60], hiji_L=[-20, 0, 0], kata_R=[-10, 0, 60],
                   hiji_R=[-20, 0, 0])
    # The landing crouch and StartMizugumo come as the feet meet the water, so the shoes never
    # show in the air.
    hop_end = round(HOP_LANDS + 0.07, 4)
    hop = clip(hop_end, [(0, pose(**CROUCH, y=0.75)),
                         (0.15, pose(**dict(TUCK, kata_L=[-20, 0, -70], kata_R=[-20, 0, 70]),
                                     y=1.0, scarf=FLUTTER)),
                         (HOP_LANDS, pose(**dict(CROUCH, **balance), y=0.78)),
                         (hop_end, pose(**dict(CROUCH, **balance), y=0.8))],
               events=[ev(HOP_LANDS, "StartMizugumo")])
    drop_end = round(DROP_LANDS + 0.2, 4)
    drop = clip(drop_end, [(0, pose(**dict(TUCK, **balance), y=0.95, scarf=FLUTTER)),
                           (DROP_LANDS, pose(**dict(CROUCH, **balance), y=0.72)),
                           (drop_end, pose(**dict(CROUCH, **balance), y=0.8))],
                events=[ev(DROP_LANDS, "StartMizugumo")])
    keys = []
    for i in range(5):
        a = math.sin(2 * math.pi * i / 4)
        keys.append((0.2 * i, pose(y=0.82 - 0.02 * abs(a), pelvis=[14, 8 * a, -4 * a],
                                   mune=[6, -6 * a, 5 * a], atama=[-12, 0, -3 * a],
                                   kata_L=[-10 + 15 * a, 0, -60 + 10 * a], hiji_L=[-20, 0, 0],
                                   kata_R=[-10 - 15 * a, 0, 60 + 10 * a], hiji_R=[-20, 0, 0],
                                   mata_L=[-30 * a - 20, 0, 0], hiza_L=[50 + 10 * a, 0, 0],
                                   mata_R=[30 * a - 20, 0, 0], hiza_R=[50 - 10 * a, 0, 0],
                                   scarf=(STREAM[0] - 15, STREAM[1] - 10 * a))))
    walk = clip(0.8, keys, loop=True)
    out = clip(0.5, [(0, pose(**dict(CROUCH, **balance), y=0.75)),
                     (0.15, pose(**TUCK, y=1.0, scarf=FLUTTER)),
                     (0.42, pose(**CROUCH, y=0.72)), (0.5, pose(**CROUCH, y=0.84))],
               events=[ev(0.08, "EndMizugumo"), ev(0.42, "EndMizugumoJump")])
    return hop, drop, walk, out


def hurt_clips():
    damage = clip(0.4, [(0, pose(pelvis=[-10, 0, 0], mune=[-22, 0, 0], atama=[-18, 0, 0],
                                 kata_L=[-50, 0, -40], hiji_L=[-60, 0, 0], kata_R=[-50, 0, 40],
                                 hiji_R=[-60, 0, 0], mata_L=[-20, 0, 0], hiza_L=[30, 0, 0],
                                 mata_R=[10, 0, 0], hiza_R=[20, 0, 0], scarf=FLUTTER)),
                        (0.12, pose(y=0.86, pelvis=[-16, 0, 0], mune=[-28, 0, 0],
                                    atama=[-25, 0, 0], kata_L=[-60, 0, -55], hiji_L=[-70, 0, 0],
                                    kata_R=[-60, 0, 55], hiji_R=[-70, 0, 0],
                                    mata_L=[-30, 0, 0], hiza_L=[40, 0, 0], mata_R=[15, 0, 0],
                                    hiza_R=[30, 0, 0], scarf=FLUTTER)),
                        (0.4, pose(y=0.88, pelvis=[14, 0, 0], kata_L=[55, 0, -14],
                                   hiji_L=[-25, 0, 0], kata_R=[55, 0, 14], hiji_R=[-25, 0, 0],
                                   mata_L=[-8, 0, 0], hiza_L=[40, 0, 0], mata_R=[-8, 0, 0],
                                   hiza_R=[40, 0, 0], scarf=STREAM))])
    down_back = dict(pelvis=[-88, 0, 0], mune=[-5, 0, 0], atama=[10, 0, 0],
                     kata_L=[-100, 0, -60], hiji_L=[-20, 0, 0], kata_R=[-100, 0, 60],
                     hiji_R=[-20, 0, 0], mata_L=[-30, 0, 0], hiza_L=[40, 0, 0],
                     mata_R=[-10, 0, 0], hiza_R=[15, 0, 0], scarf=(-5, 0))
    death = clip(1.0, [(0, pose(pelvis=[-15, 0, 0], mune=[-20, 0, 0], atama=[-25, 0, 0],
                                kata_L=[-60, 0, -50], kata_R=[-60, 0, 50], mata_L=[-20, 0, 0],
                                hiza_L=[30, 0, 0], scarf=FLUTTER)),
                       (0.35, pose(y=0.6, z=-0.2, pelvis=[-30, 0, 8], mune=[-20, 0, 0],
                                   atama=[-20, 0, 0], kata_L=[-80, 0, -70], kata_R=[-40, 0, 70],
                                   mata_L=[-60, 0, 0], hiza_L=[90, 0, 0], mata_R=[-30, 0, 0],
                                   hiza_R=[80, 0, 0])),
                       (0.7, pose(y=0.2, z=-0.55, **down_back)),
                       (1.0, pose(y=0.16, z=-0.6, **down_back))])
    sit = dict(pelvis=[-25, 0, 0], mune=[-10, 0, 0], atama=[20, 0, 0],
               kata_L=[30, 0, -35], hiji_L=[-10, 0, 0], kata_R=[30, 0, 35], hiji_R=[-10, 0, 0],
               mata_L=[-80, 0, -8], hiza_L=[60, 0, 0], mata_R=[-70, 0, 8], hiza_R=[40, 0, 0],
               scarf=(-40, -20))
    bump = clip(0.8, [(0, pose(y=0.95, pelvis=[-20, 0, 0], mune=[-25, 0, 0], atama=[-35, 0, 0],
                               kata_L=[-80, 0, -60], kata_R=[-80, 0, 60], mata_L=[-30, 0, 0],
                               hiza_L=[20, 0, 0], mata_R=[20, 0, 0], scarf=FLUTTER)),
                      (0.3, pose(y=0.6, z=-0.4, pelvis=[-35, 0, 0], mune=[-15, 0, 0],
                                 atama=[-10, 0, 0], kata_L=[-30, 0, -50], kata_R=[-30, 0, 50],
                                 mata_L=[-70, 0, 0], hiza_L=[50, 0, 0], mata_R=[-50, 0, 0],
                                 hiza_R=[40, 0, 0])),
                      (0.55, pose(y=0.32, z=-0.6, **sit)), (0.8, pose(y=0.3, z=-0.6, **sit))])
    keys = []
    for i in range(5):
        a = math.sin(2 * math.pi * i / 4)
        keys.append((0.125 * i, pose(pelvis=[-10, 0, 6 * a], mune=[-15, 0, 0], atama=[-30, 0, 0],
                                     kata_L=[-150 + 30 * a, 0, -40], kata_R=[-150 - 30 * a, 0, 40],
                                     hiji_L=[-30, 0, 0], hiji_R=[-30, 0, 0],
                                     mata_L=[-40 + 35 * a, 0, 0], hiza_L=[60, 0, 0],
                                     mata_R=[-40 - 35 * a, 0, 0], hiza_R=[60, 0, 0],
                                     scarf=(60, 30 * a))))
    fall = clip(0.5, keys, loop=True)
    flat = dict(pelvis=[88, 0, 0], mune=[0, 0, 0], atama=[-30, 15, 0],
                kata_L=[-170, 0, -30], kata_R=[-170, 0, 30], mata_L=[0, 0, -10], hiza_L=[10, 0, 0],
                mata_R=[0, 0, 10], hiza_R=[20, 0, 0], scarf=(-85, 0))
    crash = clip(0.4, [(0, pose(y=0.35, pelvis=[70, 0, 0], **{k: v for k, v in flat.items()
                                                              if k != "pelvis"})),
                       (0.15, pose(y=0.12, **flat)), (0.4, pose(y=0.12, **flat))])
    keys = []
    for i in range(5):
        a = math.sin(2 * math.pi * i / 4)
        keys.append((0.15 * i, pose(y=0.92 + 0.04 * a, pelvis=[-5, 0, 5 * a], mune=[-10, 0, 0],
                                    atama=[-30, 0, 0], kata_L=[-160 + 25 * a, 0, -30],
                                    hiji_L=[-20, 0, 0], kata_R=[-160 - 25 * a, 0, 30],
                                    hiji_R=[-20, 0, 0], mata_L=[-20 + 25 * a, 0, 0],
                                    hiza_L=[50, 0, 0], mata_R=[-20 - 25 * a, 0, 0],
                                    hiza_R=[50, 0, 0], scarf=(40 + 10 * a, 20))))
    drown = clip(0.6, keys, loop=True)
    return damage, death, bump, fall, crash, drown


def goal_clip():
    # A hand seal before the chest, feet apart, headband tails settling.
    seal = dict(pelvis=[0, 0, 0], mune=[0, 0, 0], atama=[5, 0, 0],
                kata_L=[-30, 0, 28], hiji_L=[-105, 0, 0], te_L=[0, 0, 0],
                kata_R=[-30, 0, -28], hiji_R=[-105, 0, 0],
                mata_L=[0, 0, -10], hiza_L=[12, 0, 0], mata_R=[0, 0, 10], hiza_R=[12, 0, 0])
    return clip(1.2, [(0, pose(y=0.88, scarf=FLUTTER, **seal)),
                      (0.6, pose(y=0.9, scarf=(-30, -20), **seal)),
                      (1.2, pose(y=0.9, scarf=(-55, -15), **seal))])


def ninja_controller():
    params = ["JumpFlag", "FlyFlag", "HookFlag", "WaterFlag", "SlashRightFlag", "SlashLeftFlag",
              "SlashFrontFlag", "WaterDeadFlag", "FallDeadFlag", "FallDeadGroundFlag",
              "WallDeadFlag", "DamageFlag", "LeftJumpFlag", "RightJumpFlag", "LeftMoveFlag",
              "RightMoveFlag", "FakeLeftFlag", "FakeRightFlag"]
    j0, j1, j2 = jump_clips("Jump", None)
    l0, l1, l2 = jump_clips("LeftJump", "L")
    r0, r1, r2 = jump_clips("RightJump", "R")
    f0, f1, f2 = fly_clips()
    h0, h1, h2 = hook_clips()
    w0, w1, walk, w2 = water_clips()
    damage, death, bump, fall, crash, drown = hurt_clips()
    states = {
        "Idle": {"clip": "run"},
        "Jump.jump_00": {"clip": j0}, "Jump.jump_01": {"clip": j1}, "Jump.jump_02": {"clip": j2},
        "LeftJump.jump_left_00": {"clip": l0}, "LeftJump.jump_left_01": {"clip": l1},
        "LeftJump.jump_left_02": {"clip": l2},
        "RightJump.jump_right_00": {"clip": r0}, "RightJump.jump_right_01": {"clip": r1},
        "RightJump.jump_right_02": {"clip": r2},
        # The lane changes come before the refused ones: a short-name play of "yokoidou_left"
        # takes the first state of that name.
        "LeftMove.yokoidou_left": {"clip": side_move(-1, False)},
        "RightMove.yokoidou_right": {"clip": side_move(1, False)},
        "FakeLeft.yokoidou_left": {"clip": side_move(-1, True)},
        "FakeRight.yokoidou_right": {"clip": side_move(1, True)},
        "Slash.slash_left": {"clip": slash(-1)},
        "Slash.slash_front": {"clip": slash(0)},
        "Slash.slash_right": {"clip": slash(1)},
        "Slash.Take 001": {"clip": slash(0)},
        "fly_00": {"clip": f0}, "fly_01": {"clip": f1}, "fly_02": {"clip": f2},
        "hook_00": {"clip": h0}, "hook_01": {"clip": h1}, "hook_02": {"clip": h2},
        "mizugumo_00": {"clip": w0}, "mizugumo_01": {"clip": w1},
        "mizugumo_walk": {"clip": walk}, "mizugumo_02": {"clip": w2},
        "damage": {"clip": damage}, "death": {"clip": death}, "bump": {"clip": bump},
        "FallDead.Take 001": {"clip": fall}, "FallDead.Take 002": {"clip": crash},
        "WaterDead.Take 001": {"clip": drown},
        "goal": {"clip": goal_clip()},
    }

    def t(a, b, exit_time=None, **cond):
        tr = {"from": a, "to": b}
        if cond:
            tr["conditions"] = cond
        if exit_time is not None:
            tr["exitTime"] = exit_time
        return tr

    transitions = [
        # A hop or a glide started without a play of its own.
        t("Idle", "Jump.jump_01", JumpFlag=True),
        t("Idle", "fly_01", FlyFlag=True),
        t("Jump.jump_00", "Jump.jump_01", 1.0),
        t("Jump.jump_01", "Jump.jump_02", JumpFlag=False),
        t("Jump.jump_02", "Idle", 1.0),
        t("LeftJump.jump_left_00", "LeftJump.jump_left_01", 1.0),
        t("LeftJump.jump_left_01", "LeftJump.jump_left_02", LeftJumpFlag=False),
        t("LeftJump.jump_left_02", "Idle", 1.0),
        t("RightJump.jump_right_00", "RightJump.jump_right_01", 1.0),
        t("RightJump.jump_right_01", "RightJump.jump_right_02", RightJumpFlag=False),
        t("RightJump.jump_right_02", "Idle", 1.0),
        t("LeftMove.yokoidou_left", "Idle", 1.0),
        t("RightMove.yokoidou_right", "Idle", 1.0),
        t("FakeLeft.yokoidou_left", "Idle", 1.0),
        t("FakeRight.yokoidou_right", "Idle", 1.0),
        t("Slash.slash_left", "Idle", 1.0),
        t("Slash.slash_front", "Idle", 1.0),
        t("Slash.slash_right", "Idle", 1.0),
        t("Slash.Take 001", "mizugumo_walk", 1.0, WaterFlag=True),
        t("Slash.Take 001", "Idle", 1.0),
        t("fly_00", "fly_01", 1.0),
        t("fly_01", "fly_02", FlyFlag=False),
        t("fly_02", "Idle", 1.0),
        t("hook_00", "hook_01", 1.0),
        t("hook_01", "hook_02", HookFlag=False),
        t("hook_02", "Idle", 1.0),
        t("mizugumo_00", "mizugumo_walk", 1.0),
        t("mizugumo_01", "mizugumo_walk", 1.0),
        t("mizugumo_walk", "mizugumo_02", WaterFlag=False),
        t("mizugumo_02", "Idle", 1.0),
        # A hit mid-action goes back to what the ninja is doing.
        t("damage", "fly_01", 1.0, FlyFlag=True),
        t("damage", "hook_01", 1.0, HookFlag=True),
        t("damage", "mizugumo_walk", 1.0, WaterFlag=True),
        t("damage", "Jump.jump_01", 1.0, JumpFlag=True),
        t("damage", "Idle", 1.0),
        t("FallDead.Take 001", "FallDead.Take 002", FallDeadGroundFlag=True),
    ]
    return {"parameters": {p: False for p in params}, "clips": {"run": run_cycle()},
            "layers": [{"default": "Idle", "states": states, "transitions": transitions}]}


def hurosiki_controller():
    tiny = [0.01, 0.01, 0.01]

    def k(t, v):
        return {"time": t, "value": r3(v)}

    def cloth(length, bundle, canopy, flap, loop=False):
        """bundle, canopy: [(t, scale)]; flap: [(t, degrees)] of the side panels' droop."""
        c = {"length": length}
        if loop:
            c["loop"] = True
        c["tracks"] = {
            "tsutsumi": {"scale": {"keys": [k(t, s) for t, s in bundle]}},
            "nuno": {"scale": {"keys": [k(t, s) for t, s in canopy]}},
            "nuno/hidari": {"rotation": {"keys": [k(t, [0, 0, a]) for t, a in flap]}},
            "nuno/migi": {"rotation": {"keys": [k(t, [0, 0, -a]) for t, a in flap]}},
        }
        return c

    folded = cloth(1.0, [(0, [1, 1, 1])], [(0, tiny)], [(0, 60)])
    opening = cloth(0.3, [(0, [1, 1, 1]), (0.08, tiny)],
                    [(0, tiny), (0.08, [0.5, 0.5, 0.5]), (0.22, [1.08, 1, 1.08]), (0.3, [1, 1, 1])],
                    [(0, 60), (0.22, 10), (0.3, 22)])
    open_ = cloth(0.6, [(0, tiny)], [(0, [1, 1, 1]), (0.3, [1.02, 1, 0.98]), (0.6, [1, 1, 1])],
                  [(0, 22), (0.15, 30), (0.3, 20), (0.45, 28), (0.6, 22)], loop=True)
    closing = cloth(0.25, [(0.15, tiny), (0.25, [1, 1, 1])],
                    [(0, [1, 1, 1]), (0.15, tiny)], [(0, 22), (0.15, 60)])
    tr = [
        {"from": "hurosiki_00", "to": "hurosiki_01", "conditions": {"FlyFlag": True}},
        {"from": "hurosiki_01", "to": "hurosiki_03", "conditions": {"FlyFlag": False}},
        {"from": "hurosiki_01", "to": "hurosiki_02", "exitTime": 1.0},
        {"from": "hurosiki_02", "to": "hurosiki_03", "conditions": {"FlyFlag": False}},
        {"from": "hurosiki_03", "to": "hurosiki_01", "conditions": {"FlyFlag": True}},
        {"from": "hurosiki_03", "to": "hurosiki_00", "exitTime": 1.0},
    ]
    return {"parameters": {"FlyFlag": False},
            "layers": [{"default": "hurosiki_00", "states": {
                "hurosiki_00": {"clip": folded}, "hurosiki_01": {"clip": opening},
                "hurosiki_02": {"clip": open_}, "hurosiki_03": {"clip": closing}},
                "transitions": tr}]}


# --- effects -------------------------------------------------------------------------------

def effect(name, length, pieces):
    """pieces: [(part name, mesh, colour, scale, [(t, position)], end scale, yaw)]. Each piece
    flies along its keys and shrinks to nothing; the template removes itself when the clip ends.
    Effects are scenery: the default layer, which no probe counts."""
    children = []
    tracks = {}
    for pname, kind, color, scale, path, end_scale, yaw in pieces:
        children.append(obj(pname, path[0][1], [0, yaw, 0], scale, layer=0, components=[
            {"type": "MeshRenderer", "mesh": kind,
             "material": {"shader": "Unlit/Texture", "color": color}}]))
        tracks[pname] = {
            "position": {"keys": [{"time": round(t, 4), "value": r3(p)} for t, p in path]},
            "scale": {"keys": [{"time": 0, "value": r3(scale)},
                               {"time": round(length * 0.6, 4), "value": r3(scale)},
                               {"time": length, "value": r3(end_scale)}]}}
    root = obj(name, components=[{"type": "Animator", "controller": name},
                                 {"type": "SimpleEffect", "targetAnimation": name}],
               children=children, layer=0)
    controller = {"layers": [{"default": "play", "states": {
        "play": {"clip": {"length": length, "tracks": tracks}}}}]}
    return root, controller


def ring(n, radius, y0, rise, spread, length, name, color, size, kind="box", gravity=0.0):
    pieces = []
    for i in range(n):
        a = 2 * math.pi * i / n
        dx, dz = math.sin(a), math.cos(a)
        path = []
        for s in range(4):
            u = s / 3
            r = radius + spread * u
            y = y0 + rise * u - gravity * u * u
            path.append((length * u, [dx * r, y, dz * r]))
        pieces.append(("%s%02d" % (name, i), kind, color, size, path, [0.001, 0.001, 0.001],
                       math.degrees(a)))
    return pieces


def effects():
    out = {}
    splash = (ring(12, 0.3, 0.0, 1.4, 1.0, 0.7, "shibuki", [0.85, 0.93, 1, 1], [0.14, 0.14, 0.14],
                   gravity=1.2) +
              ring(8, 0.5, 0.02, 0.0, 0.9, 0.7, "hamon", [0.55, 0.75, 1, 1], [0.3, 0.04, 0.12]))
    out["EffectSplash"] = effect("EffectSplash", 0.7, splash)
    out["EffectLanding"] = effect("EffectLanding", 0.35, ring(
        10, 0.25, 0.05, 0.15, 0.6, 0.35, "tsuchi", [0.82, 0.72, 0.56, 1], [0.14, 0.09, 0.14]))
    sparkle = ring(8, 0.1, 0.6, 0.9, 0.5, 0.45, "hikari", [1, 0.92, 0.45, 1], [0.1, 0.1, 0.1])
    sparkle += ring(4, 0.0, 0.7, 1.2, 0.2, 0.45, "hoshi", [1, 1, 1, 1], [0.07, 0.16, 0.07])
    out["EffectPickup"] = effect("EffectPickup", 0.45, sparkle)
    hit = ring(10, 0.1, 1.1, 0.2, 0.7, 0.3, "hibana", [1, 0.35, 0.25, 1], [0.12, 0.05, 0.05])
    hit += ring(6, 0.05, 1.2, 0.3, 0.4, 0.3, "hibana_w", [1, 1, 0.9, 1], [0.06, 0.12, 0.06])
    out["EffectDamage"] = effect("EffectDamage", 0.3, hit)
    arc = []
    for i in range(9):
        u = (i + 0.5) / 9
        a = math.radians(-70 + 140 * u)
        w = 0.03 + 0.06 * math.sin(math.pi * u)
        p0 = [0.9 * math.sin(a), 1.1, 0.9 * math.cos(a)]
        p1 = [1.2 * math.sin(a), 1.1, 1.2 * math.cos(a)]
        arc.append(("tsuki%d" % i, "box", [0.8, 0.9, 1, 1], [0.24, w, 0.02],
                    [(0, p0), (0.2, p1)], [0.24, 0.001, 0.02], math.degrees(a)))
    out["EffectSlash"] = effect("EffectSlash", 0.2, arc)
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "content"
    write(os.path.join(root, "prefabs", "Ninja.json"), ninja())
    write(os.path.join(root, "anim", "Ninja.json"), ninja_controller())
    write(os.path.join(root, "anim", "Hurosiki.json"), hurosiki_controller())
    for name, (prefab, controller) in sorted(effects().items()):
        write(os.path.join(root, "prefabs", name + ".json"), prefab)
        write(os.path.join(root, "anim", name + ".json"), controller)


if __name__ == "__main__":
    main()
