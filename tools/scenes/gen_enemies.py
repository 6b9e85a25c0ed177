"""Writes the enemies: the enemy ninja in its three colourings, the townsmen and the ladies-in-waiting
of the samurai residence, the samurai, the rickshaw and its puller, and the thrown hazards with the
bomb's explosion (prefabs/Enemy*.json, Dart, Tokuri, Yuoke, Bomb, Burst), with their animation
controllers (anim/Enemy*.json).

    python3 tools/scenes/gen_enemies.py content

Deterministic: no randomness, so a run without changes leaves the files as they are.

Every character is one rig of rigid parts: unscaled joints (hips, chest with the head, upper arms,
forearms with the hands, thighs, shins with the feet) whose plain parts are merged into one
PropSet per joint and mesh, so a townsman draws in about a dozen calls whatever its detail. Only
what the game looks up or switches (the hand-held weapon, the bamboo tube, the tool that flies
off a slain ninja, the samurai's sword volume) is an object of its own. A model faces +z with its
feet at the origin and +x on its right; the stage flow turns the ninja and the samurai round to
face the player.
"""
import functools
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jsonfmt import dumps, write  # noqa: E402
import rig  # noqa: E402

ENEMY = 9     # the models: the "Enemy" layer, which no ray of the game asks for
IGNORE = 2    # volumes and probes: "Ignore Raycast", so no enemy's ray ever meets another enemy
SHADOW = 2

# Enemy components the game does not register yet: a template leaves them out, so that it still
# loads while the enemies' code is being written. Empty once every one is there.
PENDING = set()

# The enemies' contact volumes reach this far across the street from their lane: a side slash
# from the next lane (0.5 to 2.5 beside the player) cuts them, a front slash (1.5 to a side) only
# in their own lane, and the player's body (0.4) never touches one in the next lane.
VOLUME_HALF_WIDTH = 1.75


def comp(type_, **fields):
    if type_ in PENDING:
        return None
    c = {"type": type_}
    c.update(fields)
    return c


obj = functools.partial(rig.obj, layer=ENEMY)
r3, ev = rig.r3, rig.ev


# --- parts ---------------------------------------------------------------------------------

def P(kind, pos, scale, color, rot=(0, 0, 0)):
    """A plain part: a mesh ("box", "cylinder" of height 2, "ramp", "roof") placed in its joint."""
    return (kind, tuple(pos), tuple(scale), tuple(color), tuple(rot))


def prop_sets(parts):
    """One PropSet per mesh; the colours go into the vertices, so each is one draw."""
    by_mesh = {}
    for kind, pos, scale, color, rot in parts:
        by_mesh.setdefault(kind, []).append(
            r3(pos) + r3(scale) + r3(rot) + [round(c, 3) for c in color])
    return [{"type": "PropSet", "mesh": kind,
             "material": {"shader": "Diffuse", "color": [1, 1, 1, 1]}, "parts": rows}
            for kind, rows in by_mesh.items()]


def group(name, parts, position=None, rotation=None, scale=None, children=None, active=None,
          components=None, layer=ENEMY):
    return obj(name, position, rotation, scale, prop_sets(parts) + (components or []),
               children, active=active, layer=layer)


trigger_box = functools.partial(rig.trigger_box, layer=IGNORE)


def shadow(radius=0.9, follow=False):
    """A blob under the feet. One that follows stays on the floor below a jumping enemy (a ray
    a frame); the others never leave their floor and need none."""
    disc = {"type": "MeshRenderer", "mesh": "cylinder", "blobShadow": True,
            "material": {"shader": "Sprite", "color": [0.05, 0.04, 0.03, 0.45],
                         "renderQueue": 3000}}
    if not follow:
        return obj("Shadow", [0, 0.03, 0], scale=[radius, 0.005, radius * 0.8], layer=SHADOW,
                   components=[disc])
    return obj("Shadow", layer=SHADOW, components=[
        {"type": "RoundShadow", "raycastOffsetHeight": 0.5}], children=[
        obj("ShadowDisc", [0, 0.03, 0], scale=[radius, 0.005, radius * 0.8], layer=SHADOW,
            components=[disc])])


def probe(name, local):
    # The ninja's own probes' shape: from 1.5 below the feet to just above them, so that a
    # neighbouring floor counts when its top is level with the enemy's or up to 1.5 above.
    return trigger_box(name, [0, -0.7, 0], [0.3, 1.6, 0.3], position=local,
                       components=[comp("MoveCheckCollision")])


# --- colours -------------------------------------------------------------------------------

SKIN = (0.96, 0.76, 0.6, 1)
SKIN_TAN = (0.84, 0.6, 0.42, 1)
EYE = (0.05, 0.04, 0.04, 1)
HAIR = (0.06, 0.05, 0.06, 1)
WHITE = (0.95, 0.94, 0.9, 1)
STEEL = (0.86, 0.9, 0.95, 1)
IRON = (0.25, 0.26, 0.29, 1)
GOLD = (0.82, 0.64, 0.24, 1)
WOOD = (0.66, 0.47, 0.26, 1)
WOOD_DARK = (0.38, 0.25, 0.13, 1)
WOOD_PALE = (0.86, 0.72, 0.5, 1)
STRAW = (0.82, 0.7, 0.42, 1)
ROPE = (0.74, 0.6, 0.38, 1)
LACQUER = (0.1, 0.07, 0.07, 1)
RED = (0.82, 0.14, 0.1, 1)
BAMBOO = (0.5, 0.68, 0.3, 1)
BAMBOO_RING = (0.36, 0.5, 0.2, 1)
CERAMIC = (0.93, 0.9, 0.82, 1)
INDIGO = (0.16, 0.24, 0.5, 1)


def shade(c, f):
    return (c[0] * f, c[1] * f, c[2] * f, 1)


# --- the rig -------------------------------------------------------------------------------

PELVIS_Y = 0.92
JOINT_POS = {
    "pelvis": (0, PELVIS_Y, 0), "mune": (0, 0.12, 0),
    "kata_L": (-0.3, 0.42, 0), "hiji_L": (0, -0.29, 0),
    "kata_R": (0.3, 0.42, 0), "hiji_R": (0, -0.29, 0),
    "mata_L": (-0.12, 0, 0), "hiza_L": (0, -0.44, 0),
    "mata_R": (0.12, 0, 0), "hiza_R": (0, -0.44, 0),
}
JOINTS = ["pelvis", "pelvis/mune",
          "pelvis/mune/kata_L", "pelvis/mune/kata_L/hiji_L",
          "pelvis/mune/kata_R", "pelvis/mune/kata_R/hiji_R",
          "pelvis/mata_L", "pelvis/mata_L/hiza_L", "pelvis/mata_R", "pelvis/mata_R/hiza_R"]
HAND = (0, -0.31, 0.01)  # the palm, in the forearm joint


def rig(parts, extras=None):
    """parts, extras: by joint short name, plain parts and named objects. Returns the pelvis."""
    extras = extras or {}

    def j(name, children=()):
        return group(name, parts.get(name, []), JOINT_POS[name],
                     children=list(children) + extras.get(name, []))

    return j("pelvis", [
        j("mune", [j("kata_L", [j("hiji_L")]), j("kata_R", [j("hiji_R")])]),
        j("mata_L", [j("hiza_L")]), j("mata_R", [j("hiza_R")]),
    ])


def limbs(sleeve, forearm, hand, thigh, shin, foot, sleeve_w=0.14, thigh_w=0.18):
    """The parts of both arms and legs, mirrored."""
    p = {}
    for side in "LR":
        p["kata_" + side] = [P("box", (0, -0.14, 0), (sleeve_w, 0.31, sleeve_w + 0.01), sleeve)]
        p["hiji_" + side] = [P("box", (0, -0.13, 0), (0.12, 0.27, 0.13), forearm),
                             P("box", (0, -0.3, 0.01), (0.11, 0.11, 0.12), hand)]
        if thigh:
            p["mata_" + side] = [P("box", (0, -0.21, 0), (thigh_w, 0.45, thigh_w + 0.02), thigh)]
        else:
            p["mata_" + side] = []
        p["hiza_" + side] = ([P("box", (0, -0.2, 0), (0.15, 0.4, 0.16), shin)] if shin else []) + \
            [P("box", (0, -0.44, 0.05), (0.14, 0.08, 0.27), foot)]
    return p


def add(parts, more):
    for k, v in more.items():
        parts.setdefault(k, []).extend(v)
    return parts


# --- poses and clips -----------------------------------------------------------------------

def pose(y=PELVIS_Y, x=0.0, z=0.0, **rot):
    p = {"pos": [x, y, z]}
    for k, v in rot.items():
        p[k] = v if isinstance(v, (list, tuple)) else [v, 0, 0]
    return p


def clip(length, keys, loop=False, events=None, extra=None):
    """keys: [(time, pose)]. Every joint is keyed, so no state leaves a limb where an earlier
    one put it. extra: more tracks by path (a hand-held part, the wheels)."""
    tracks = {}
    for path in JOINTS:
        short = path.split("/")[-1]
        tracks[path] = {"rotation": {"keys": [
            {"time": round(t, 4), "value": r3(p.get(short, [0, 0, 0]))} for t, p in keys]}}
    tracks["pelvis"]["position"] = {
        "keys": [{"time": round(t, 4), "value": r3(p["pos"])} for t, p in keys]}
    if extra:
        tracks.update(extra)
    c = {"length": length}
    if loop:
        c["loop"] = True
    c["tracks"] = tracks
    if events:
        c["events"] = events
    return c


def cycle(length, n, fn):
    """A loop of n + 1 keys, fn(phase 0..1) -> pose; the last key repeats the first."""
    return [(length * i / n, fn(i / n)) for i in range(n + 1)]


def tr(a, b, exit_time=None, **cond):
    t = {"from": a, "to": b}
    if cond:
        t["conditions"] = cond
    if exit_time is not None:
        t["exitTime"] = exit_time
    return t


def controller(params, states, transitions, default="Idle"):
    return {"parameters": {p: False for p in params},
            "layers": [{"default": default, "states": states, "transitions": transitions}]}


# --- the enemy ninja -----------------------------------------------------------------------

NINJA_LOOKS = {
    # suit, hood, wraps, sash, headband
    "EnemyNinja": ((0.17, 0.17, 0.2, 1), (0.1, 0.1, 0.13, 1), (0.42, 0.42, 0.48, 1),
                   (0.58, 0.14, 0.46, 1), (0.6, 0.6, 0.66, 1)),
    "EnemyNinjaAo": ((0.12, 0.36, 0.8, 1), (0.07, 0.22, 0.55, 1), (0.62, 0.78, 0.95, 1),
                     (0.95, 0.95, 0.98, 1), (0.95, 0.95, 0.98, 1)),
    "EnemyNinjaKi": ((0.93, 0.74, 0.1, 1), (0.7, 0.5, 0.05, 1), (0.45, 0.3, 0.12, 1),
                     (0.12, 0.1, 0.08, 1), (0.12, 0.1, 0.08, 1)),
}
NINJA_MESH = "EM_ninjya"
HAND_R = "pelvis/mune/kata_R/hiji_R"


def shuriken(name, scale=1.0, active=None, layer=ENEMY):
    """A four-pointed throwing star lying in its xz plane, to spin about its y axis."""
    parts = [P("cylinder", (0, 0, 0), (0.12 * scale, 0.02 * scale, 0.12 * scale), IRON)]
    for i in range(4):
        a = math.radians(45 + 90 * i)
        parts.append(P("box", (0.13 * scale * math.sin(a), 0, 0.13 * scale * math.cos(a)),
                       (0.08 * scale, 0.02 * scale, 0.26 * scale), STEEL, (0, 45 + 90 * i, 0)))
    return group(name, parts, active=active, layer=layer)


def bomb_model(name, scale=1.0, layer=ENEMY):
    """A round black bomb: two crossed drums read as a ball from every side, a neck and a fuse
    with its spark (the part the controllers make flicker)."""
    s = scale
    parts = [P("cylinder", (0, 0, 0), (0.36 * s, 0.13 * s, 0.36 * s), LACQUER),
             P("cylinder", (0, 0, 0), (0.36 * s, 0.13 * s, 0.36 * s), LACQUER, (90, 0, 0)),
             P("cylinder", (0, 0, 0), (0.36 * s, 0.13 * s, 0.36 * s), LACQUER, (0, 0, 90)),
             P("box", (0, 0, 0), (0.3 * s, 0.3 * s, 0.3 * s), LACQUER, (45, 45, 0)),
             P("cylinder", (0, 0.19 * s, 0), (0.12 * s, 0.03 * s, 0.12 * s), IRON),
             P("box", (0, 0.26 * s, 0), (0.03 * s, 0.12 * s, 0.03 * s), ROPE, (0, 0, 15))]
    spark = obj("hibana", [0.02 * s, 0.33 * s, 0], layer=layer, components=[
        {"type": "MeshRenderer", "mesh": "box",
         "material": {"shader": "Unlit/Texture", "color": [1, 0.72, 0.2, 1]}}],
        scale=[0.09 * s, 0.09 * s, 0.09 * s], rotation=[45, 45, 0])
    return group(name, parts, children=[spark], layer=layer)


def carried_items():
    """What a slain ninja hands over, hidden until it flies up: the carried tool, or the rice
    dumplings for a ninja the player ran into. Direct children of the enemy, scale 1, so their
    shrinking in flight starts from their full size."""
    cloth = (0.16, 0.52, 0.34, 1)
    hurosiki = group("hurosiki", [
        P("box", (0, 0, 0), (0.5, 0.22, 0.4), cloth),
        P("box", (0, 0, 0), (0.52, 0.06, 0.42), WHITE),
        P("box", (0, 0.15, 0), (0.14, 0.1, 0.14), shade(cloth, 0.7), (0, 45, 0)),
        P("box", (-0.09, 0.2, 0), (0.14, 0.05, 0.09), cloth, (0, 0, 35)),
        P("box", (0.09, 0.2, 0), (0.14, 0.05, 0.09), cloth, (0, 0, -35))],
        position=[0, 1.2, 0], active=False)
    hook_parts = [P("cylinder", (0, -0.14, 0), (0.46, 0.05, 0.46), ROPE),
                  P("box", (0, 0.08, 0), (0.05, 0.3, 0.05), IRON)]
    for yaw in (0, 120, 240):
        a = math.radians(yaw)
        hook_parts += [P("box", (0.09 * math.sin(a), -0.05, 0.09 * math.cos(a)),
                         (0.04, 0.04, 0.18), IRON, (-20, yaw, 0)),
                       P("box", (0.17 * math.sin(a), 0.01, 0.17 * math.cos(a)),
                         (0.04, 0.12, 0.04), IRON, (-25, yaw, 0))]
    hook = group("hook", hook_parts, position=[0, 1.2, 0], active=False)
    mizugumo = group("mizugumo", [
        P("cylinder", (-0.17, 0, 0), (0.32, 0.04, 0.32), WOOD),
        P("cylinder", (-0.17, 0.01, 0), (0.18, 0.04, 0.18), WOOD_DARK),
        P("cylinder", (0.17, 0, 0), (0.32, 0.04, 0.32), WOOD),
        P("cylinder", (0.17, 0.01, 0), (0.18, 0.04, 0.18), WOOD_DARK),
        P("box", (0, 0.03, 0), (0.16, 0.02, 0.03), STRAW)], position=[0, 1.2, 0], active=False)
    dango = group("dango", [
        P("box", (0, 0, 0), (0.025, 0.62, 0.025), WOOD_PALE),
        P("cylinder", (0, 0.2, 0), (0.17, 0.075, 0.17), (0.98, 0.72, 0.78, 1)),
        P("cylinder", (0, 0.05, 0), (0.17, 0.075, 0.17), WHITE),
        P("cylinder", (0, -0.1, 0), (0.17, 0.075, 0.17), (0.55, 0.78, 0.4, 1))],
        position=[0, 1.2, 0], active=False)
    return [hurosiki, hook, mizugumo, dango]


def ninja_parts(variant):
    suit, hood, wraps, sash, band = NINJA_LOOKS[variant]
    parts = limbs(suit, wraps, hood, suit, wraps, shade(hood, 0.8))
    add(parts, {
        "pelvis": [P("box", (0, 0.02, 0), (0.42, 0.24, 0.28), suit),
                   P("box", (0, 0.13, 0), (0.45, 0.08, 0.31), sash),
                   P("box", (0.12, 0.07, -0.17), (0.1, 0.16, 0.03), sash)],
        "mune": [P("box", (0, 0.24, 0), (0.44, 0.46, 0.26), suit),
                 P("box", (0, 0.26, 0.132), (0.07, 0.48, 0.02), shade(suit, 0.6), (0, 0, -35)),
                 P("box", (0, 0.67, 0), (0.3, 0.33, 0.3), hood),
                 P("box", (0, 0.69, 0.14), (0.24, 0.08, 0.03), SKIN),
                 P("box", (-0.06, 0.695, 0.157), (0.05, 0.028, 0.01), EYE),
                 P("box", (0.06, 0.695, 0.157), (0.05, 0.028, 0.01), EYE),
                 P("box", (0, 0.79, 0), (0.315, 0.05, 0.315), band),
                 # The knot's two short ends stand up behind: a silhouette apart from the
                 # player's long streaming tails.
                 P("box", (-0.05, 0.86, -0.16), (0.05, 0.16, 0.03), band, (-20, 0, 20)),
                 P("box", (0.05, 0.86, -0.16), (0.05, 0.16, 0.03), band, (-20, 0, -20)),
                 # A short sword across the back, hilt over the left shoulder.
                 P("box", (0, 0.3, -0.16), (0.06, 0.62, 0.05), LACQUER, (0, 0, 40)),
                 P("box", (-0.25, 0.56, -0.16), (0.05, 0.2, 0.05), shade(wraps, 0.6), (0, 0, 40)),
                 P("box", (-0.19, 0.49, -0.16), (0.13, 0.025, 0.1), GOLD, (0, 0, 40))],
    })
    return parts


def ninja_model(variant):
    name = variant
    extras = {}
    hand = []
    if variant == "EnemyNinjaKi":
        # The held bomb is both the release point and the weapon shown in the hand; its own
        # controller swells it through the throw.
        hand.append(obj("bomb", list(HAND), children=[bomb_model("bomb_model", 0.85)],
                        components=[{"type": "Animator", "controller": "EnemyBomb"}]))
    else:
        hand.append(obj("dart", [0, -0.33, 0.06], rotation=[90, 0, 0],
                        children=[shuriken("shuriken_model", 0.8)]))
    extras["hiji_R"] = hand
    if variant == "EnemyNinjaAo":
        # The breathing tube rises 1.4 from the mouth past the water's surface while the ninja
        # hides; leaned back against the crouch, so it stands upright above the water.
        extras["mune"] = [group("takezutsu", [
            P("cylinder", (0, 0.7, 0), (0.055, 0.7, 0.055), BAMBOO),
            P("cylinder", (0, 0.35, 0), (0.065, 0.02, 0.065), BAMBOO_RING),
            P("cylinder", (0, 0.9, 0), (0.065, 0.02, 0.065), BAMBOO_RING),
            P("box", (0, 0, -0.06), (0.04, 0.04, 0.14), BAMBOO)], position=[0.09, 0.64, 0.2],
            rotation=[-24, 0, 0])]
    return obj(NINJA_MESH, components=[
        # The yellow ninja lobs its bomb; the others fling their stars side-arm.
        {"type": "Animator", "controller": "EnemyNinjaKi" if variant == "EnemyNinjaKi" else
         "EnemyNinja"},
        comp("EmNinjaMotionController", ninjaObj=name)],
        children=[rig(ninja_parts(variant), extras)])


def enemy_ninja(variant):
    name = variant
    ao, ki = variant == "EnemyNinjaAo", variant == "EnemyNinjaKi"
    mesh = name + "/" + NINJA_MESH + "/"
    fields = {
        # Turned round by the placement, the ninja's own right is the world's -x: the probes
        # sit where the world's neighbours are once it has been turned.
        "rightCheck": name + "/CheckRight", "leftCheck": name + "/CheckLeft",
        "frontCheck": name + "/CheckFront", "frontrightCheck": name + "/CheckFrontRight",
        "frontleftCheck": name + "/CheckFrontLeft", "backCheck": name + "/CheckBack",
        "effectTemplates": ["EffectSplash"],
    }
    if ki:
        fields.update(dartTransform=mesh + HAND_R + "/bomb", bombTransform=mesh + HAND_R + "/bomb",
                      mAnimatorBomb=mesh + HAND_R + "/bomb", dartObj="Bomb", isKi=True)
    else:
        fields.update(dartTransform=mesh + HAND_R + "/dart", dartObj="Dart")
    if ao:
        fields.update(bambooObj=mesh + "pelvis/mune/takezutsu", isAo=True)
    children = [ninja_model(variant)] + carried_items() + [
        probe("CheckRight", [-4, 0, 0]), probe("CheckLeft", [4, 0, 0]),
        probe("CheckFront", [0, 0, 4]), probe("CheckFrontRight", [-4, 0, 4]),
        probe("CheckFrontLeft", [4, 0, 4]), probe("CheckBack", [0, 0, -2])]
    if not ao:
        children.append(shadow(0.9, follow=True))
    # The body: where the player's sword and body meet the ninja. The tag is the one the
    # respawn restores enemy ninja by.
    return obj(name, tag="EmNinja", layer=IGNORE, components=[
        {"type": "Rigidbody", "isKinematic": True},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.9, 0],
         "size": [2 * VOLUME_HALF_WIDTH, 1.8, 1.2]},
        comp("EnemyNinja", **fields)], children=children)


# Poses of the enemy ninja.
N_READY = dict(pelvis=[18, 0, 0], mune=[8, 0, 0],
               kata_L=[-40, 0, -25], hiji_L=[-60, 0, 0], kata_R=[-20, 0, 30], hiji_R=[-70, 0, 0],
               mata_L=[-55, 0, -12], hiza_L=[80, 0, 0], mata_R=[-30, 0, 12], hiza_R=[75, 0, 0])


def ninja_clips(lob=False):
    def breathe(ph):
        a = math.sin(2 * math.pi * ph)
        return pose(y=0.74 + 0.015 * a, **dict(N_READY, mune=[8 + 3 * a, 0, 0]))
    idle = clip(1.2, cycle(1.2, 4, breathe), loop=True)

    # A side-arm throw: the star drawn back past the left hip, flung across at 0.4 s; the wind-up
    # is long enough to read from afar as the warning it is.
    wind = dict(N_READY, pelvis=[14, 35, 0], mune=[6, 25, 0], kata_R=[-50, 60, 40],
                hiji_R=[-80, 0, 0], kata_L=[-60, 0, -40])
    fling = dict(N_READY, pelvis=[20, -25, 0], mune=[12, -30, 0], kata_R=[-95, -30, 0],
                 hiji_R=[-5, 0, 0], kata_L=[20, 0, -30], hiji_L=[-40, 0, 0])
    follow = dict(N_READY, pelvis=[22, -30, 0], mune=[14, -35, 0], kata_R=[-60, -50, 10],
                  hiji_R=[-20, 0, 0])
    throw_keys = [(0, pose(y=0.74, **N_READY)), (0.3, pose(y=0.76, **wind)),
                  (0.4, pose(y=0.78, **fling)), (0.6, pose(y=0.76, **follow)),
                  (1.0, pose(y=0.74, **N_READY))]
    if lob:
        # The yellow ninja lobs its bomb overarm: the arm swung down and back, then up and over,
        # letting go high in front so that the bomb starts its arc from above the head.
        low = dict(N_READY, pelvis=[10, 20, 0], mune=[-4, 15, 0], kata_R=[55, 0, 20],
                   hiji_R=[-20, 0, 0], kata_L=[-70, 0, -30], hiji_L=[-30, 0, 0])
        over = dict(N_READY, pelvis=[20, -10, 0], mune=[14, -12, 0], kata_R=[-150, 0, 10],
                    hiji_R=[-15, 0, 0], kata_L=[20, 0, -30], hiji_L=[-40, 0, 0])
        after = dict(N_READY, pelvis=[24, -15, 0], mune=[16, -15, 0], kata_R=[-110, 0, 10],
                     hiji_R=[-30, 0, 0])
        throw_keys = [(0, pose(y=0.74, **N_READY)), (0.3, pose(y=0.72, **low)),
                      (0.4, pose(y=0.8, **over)), (0.6, pose(y=0.76, **after)),
                      (1.0, pose(y=0.74, **N_READY))]
    throw_events = [ev(0.39, "ReleaseDart"), ev(0.88, "EndThrow")]
    throw = clip(1.0, throw_keys, loop=True, events=throw_events)
    throw_once = clip(1.0, throw_keys, events=throw_events)

    tuck = dict(pelvis=[15, 0, 0], mune=[15, 0, 0], kata_L=[60, 0, -30], hiji_L=[-40, 0, 0],
                kata_R=[60, 0, 30], hiji_R=[-40, 0, 0], mata_L=[-100, 0, 0], hiza_L=[125, 0, 0],
                mata_R=[-80, 0, 0], hiza_R=[120, 0, 0])
    stretch = dict(pelvis=[5, 0, 0], kata_L=[-160, 0, -20], kata_R=[-160, 0, 20],
                   mata_L=[-10, 0, 0], hiza_L=[15, 0, 0], mata_R=[10, 0, 0], hiza_R=[25, 0, 0])
    jump = clip(0.35, [(0, pose(y=0.9, **stretch)), (0.2, pose(y=1.0, **tuck)),
                       (0.35, pose(y=1.0, **tuck))])

    def dash(d):
        # A low sidestep toward the model's own side d (+1 right): lean in, legs apart.
        lean = dict(N_READY, pelvis=[16, 0, -18 * d], mune=[8, 0, -8 * d],
                    kata_L=[-30, 0, -60], kata_R=[-30, 0, 60], hiji_L=[-30, 0, 0],
                    hiji_R=[-30, 0, 0],
                    mata_L=[-35, 0, -30], hiza_L=[50, 0, 0], mata_R=[-35, 0, 30], hiza_R=[50, 0, 0])
        cross = dict(lean, mata_L=[-50, 0, 10 * d], mata_R=[-20, 0, 10 * d])
        return clip(0.42, [(0, pose(y=0.76, **N_READY)), (0.1, pose(y=0.72, x=0.05 * d, **lean)),
                           (0.25, pose(y=0.78, x=0.08 * d, **cross)),
                           (0.42, pose(y=0.74, **lean))])

    def run_pose(ph):
        a = math.sin(2 * math.pi * ph)
        b = math.cos(2 * math.pi * ph)
        return pose(y=PELVIS_Y - 0.07 + 0.06 * abs(a), pelvis=[18, 6 * a, 0], mune=[6, -8 * a, 0],
                    kata_L=[60 + 8 * a, 0, -14], hiji_L=[-25, 0, 0],
                    kata_R=[60 - 8 * a, 0, 14], hiji_R=[-25, 0, 0],
                    mata_L=[-48 * a - 8, 0, 0], hiza_L=[25 + 70 * max(0.0, b), 0, 0],
                    mata_R=[48 * a - 8, 0, 0], hiza_R=[25 + 70 * max(0.0, -b), 0, 0])
    run = clip(0.44, cycle(0.44, 8, run_pose), loop=True)

    # The dive: a hop, then head first into the water with the arms together over the head.
    dive_pose = dict(pelvis=[70, 0, 0], mune=[10, 0, 0], kata_L=[-175, 0, 10],
                     kata_R=[-175, 0, -10], mata_L=[5, 0, 0], mata_R=[5, 0, 0],
                     hiza_L=[10, 0, 0], hiza_R=[10, 0, 0])
    dive = clip(0.45, [(0, pose(y=0.8, **dict(N_READY, kata_L=[-150, 0, -30],
                                                  kata_R=[-150, 0, 30]))),
                       (0.15, pose(y=1.0, **stretch)), (0.35, pose(y=0.9, z=0.2, **dive_pose)),
                       (0.45, pose(y=0.9, z=0.2, **dive_pose))])

    # Struck: thrown back off the feet, away from the player, and down on the back.
    down = dict(pelvis=[-88, 0, 0], mune=[-5, 0, 0], kata_L=[-100, 0, -60], hiji_L=[-20, 0, 0],
                kata_R=[-100, 0, 60], hiji_R=[-20, 0, 0], mata_L=[-30, 0, 0], hiza_L=[40, 0, 0],
                mata_R=[-10, 0, 0], hiza_R=[15, 0, 0])
    hit = dict(pelvis=[-25, 0, 0], mune=[-25, 0, 0], kata_L=[-70, 0, -70], kata_R=[-70, 0, 70],
               mata_L=[-40, 0, 0], hiza_L=[60, 0, 0], mata_R=[-10, 0, 0], hiza_R=[30, 0, 0])
    death = clip(0.7, [(0, pose(y=0.95, **hit)), (0.25, pose(y=0.75, z=-0.3, **hit)),
                       (0.55, pose(y=0.2, z=-0.7, **down)), (0.7, pose(y=0.16, z=-0.75, **down))])
    # The blue ninja: knocked up and over sideways, limp, back into the water.
    limp = dict(pelvis=[-20, 30, 85], mune=[10, 0, 10], kata_L=[-30, 0, -120], kata_R=[-30, 0, 150],
                mata_L=[-30, 0, -20], hiza_L=[50, 0, 0], mata_R=[-5, 0, 10], hiza_R=[20, 0, 0])
    death_ao = clip(0.7, [(0, pose(y=0.95, **hit)), (0.25, pose(y=1.2, **hit)),
                          (0.55, pose(y=0.3, x=0.3, **limp)), (0.7, pose(y=0.2, x=0.35, **limp))])
    return idle, throw, throw_once, jump, dash(1), dash(-1), run, dive, death, death_ao


def ninja_controller(lob=False):
    idle, throw, throw_once, jump, right, left, run, dive, death, death_ao = ninja_clips(lob)
    states = {
        "Idle": {"clip": idle},
        "Throw.throw": {"clip": throw},
        "Throw.Take 001": {"clip": throw_once},
        "Jump.jump_00": {"clip": jump},
        "RightMove.yokoidou_right": {"clip": right},
        "LeftMove.yokoidou_left": {"clip": left},
        "BackMove.run": {"clip": run},
        "Escape.Take 001": {"clip": dive},
        "Death.death": {"clip": death},
        "Death.Take 001": {"clip": death_ao},
    }
    transitions = [
        tr("Idle", "Throw.throw", ThrowFlag=True),
        # A throw under way ends its pass, so every star that leaves has its EndThrow.
        tr("Throw.throw", "Idle", 0.97, ThrowFlag=False),
        tr("Throw.Take 001", "Idle", 1.0),
        # Surfacing raises the flag without a play of its own.
        tr("Idle", "Jump.jump_00", JumpFlag=True),
        tr("Jump.jump_00", "Idle", JumpFlag=False),
        tr("RightMove.yokoidou_right", "Idle", RightMoveFlag=False),
        tr("LeftMove.yokoidou_left", "Idle", LeftMoveFlag=False),
        tr("BackMove.run", "Idle", BackMoveFlag=False),
        tr("Escape.Take 001", "Idle", EscapeFlag=False),
    ]
    return controller(["ThrowFlag", "JumpFlag", "RightMoveFlag", "LeftMoveFlag", "BackMoveFlag",
                       "EscapeFlag", "DeathFlag"], states, transitions)


def bomb_tracks(keys):
    return {"bomb_model": {"scale": {"keys": [{"time": t, "value": r3(s)} for t, s in keys[0]]}},
            "bomb_model/hibana": {"scale": {"keys": [{"time": t, "value": r3(s)}
                                                     for t, s in keys[1]]}}}


def held_bomb_controller():
    spark = [(0, [0.08] * 3), (0.1, [0.13] * 3), (0.2, [0.06] * 3), (0.3, [0.12] * 3),
             (0.4, [0.08] * 3)]
    idle = {"length": 0.4, "loop": True, "tracks": bomb_tracks(([(0, [1, 1, 1])], spark))}
    # Held back and swelling as the arm winds up, gone at the release (the thrown copy flies on).
    swell = [(0, [1, 1, 1]), (0.3, [1.15, 1.15, 1.15]), (0.39, [1, 1, 1]), (1.0, [1, 1, 1])]
    throw = {"length": 1.0, "loop": True, "tracks": bomb_tracks((swell, spark + [
        (0.5, [0.14] * 3), (0.6, [0.07] * 3), (0.7, [0.13] * 3), (0.8, [0.08] * 3),
        (0.9, [0.13] * 3), (1.0, [0.08] * 3)]))}
    return controller(["ThrowFlag"], {"Idle": {"clip": idle}, "Throw.bomb_throw": {"clip": throw}},
                      [tr("Idle", "Throw.bomb_throw", ThrowFlag=True),
                       tr("Throw.bomb_throw", "Idle", 0.97, ThrowFlag=False)])


# --- townsmen and ladies-in-waiting --------------------------------------------------------

def tokuri_model(name, scale=1.0, lying=False):
    """A sake bottle: a round belly, a narrow neck, a flared lip, a blue band."""
    s = scale
    parts = [P("cylinder", (0, 0, 0), (0.26 * s, 0.13 * s, 0.26 * s), CERAMIC),
             P("cylinder", (0, 0.11 * s, 0), (0.2 * s, 0.04 * s, 0.2 * s), CERAMIC),
             P("cylinder", (0, 0.2 * s, 0), (0.1 * s, 0.08 * s, 0.1 * s), CERAMIC),
             P("cylinder", (0, 0.29 * s, 0), (0.14 * s, 0.02 * s, 0.14 * s), CERAMIC),
             P("cylinder", (0, 0.02 * s, 0), (0.265 * s, 0.035 * s, 0.265 * s), INDIGO),
             P("cylinder", (0, -0.14 * s, 0), (0.2 * s, 0.02 * s, 0.2 * s), shade(CERAMIC, 0.8))]
    # Lying along x, so a spin about the model's y axis tumbles it end over end.
    return group(name, parts, rotation=[0, 0, 90] if lying else None)


def yuoke_model(name, scale=1.0, tilt=0):
    """A wooden bath bucket: staves, two hoops and a cross handle."""
    s = scale
    parts = [P("cylinder", (0, 0, 0), (0.5 * s, 0.14 * s, 0.5 * s), WOOD_PALE),
             P("cylinder", (0, 0.1 * s, 0), (0.52 * s, 0.025 * s, 0.52 * s), WOOD_DARK),
             P("cylinder", (0, -0.09 * s, 0), (0.52 * s, 0.025 * s, 0.52 * s), WOOD_DARK),
             P("cylinder", (0, 0.135 * s, 0), (0.42 * s, 0.01 * s, 0.42 * s), shade(WOOD, 0.7)),
             P("box", (0, 0.2 * s, 0), (0.06 * s, 0.14 * s, 0.5 * s), WOOD),
             P("box", (0, 0.27 * s, 0), (0.06 * s, 0.04 * s, 0.5 * s), WOOD)]
    return group(name, parts, rotation=[tilt, 0, 0] if tilt else None)


def kimono_body(robe, collar, sash, length=0.86, width=0.48, flare=0.0, bow=None):
    """A robe to the ankles: the skirt hangs from the hips (the legs step inside it), the top
    crosses left over right, the sash is wide."""
    skirt = [P("box", (0, -0.42, 0), (width, length, 0.34), robe),
             P("box", (0, -0.42, 0.172), (0.05, length, 0.01), collar, (0, 0, 6))]
    if flare:
        skirt.append(P("box", (0, -0.78, -0.02), (width + flare, 0.18, 0.38 + flare * 0.6),
                       shade(robe, 0.9)))
    top = [P("box", (0, 0.24, 0), (0.42, 0.46, 0.26), robe),
           P("box", (0.06, 0.32, 0.132), (0.05, 0.34, 0.01), collar, (0, 0, -30)),
           P("box", (-0.06, 0.32, 0.132), (0.05, 0.34, 0.01), collar, (0, 0, 30)),
           P("box", (0, 0.06, 0), (0.45, 0.16, 0.29), sash)]
    if bow:
        top += [P("box", (0, 0.1, -0.2), (0.46, 0.22, 0.14), bow),
                P("box", (0, 0.1, -0.28), (0.14, 0.26, 0.06), shade(bow, 0.8))]
    return {"pelvis": skirt, "mune": top}


def wide_sleeves(robe, length=0.34):
    """Kimono sleeves hanging below the arm, one block each: the townsfolk's softer outline."""
    return {"kata_" + s: [P("box", (0, -0.17, -0.04), (0.18, length, 0.24), robe)] for s in "LR"}


def man_head(skin=SKIN, hair=HAIR, band=None):
    """A topknot on a shaved crown."""
    y = 0.68
    parts = [P("box", (0, y, 0), (0.29, 0.32, 0.29), skin),
             P("box", (-0.065, y + 0.02, 0.146), (0.05, 0.03, 0.01), EYE),
             P("box", (0.065, y + 0.02, 0.146), (0.05, 0.03, 0.01), EYE),
             P("box", (-0.15, y + 0.01, -0.07), (0.02, 0.14, 0.14), hair),
             P("box", (0.15, y + 0.01, -0.07), (0.02, 0.14, 0.14), hair),
             P("box", (0, y + 0.01, -0.148), (0.3, 0.16, 0.02), hair),
             P("box", (0, y + 0.18, -0.02), (0.06, 0.05, 0.22), hair)]
    if band:
        parts += [P("box", (0, y + 0.1, 0), (0.31, 0.06, 0.31), band),
                  P("box", (0.08, y + 0.12, 0.16), (0.08, 0.08, 0.04), band, (0, 0, 30))]
    return parts


def woman_head(hair=HAIR, pin=GOLD, comb=RED, scarf=None):
    """A tall bun with a comb and hairpins; or a scarf over the hair."""
    y = 0.68
    parts = [P("box", (0, y, 0), (0.28, 0.3, 0.28), SKIN),
             P("box", (-0.06, y + 0.01, 0.141), (0.05, 0.025, 0.01), EYE),
             P("box", (0.06, y + 0.01, 0.141), (0.05, 0.025, 0.01), EYE),
             P("box", (0, y + 0.05, 0.142), (0.06, 0.02, 0.01), RED)]
    if scarf:
        parts += [P("box", (0, y + 0.1, -0.01), (0.31, 0.16, 0.31), scarf),
                  P("box", (0, y + 0.02, -0.12), (0.31, 0.26, 0.1), scarf),
                  P("box", (0, y + 0.2, 0.12), (0.1, 0.06, 0.1), scarf, (0, 0, 20))]
    else:
        parts += [P("box", (0, y + 0.08, -0.02), (0.33, 0.2, 0.3), hair),
                  P("box", (0, y - 0.05, -0.1), (0.36, 0.16, 0.14), hair),
                  P("box", (0, y + 0.28, -0.04), (0.24, 0.18, 0.22), hair),
                  P("box", (0, y + 0.38, -0.02), (0.12, 0.1, 0.16), hair),
                  P("box", (0, y + 0.24, 0.08), (0.26, 0.04, 0.03), comb),
                  P("box", (0.14, y + 0.3, -0.04), (0.2, 0.015, 0.015), pin, (0, 0, -25)),
                  P("box", (-0.14, y + 0.3, -0.04), (0.2, 0.015, 0.015), pin, (0, 0, 25))]
    return parts


def lady_head(hair=HAIR, ribbon=RED):
    """Long hair tied low and hanging down the back to the waist: the residence's maids."""
    y = 0.68
    return [P("box", (0, y, 0), (0.28, 0.3, 0.28), SKIN),
            P("box", (-0.06, y + 0.01, 0.141), (0.05, 0.025, 0.01), EYE),
            P("box", (0.06, y + 0.01, 0.141), (0.05, 0.025, 0.01), EYE),
            P("box", (0, y + 0.05, 0.142), (0.06, 0.02, 0.01), RED),
            P("box", (0, y + 0.12, -0.03), (0.34, 0.16, 0.3), hair),
            P("box", (-0.16, y - 0.06, 0.04), (0.04, 0.22, 0.16), hair),
            P("box", (0.16, y - 0.06, 0.04), (0.04, 0.22, 0.16), hair),
            P("box", (0, y - 0.02, -0.16), (0.26, 0.3, 0.06), hair),
            P("box", (0, y - 0.17, -0.19), (0.16, 0.06, 0.06), ribbon),
            P("box", (0, y - 0.48, -0.17), (0.14, 0.6, 0.04), hair)]


def parasol():
    """An oiled-paper umbrella over the left shoulder, its shaft in the left hand. Leant well
    back, so that from the player's side its canopy shows as a red disc behind her, not edge on
    as a red line."""
    canopy = (0.86, 0.22, 0.2, 1)
    return group("kasa", [
        P("box", (0, 0.5, 0), (0.03, 1.0, 0.03), WOOD_DARK),
        P("cylinder", (0, 0.9, 0), (1.05, 0.02, 1.05), canopy),
        P("roof", (0, 0.98, 0), (0.62, 0.16, 0.6), canopy),
        P("cylinder", (0, 0.915, 0), (0.5, 0.01, 0.5), WHITE),
        P("cylinder", (0, 1.08, 0), (0.06, 0.04, 0.06), WOOD_DARK)],
        position=[-0.34, -0.12, 0.14], rotation=[-40, 0, 18])


def basket():
    """A wide straw basket on the back, hung from the shoulders."""
    # Taller than her head, so it shows over her shoulders from the front.
    return [P("cylinder", (0, 0.42, -0.32), (0.5, 0.42, 0.5), STRAW),
            P("cylinder", (0, 0.84, -0.32), (0.54, 0.03, 0.54), shade(STRAW, 0.75)),
            P("cylinder", (0, 0.4, -0.32), (0.52, 0.025, 0.52), shade(STRAW, 0.75)),
            P("cylinder", (0, 0.02, -0.32), (0.52, 0.025, 0.52), shade(STRAW, 0.75)),
            P("box", (0.04, 0.9, -0.32), (0.34, 0.12, 0.3), (0.35, 0.55, 0.25, 1), (0, 0, 12)),
            P("box", (-0.1, 0.92, -0.36), (0.12, 0.14, 0.12), (0.85, 0.45, 0.2, 1)),
            P("box", (-0.13, 0.3, 0.0), (0.04, 0.4, 0.29), ROPE, (0, 0, 0)),
            P("box", (0.13, 0.3, 0.0), (0.04, 0.4, 0.29), ROPE, (0, 0, 0))]


TOWNSFOLK = {
    # name: (controller, thrown hazard)
    "EnemyCyouninM": ("EnemyCyouninM", "Tokuri"),
    "EnemyCyouninM1": ("EnemyCyouninM", "Yuoke"),
    "EnemyCyouninF": ("EnemyCyouninF", "Tokuri"),
    "EnemyCyouninF1": ("EnemyCyouninF", "Yuoke"),
    "EnemyKoshimotoA": ("EnemyCyouninF", "Tokuri"),
    "EnemyKoshimotoB": ("EnemyCyouninF", "Yuoke"),
}


def townsfolk_parts(name):
    if name == "EnemyCyouninM":
        # A merchant: brown robe to the ankles, dark short coat, a topknot; stout.
        robe, coat = (0.52, 0.34, 0.2, 1), (0.2, 0.16, 0.14, 1)
        p = limbs(coat, robe, SKIN, None, None, WOOD, sleeve_w=0.2)
        add(p, kimono_body(robe, WHITE, (0.3, 0.26, 0.2, 1), width=0.52))
        add(p, {"mune": [P("box", (0, 0.24, -0.02), (0.5, 0.5, 0.3), coat),
                         P("box", (0, 0.02, -0.02), (0.52, 0.14, 0.32), coat),
                         P("box", (0, 0.42, 0.155), (0.22, 0.08, 0.01), robe)] + man_head(),
                "pelvis": [P("box", (0, 0.02, 0.02), (0.5, 0.22, 0.36), robe)]})
        add(p, wide_sleeves(coat, 0.3))
        return p
    if name == "EnemyCyouninM1":
        # A bath-goer: short blue coat over bare legs, a towel round the head.
        coat = (0.2, 0.36, 0.62, 1)
        p = limbs(coat, SKIN_TAN, SKIN_TAN, SKIN_TAN, SKIN_TAN, WOOD, thigh_w=0.15)
        add(p, {"pelvis": [P("box", (0, -0.06, 0), (0.46, 0.34, 0.3), coat),
                           P("box", (0, -0.22, 0.0), (0.44, 0.06, 0.29), WHITE)],
                "mune": [P("box", (0, 0.24, 0), (0.44, 0.46, 0.26), coat),
                         P("box", (0, 0.3, 0.132), (0.16, 0.3, 0.01), SKIN_TAN),
                         P("box", (0.09, 0.3, 0.134), (0.05, 0.36, 0.01), WHITE, (0, 0, -25)),
                         P("box", (-0.09, 0.3, 0.134), (0.05, 0.36, 0.01), WHITE, (0, 0, 25)),
                         P("box", (0, 0.03, 0), (0.46, 0.08, 0.28), (0.7, 0.16, 0.12, 1))] +
                man_head(SKIN_TAN, band=WHITE)})
        return p
    if name == "EnemyCyouninF":
        # A town girl under a red parasol: red robe, a big bow at the back, a tall bun.
        robe, sash = (0.85, 0.3, 0.32, 1), (0.95, 0.8, 0.35, 1)
        p = limbs(robe, robe, SKIN, None, None, WOOD_DARK)
        add(p, kimono_body(robe, WHITE, sash, bow=sash))
        add(p, wide_sleeves(robe, 0.4))
        add(p, {"mune": woman_head()})
        return p
    if name == "EnemyCyouninF1":
        # A farm wife come to market: indigo robe, a scarf over her hair, a basket on her back.
        robe = (0.22, 0.3, 0.5, 1)
        p = limbs(robe, robe, SKIN, None, None, WOOD)
        add(p, kimono_body(robe, WHITE, (0.85, 0.82, 0.72, 1), length=0.8))
        add(p, wide_sleeves(robe, 0.3))
        add(p, {"mune": woman_head(scarf=(0.9, 0.88, 0.78, 1)) + basket(),
                "pelvis": [P("box", (0, -0.3, 0.16), (0.4, 0.5, 0.04), (0.86, 0.84, 0.76, 1))]})
        return p
    # The ladies-in-waiting of the samurai residence: a long over-robe that flares to the floor,
    # long hair tied low down the back.
    if name == "EnemyKoshimotoA":
        robe, over, sash = (0.9, 0.62, 0.72, 1), (0.55, 0.2, 0.45, 1), GOLD
    else:
        robe, over, sash = (0.72, 0.86, 0.9, 1), (0.2, 0.42, 0.5, 1), (0.95, 0.95, 0.9, 1)
    p = limbs(over, robe, SKIN, None, None, WHITE)
    add(p, kimono_body(robe, WHITE, sash, length=0.9, flare=0.12))
    add(p, {"pelvis": [P("box", (0, -0.44, -0.04), (0.56, 0.9, 0.36), over),
                       P("box", (0, -0.84, -0.08), (0.66, 0.14, 0.44), shade(over, 0.85))],
            "mune": [P("box", (0, 0.24, -0.03), (0.48, 0.48, 0.28), over)] + lady_head()})
    add(p, wide_sleeves(over, 0.46))
    return p


def townsfolk_model(name):
    ctrl, hazard = TOWNSFOLK[name]
    # Held by the neck or by the handle, below the fist.
    held = tokuri_model("tokuri", 0.7) if hazard == "Tokuri" else yuoke_model("oke", 0.6)
    held["position"] = [0, -0.42, 0.02] if hazard == "Tokuri" else [0, -0.5, 0]
    extras = {"hiji_R": [held]}
    if name == "EnemyCyouninF":
        # On the chest rather than in the hand, so the canopy stays over her whatever the arm
        # does; the shaft runs down to the hand.
        extras["mune"] = [parasol()]
    # Townsfolk are made unturned and face the player at yaw 0, which is -z.
    return obj("model", rotation=[0, 180, 0], components=[
        {"type": "Animator", "controller": ctrl},
        comp("EmCyouninMotionController", enemyObj=name)],
        children=[rig(townsfolk_parts(name), extras)])


def townsfolk(name):
    ctrl, hazard = TOWNSFOLK[name]
    held = "tokuri" if hazard == "Tokuri" else "oke"
    # No contact volume: townsfolk cannot be touched. The tag is the one the respawn restores
    # them by.
    return obj(name, tag="EmCyounin", components=[
        comp("EnemyCyounin", dartTransform=name + "/model/" + HAND_R + "/" + held, dartObj=hazard)],
        children=[townsfolk_model(name), shadow(0.85)])


def townsfolk_clips(stride):
    """stride: how far the legs swing; a robe to the ankles allows short steps only."""
    stand = dict(kata_L=[5, 0, -8], hiji_L=[-20, 0, 0], kata_R=[-10, 0, 8], hiji_R=[-60, 0, 0])

    def idle_pose(ph):
        a = math.sin(2 * math.pi * ph)
        return pose(y=PELVIS_Y - 0.005 * (1 + a), **dict(stand, mune=[0, 4 * a, 0],
                                                         pelvis=[0, -3 * a, 0]))
    idle = clip(2.0, cycle(2.0, 4, idle_pose), loop=True)

    def walk_pose(ph):
        a = math.sin(2 * math.pi * ph)
        b = math.cos(2 * math.pi * ph)
        return pose(y=PELVIS_Y - 0.02 + 0.02 * abs(b), pelvis=[4, 4 * a, 0], mune=[0, -5 * a, 0],
                    kata_L=[-18 * a, 0, -8], hiji_L=[-20, 0, 0], kata_R=[-10, 0, 8],
                    hiji_R=[-60, 0, 0],
                    mata_L=[-stride * a - 4, 0, 0], hiza_L=[8 + 30 * max(0.0, b) * stride / 30, 0, 0],
                    mata_R=[stride * a - 4, 0, 0], hiza_R=[8 + 30 * max(0.0, -b) * stride / 30, 0, 0])
    walk = clip(0.9, cycle(0.9, 8, walk_pose), loop=True)

    # An overarm throw: the arm back over the shoulder, a step in, the release at 0.45 s.
    back = dict(stand, pelvis=[-6, 25, 0], mune=[-10, 20, 0], kata_R=[-160, 0, 20],
                hiji_R=[-70, 0, 0], kata_L=[-50, 0, -25], mata_L=[-12, 0, 0], mata_R=[8, 0, 0])
    release = dict(stand, pelvis=[10, -15, 0], mune=[14, -20, 0], kata_R=[-95, 0, 5],
                   hiji_R=[-5, 0, 0], kata_L=[10, 0, -20], mata_L=[-16, 0, 0], hiza_L=[12, 0, 0],
                   mata_R=[10, 0, 0])
    after = dict(release, kata_R=[-40, 0, 10], hiji_R=[-15, 0, 0], pelvis=[12, -20, 0])
    throw = clip(1.0, [(0, pose(**stand)), (0.3, pose(y=0.9, **back)),
                       (0.45, pose(y=0.9, **release)), (0.65, pose(y=0.9, **after)),
                       (1.0, pose(**stand))],
                 events=[ev(0.44, "ReleaseDart"), ev(0.9, "EndThrow")])
    return idle, walk, throw


def townsfolk_controller(stride):
    idle, walk, throw = townsfolk_clips(stride)
    return controller(["ThrowFlag", "MoveFlag"],
                      {"Idle": {"clip": idle}, "Walk": {"clip": walk}, "Throw.throw": {"clip": throw}},
                      [tr("Idle", "Walk", MoveFlag=True), tr("Walk", "Idle", MoveFlag=False),
                       tr("Throw.throw", "Walk", 1.0, MoveFlag=True),
                       tr("Throw.throw", "Idle", 1.0)])


# --- the samurai ---------------------------------------------------------------------------

SAMURAI_SCALE = 1.12


def katana_held():
    """The drawn sword in the right hand, edge forward along the fist's +z."""
    return group("katana", [
        P("box", (0, 0, -0.04), (0.045, 0.05, 0.3), (0.9, 0.88, 0.8, 1)),
        P("box", (0, 0, 0.12), (0.15, 0.15, 0.025), GOLD),
        P("box", (0, 0.01, 0.62), (0.022, 0.07, 0.96), STEEL)],
        position=[0, -0.31, 0.02])


def samurai_parts():
    kataginu, kosode, hakama = (0.2, 0.3, 0.32, 1), (0.85, 0.82, 0.72, 1), (0.28, 0.24, 0.3, 1)
    crest = (0.95, 0.92, 0.8, 1)
    p = limbs(kosode, kosode, SKIN, None, None, WHITE, sleeve_w=0.16)
    add(p, {
        # Wide pleated trousers, one block per leg, hung from the thigh joints.
        "mata_L": [P("box", (-0.02, -0.4, 0), (0.3, 0.86, 0.36), hakama),
                   P("box", (-0.02, -0.4, 0.18), (0.02, 0.8, 0.01), shade(hakama, 0.7))],
        "mata_R": [P("box", (0.02, -0.4, 0), (0.3, 0.86, 0.36), hakama),
                   P("box", (0.02, -0.4, 0.18), (0.02, 0.8, 0.01), shade(hakama, 0.7))],
        "pelvis": [P("box", (0, 0.02, 0), (0.5, 0.26, 0.34), hakama),
                   P("box", (0, 0.13, 0), (0.5, 0.07, 0.35), (0.12, 0.1, 0.1, 1)),
                   # The short sword at the left hip, and the scabbard of the drawn one.
                   P("box", (-0.27, 0.1, 0.06), (0.05, 0.06, 0.62), LACQUER, (-20, 0, 0)),
                   P("box", (-0.27, 0.2, 0.34), (0.05, 0.06, 0.2), (0.9, 0.88, 0.8, 1), (-20, 0, 0)),
                   P("box", (-0.31, 0.04, -0.05), (0.05, 0.06, 0.9), (0.35, 0.08, 0.06, 1),
                     (-25, 0, 0))],
        "mune": [P("box", (0, 0.24, 0), (0.44, 0.46, 0.26), kosode),
                 # The stiff shoulder wings of the formal vest: wider than the arms, so the
                 # samurai reads broad-shouldered from afar.
                 P("box", (0, 0.45, 0), (0.86, 0.05, 0.34), kataginu),
                 P("box", (-0.36, 0.4, 0), (0.16, 0.08, 0.34), kataginu, (0, 0, 20)),
                 P("box", (0.36, 0.4, 0), (0.16, 0.08, 0.34), kataginu, (0, 0, -20)),
                 P("box", (-0.13, 0.22, 0.02), (0.17, 0.42, 0.25), kataginu),
                 P("box", (0.13, 0.22, 0.02), (0.17, 0.42, 0.25), kataginu),
                 P("box", (-0.13, 0.32, 0.146), (0.06, 0.06, 0.01), crest),
                 P("box", (0.13, 0.32, 0.146), (0.06, 0.06, 0.01), crest),
                 P("box", (0, 0.38, -0.145), (0.08, 0.08, 0.01), crest)] + man_head() + [
                 P("box", (0, 0.56, 0.16), (0.1, 0.03, 0.01), HAIR)],
    })
    return p


def samurai():
    name = "EnemySamurai"
    model = obj("model", scale=[SAMURAI_SCALE] * 3, components=[
        {"type": "Animator", "controller": "EnemySamurai"},
        comp("EmSamuraiMotionController", ninjaObj=name)],
        children=[rig(samurai_parts(), {"hiji_R": [katana_held()]})])
    # The cut's reach, in front of the samurai (the placement turns him to face the player):
    # his own lane only, from his feet to 3 ahead.
    katana = trigger_box("Katana", [0, 1.0, 1.5], [2 * VOLUME_HALF_WIDTH, 2.0, 3.0], tag="Katana",
                         active=False)
    return obj(name, tag="EmOther", components=[
        {"type": "Rigidbody", "isKinematic": True},
        comp("EnemySamurai", katanaColObj=name + "/Katana", rightCheck=name + "/CheckRight",
             leftCheck=name + "/CheckLeft")],
        children=[model, katana, probe("CheckRight", [-4, 0, 0]), probe("CheckLeft", [4, 0, 0]),
                  shadow(1.0)])


def samurai_controller():
    # Two hands on the hilt, the blade raised before him.
    guard = dict(pelvis=[6, 0, 0], mune=[4, 0, 0], kata_L=[-45, 0, 30], hiji_L=[-55, 0, 0],
                 kata_R=[-45, 0, -25], hiji_R=[-55, 0, 0],
                 mata_L=[-28, 0, -6], hiza_L=[34, 0, 0], mata_R=[12, 0, 6], hiza_R=[20, 0, 0])

    def idle_pose(ph):
        a = math.sin(2 * math.pi * ph)
        return pose(y=0.86 + 0.01 * a, **dict(guard, mune=[4 + 2 * a, 0, 0]))
    idle = clip(1.6, cycle(1.6, 4, idle_pose), loop=True)
    raised = dict(guard, pelvis=[-6, 0, 0], mune=[-8, 0, 0], kata_L=[-170, 0, 25],
                  hiji_L=[-40, 0, 0], kata_R=[-170, 0, -20], hiji_R=[-40, 0, 0])
    cut = dict(guard, pelvis=[22, 0, 0], mune=[18, 0, 0], kata_L=[-80, 0, 25], hiji_L=[-5, 0, 0],
               kata_R=[-80, 0, -20], hiji_R=[-5, 0, 0], mata_L=[-55, 0, -6], hiza_L=[60, 0, 0],
               mata_R=[20, 0, 6], hiza_R=[15, 0, 0])
    low = dict(cut, kata_L=[-20, 0, 25], kata_R=[-20, 0, -20], hiji_L=[-15, 0, 0],
               hiji_R=[-15, 0, 0])
    # Up over the head, one step and down; the blade is dangerous only while it comes down.
    slash = clip(1.0, [(0, pose(y=0.86, **guard)), (0.32, pose(y=0.9, **raised)),
                       (0.44, pose(y=0.78, z=0.15, **cut)), (0.56, pose(y=0.74, z=0.2, **low)),
                       (0.8, pose(y=0.78, z=0.1, **low)), (1.0, pose(y=0.86, **guard))],
                 loop=True, events=[ev(0.36, "KatanaCollisionOn"), ev(0.58, "KatanaCollisionOff"),
                                    ev(0.95, "EndSlash")])

    def slide(d):
        lean = dict(guard, pelvis=[8, 0, -12 * d], mune=[4, 0, -6 * d],
                    mata_L=[-20, 0, -22], mata_R=[-20, 0, 22], hiza_L=[30, 0, 0], hiza_R=[30, 0, 0])
        close = dict(lean, mata_L=[-20, 0, 5 * d], mata_R=[-20, 0, 5 * d])
        return clip(0.67, [(0, pose(y=0.86, **guard)), (0.15, pose(y=0.82, **lean)),
                           (0.35, pose(y=0.86, **close)), (0.5, pose(y=0.82, **lean)),
                           (0.67, pose(y=0.86, **guard))])
    return controller(
        ["SlashFlag", "RightMoveFlag", "LeftMoveFlag"],
        {"Idle": {"clip": idle}, "Slash.slash": {"clip": slash},
         "RightMove.yokoidou_right": {"clip": slide(1)},
         "LeftMove.yokoidou_left": {"clip": slide(-1)}},
        [tr("Idle", "Slash.slash", SlashFlag=True),
         # The swing always runs to its end, so every KatanaCollisionOn has its Off.
         tr("Slash.slash", "Idle", 0.97, SlashFlag=False),
         tr("Idle", "RightMove.yokoidou_right", RightMoveFlag=True),
         tr("Idle", "LeftMove.yokoidou_left", LeftMoveFlag=True),
         tr("RightMove.yokoidou_right", "Idle", RightMoveFlag=False),
         tr("LeftMove.yokoidou_left", "Idle", LeftMoveFlag=False)])


# --- the rickshaw and its puller -----------------------------------------------------------

def syariki():
    name = "EnemySyariki"
    happi, band = (0.75, 0.45, 0.15, 1), WHITE
    p = limbs(happi, SKIN_TAN, SKIN_TAN, SKIN_TAN, SKIN_TAN, STRAW, thigh_w=0.15)
    add(p, {"pelvis": [P("box", (0, -0.04, 0), (0.44, 0.3, 0.3), happi),
                       P("box", (0, -0.2, 0), (0.43, 0.06, 0.29), (0.1, 0.1, 0.12, 1))],
            "mune": [P("box", (0, 0.24, 0), (0.44, 0.46, 0.26), happi),
                     P("box", (0, 0.05, 0), (0.46, 0.08, 0.28), (0.1, 0.1, 0.12, 1)),
                     # A wide straw hat: the puller's outline over the shafts.
                     P("cylinder", (0, 0.86, 0), (0.7, 0.03, 0.7), STRAW),
                     P("roof", (0, 0.92, 0), (0.4, 0.12, 0.4), shade(STRAW, 0.9))] +
            man_head(SKIN_TAN, band=band)})
    puller = rig(p)
    red, black = (0.62, 0.1, 0.08, 1), (0.12, 0.1, 0.1, 1)
    cart_parts = [
        # Shafts from the puller's hands back to the axle.
        P("box", (-0.36, 0.95, -0.95), (0.06, 0.06, 1.9), WOOD_DARK),
        P("box", (0.36, 0.95, -0.95), (0.06, 0.06, 1.9), WOOD_DARK),
        P("box", (0, 0.95, 0.02), (0.78, 0.05, 0.05), WOOD_DARK),
        # The seat box, its back and the folding hood.
        P("box", (0, 1.0, -2.1), (1.1, 0.35, 0.7), red),
        P("box", (0, 0.8, -1.8), (1.0, 0.1, 0.5), black),
        P("box", (0, 1.45, -2.42), (1.1, 0.6, 0.1), red),
        P("roof", (0, 1.95, -2.3), (1.2, 0.28, 0.7), black),
        P("box", (0, 0.78, -2.15), (1.6, 0.06, 0.08), IRON)]
    wheel = [P("cylinder", (0, 0, 0), (1.2, 0.04, 1.2), black, (0, 0, 90)),
             P("cylinder", (0, 0, 0), (0.2, 0.06, 0.2), WOOD_DARK, (0, 0, 90))]
    for i in range(4):
        wheel.append(P("box", (0, 0, 0), (0.03, 1.1, 0.05), WOOD_PALE, (45 * i, 0, 0)))
    model = obj("model", components=[{"type": "Animator", "controller": name}], children=[
        puller, group("kuruma", cart_parts, children=[
            group("sharin_L", wheel, position=[-0.8, 0.6, -2.15]),
            group("sharin_R", wheel, position=[0.8, 0.6, -2.15])])])
    # Touching the puller or his cart is running into a wall. The puller runs along the model's
    # +z; the stage turns him to face along the street's x. The root's tag is the one the
    # respawn restores the scene's own enemies by.
    cart = trigger_box("Kuruma", [0, 1.0, -1.1], [1.8, 2.0, 3.2], tag="Wall")
    return obj(name, tag="EmOther", components=[
        {"type": "Rigidbody", "isKinematic": True},
        comp("EnemySyariki")], children=[model, cart, shadow(1.3)])


def syariki_controller():
    def run_pose(ph):
        a = math.sin(2 * math.pi * ph)
        b = math.cos(2 * math.pi * ph)
        # Hands forward on the shafts; only the legs and the bounce run.
        return pose(y=PELVIS_Y - 0.05 + 0.04 * abs(a), pelvis=[22, 0, 0], mune=[4, 0, 0],
                    kata_L=[-28, 0, -14], hiji_L=[-10, 0, 0], kata_R=[-28, 0, 14],
                    hiji_R=[-10, 0, 0],
                    mata_L=[-40 * a - 10, 0, 0], hiza_L=[20 + 60 * max(0.0, b), 0, 0],
                    mata_R=[40 * a - 10, 0, 0], hiza_R=[20 + 60 * max(0.0, -b), 0, 0])
    keys = cycle(0.5, 8, run_pose)
    # 4 units a second on wheels 1.2 across: about one turn a second, a quarter per half cycle.
    spin = {"keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [45, 0, 0]},
                     {"time": 0.5, "value": [90, 0, 0]}]}
    extra = {"kuruma/sharin_L": {"rotation": spin}, "kuruma/sharin_R": {"rotation": spin}}
    run = clip(0.5, keys, loop=True, extra=extra)
    return controller([], {"Run": {"clip": run}}, [], default="Run")


# --- hazards -------------------------------------------------------------------------------

def hazard(name, component, model, radius):
    # The first child is the model, which the flight spins; the volume is tagged "Dart", the tag
    # the player's contact rules take as a hit.
    return obj(name, tag="Dart", layer=IGNORE, components=[
        {"type": "Rigidbody", "isKinematic": True},
        {"type": "SphereCollider", "isTrigger": True, "radius": radius},
        component], children=[model])


def bomb():
    fuse = obj("model", children=[bomb_model("bomb_model", 1.0)])
    return obj("Bomb", tag="Dart", layer=IGNORE, components=[
        {"type": "Rigidbody", "isKinematic": True},
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.35},
        {"type": "Animator", "controller": "EnemyBombFuse"},
        comp("Bomb", burstObj="Burst")], children=[fuse])


def bomb_fuse_controller():
    k = [(0, 0.09), (0.05, 0.15), (0.1, 0.06), (0.15, 0.13), (0.2, 0.09)]
    return {"layers": [{"default": "Burn", "states": {"Burn": {"clip": {
        "length": 0.2, "loop": True, "tracks": {"model/bomb_model/hibana": {"scale": {"keys": [
            {"time": t, "value": [s, s, s]} for t, s in k]}}}}}}}]}


def burst():
    """The explosion: a ball of flame (its own renderer, which the explosion's code fades after a
    second), a shock ring, sparks thrown out and smoke rising; removed when the pieces' clip ends.
    The volume hurts as a dart does."""
    pieces, tracks = [], {}
    fire = [(1, 0.9, 0.35, 1), (1, 0.55, 0.12, 1), (0.95, 0.32, 0.08, 1)]
    smoke = (0.58, 0.55, 0.52, 1)

    def fly(pname, start, mid, end, t_end, size, grow, shader, color, spin):
        pieces.append(obj(pname, start, spin, [size * 0.5] * 3, layer=0, components=[
            {"type": "MeshRenderer", "mesh": "box",
             "material": {"shader": shader, "color": list(color)}}]))
        tracks[pname] = {
            "position": {"keys": [{"time": 0, "value": r3(start)},
                                  {"time": round(t_end * 0.35, 3), "value": r3(mid)},
                                  {"time": t_end, "value": r3(end)}]},
            "scale": {"keys": [{"time": 0, "value": r3([size * 0.5] * 3)},
                               {"time": round(t_end * 0.3, 3), "value": r3([size * grow] * 3)},
                               {"time": t_end, "value": [0.001, 0.001, 0.001]}]}}

    for i in range(10):
        a = 2 * math.pi * (i + 0.5 * (i % 2)) / 10
        dx, dz = math.sin(a), math.cos(a)
        up = 0.9 + 0.5 * (i % 3)
        fly("hibana%02d" % i, [dx * 0.3, 0.5, dz * 0.3], [dx * 1.3, 0.5 + up, dz * 1.3],
            [dx * 1.8, 0.3 + up * 0.6, dz * 1.8], 0.8, 0.28, 1.0, "Unlit/Texture", fire[i % 3],
            [30 * i, math.degrees(a), 20])
    for i in range(7):
        a = 2 * math.pi * (i + 0.3) / 7
        dx, dz = math.sin(a), math.cos(a)
        fly("kemuri%02d" % i, [dx * 0.4, 0.7, dz * 0.4], [dx * 0.9, 1.6, dz * 0.9],
            [dx * 1.2, 2.8, dz * 1.2], 1.5, 0.5, 1.5, "Diffuse", shade(smoke, 0.9 + 0.05 * (i % 3)),
            [15 * i, math.degrees(a), 40])
    # The ball: boxes turned every way, so it reads round; the rows' colours lie in its
    # vertices, the fade takes the material's alpha.
    ball = []
    for i, (rot, size, color) in enumerate((
            ((0, 0, 0), 1.3, fire[1]), ((45, 45, 0), 1.25, fire[2]), ((0, 45, 45), 1.2, fire[1]),
            ((45, 0, 45), 1.2, fire[2]), ((30, 60, 15), 0.95, fire[0]),
            ((60, 15, 30), 0.9, fire[0]))):
        ball.append([0, 0.75, 0, size, size * 0.9, size] + list(rot) + list(color))
    core = {"type": "PropSet", "mesh": "box", "parts": ball,
            "material": {"shader": "Sprite", "color": [1, 1, 1, 0.85], "renderQueue": 3001}}
    ring = {"type": "MeshRenderer", "mesh": "cylinder",
            "material": {"shader": "Sprite", "color": [1, 0.85, 0.4, 0.7], "renderQueue": 3000}}
    root = obj("Burst", tag="Dart", layer=IGNORE, components=[
        {"type": "Rigidbody", "isKinematic": True},
        {"type": "SphereCollider", "isTrigger": True, "center": [0, 0.6, 0], "radius": 1.4},
        core,
        {"type": "Animator", "controller": "EnemyBurst"},
        comp("SimpleEffect", targetAnimation="Burst"),
        comp("Burst")], children=[obj("hamon", [0, 0.1, 0], scale=[1.2, 0.03, 1.2], layer=0,
                                      components=[ring])] + pieces)
    tracks["hamon"] = {"scale": {"keys": [{"time": 0, "value": [1.2, 0.03, 1.2]},
                                          {"time": 0.2, "value": [4.2, 0.05, 4.2]},
                                          {"time": 0.45, "value": [0.001, 0.001, 0.001]}]}}
    ctrl = {"layers": [{"default": "play", "states": {"play": {"clip": {
        "length": 1.6, "tracks": tracks}}}}]}
    return root, ctrl


def hazards():
    return {
        "Dart": hazard("Dart", comp("Dart"), shuriken("model", 1.3, layer=ENEMY), 0.35),
        "Tokuri": hazard("Tokuri", comp("Tokuri"), obj("model", children=[
            tokuri_model("tokuri_model", 1.2, lying=True)]), 0.4),
        "Yuoke": hazard("Yuoke", comp("Yuoke"), obj("model", children=[
            yuoke_model("oke_model", 1.1, tilt=55)]), 0.45),
        "Bomb": bomb(),
    }


# --- output --------------------------------------------------------------------------------

def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "content"
    prefabs = {v: enemy_ninja(v) for v in NINJA_LOOKS}
    for name in TOWNSFOLK:
        prefabs[name] = townsfolk(name)
    prefabs["EnemySamurai"] = samurai()
    prefabs["EnemySyariki"] = syariki()
    prefabs.update(hazards())
    burst_prefab, burst_ctrl = burst()
    prefabs["Burst"] = burst_prefab
    controllers = {
        "EnemyNinja": ninja_controller(),
        "EnemyNinjaKi": ninja_controller(lob=True),
        "EnemyBomb": held_bomb_controller(),
        "EnemyBombFuse": bomb_fuse_controller(),
        "EnemyBurst": burst_ctrl,
        "EnemyCyouninM": townsfolk_controller(28),
        "EnemyCyouninF": townsfolk_controller(12),
        "EnemySamurai": samurai_controller(),
        "EnemySyariki": syariki_controller(),
    }
    for name, data in sorted(prefabs.items()):
        write(os.path.join(root, "prefabs", name + ".json"), data)
    for name, data in sorted(controllers.items()):
        write(os.path.join(root, "anim", name + ".json"), data)


if __name__ == "__main__":
    main()
