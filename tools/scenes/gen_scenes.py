# Writes the four stage scenes and the tutorial scene.
#   gen_scenes.py OUTDIR [--preview]
# --preview leaves out what cannot load yet (course blocks) so the look can be checked alone.
import json, math, os, random, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jsonfmt import dumps
from gen_hud import interface

OUT = sys.argv[1]
PREVIEW = '--preview' in sys.argv

def c4(c, a=1.0):
    return [round(c[0], 3), round(c[1], 3), round(c[2], 3), round(a, 3)]

def r3(v):
    return [round(x, 3) for x in v]

def mr(name, mesh, pos, scale, color, rot=None, shader='Diffuse', alpha=1.0, queue=None):
    mat = {'shader': shader, 'color': c4(color, alpha)}
    if queue is not None:
        mat['renderQueue'] = queue
    elif shader == 'Sprite':
        mat['renderQueue'] = 3000
    o = {'name': name, 'position': r3(pos), 'scale': r3(scale),
         'components': [{'type': 'MeshRenderer', 'mesh': mesh, 'material': mat}]}
    if rot:
        o['rotation'] = r3(rot)
    return o

# Objects the game finds by name; never folded into a prop set.
KEEP_NAMES = {'StageFlow', 'StartPoint', 'GoalPoint', 'DebugStage', 'Ninja', 'NinjaCamera',
              'BGCamera', 'LayerNames', 'RenderSettings'}
BLENDED_QUEUE = 2500

def num(x):
    # Whole numbers are written without a fraction, which keeps the rows short.
    return int(x) if x == int(x) else x

def plain_part(o):
    # A part nothing refers to: a mesh renderer and a pose, no children, collider, tag or layer.
    if set(o) - {'name', 'position', 'scale', 'rotation', 'components'} or o['name'] in KEEP_NAMES:
        return False
    comps = o.get('components', [])
    return (len(comps) == 1 and comps[0]['type'] == 'MeshRenderer' and
            set(comps[0]) <= {'type', 'mesh', 'material'})

def prop_sets(children):
    # Folds the plain parts into one PropSet per mesh and material (shader, queue), each part a
    # row: x y z, sx sy sz, rx ry rz, r g b a (its colour; the set's material stays white).
    sets, kept = {}, []
    for o in children:
        if not plain_part(o):
            kept.append(o)
            continue
        c = o['components'][0]
        mat = dict(c['material'])
        color = mat.pop('color', [1, 1, 1, 1])
        mesh = c.get('mesh', 'box')
        key = (mesh, json.dumps(mat, sort_keys=True))
        if key not in sets:
            sets[key] = {'type': 'PropSet', 'mesh': mesh, 'material': mat, 'parts': []}
        row = (list(o.get('position', [0, 0, 0])) + list(o.get('scale', [1, 1, 1])) +
               list(o.get('rotation', [0, 0, 0])) + list(color))
        sets[key]['parts'].append([num(v) for v in row])
    for ps in sets.values():
        # A blended set draws its rows in order, so the farthest (highest z) go first.
        if ps['material'].get('renderQueue', 2000) >= BLENDED_QUEUE:
            ps['parts'].sort(key=lambda r: -r[2])
    return list(sets.values()), kept

# The light baked into the town's colours, as the course tool bakes it into the blocks (see
# tools/course/BakedLight.cpp and docs/look.md): each plain box of a town group is written as the
# faces a street camera can see, each a quad whose colour holds a sky-and-ground term by its
# normal and the stage's sun and shade tints (the "light" of content/blocks/<Stage>/theme.json),
# and the walls of houses a darker band under their eaves. Set per stage by stage_scene.
BAKE_LIGHT = None
BAKED_GROUPS = {'Town', 'Estates', 'PostTown', 'NightTown', 'StartStreet', 'GoalStreet'}
EAVE_HEIGHT, EAVE_SHADE = 0.5, 0.78
UNSEEN_BOTTOM = 1.0  # a bottom lower than this is never seen from the street
# The course's blocks are 48 wide about x = 0, so the follow camera never leaves |x| < 24: a
# side facing away from the course farther out than that is only ever seen from behind.
COURSE_HALF_WIDTH = 24.0

def light_factor(n, light):
    up = (n[1] + 1.0) * 0.5
    sky, ground = light['skyTint'], light['groundTint']
    d = light['sunDirection']
    ln = math.sqrt(sum(v * v for v in d))
    to_sun = [-v / ln for v in d]
    facing = sum(a * b for a, b in zip(n, to_sun))
    out = []
    for i in range(3):
        hemi = ground[i] + (sky[i] - ground[i]) * up
        sun = 1.0 + (light['sunTint'][i] - 1.0) * max(facing, 0.0)
        shade = 1.0 + (light['shadeTint'][i] - 1.0) * max(-facing, 0.0)
        out.append(hemi * sun * shade)
    return out

# The quad's turn (Euler degrees) that faces it along each box normal.
FACES = [((0, 0, -1), (0, 0, 0)), ((0, 0, 1), (0, 180, 0)), ((-1, 0, 0), (0, 90, 0)),
         ((1, 0, 0), (0, -90, 0)), ((0, 1, 0), (90, 0, 0)), ((0, -1, 0), (-90, 0, 0))]

def baked_faces(o, light):
    # The quad rows of a plain box, or None when it is not one (turned, textured, blended).
    c = o['components'][0]
    mat = c['material']
    if (c.get('mesh', 'box') != 'box' or set(mat) - {'shader', 'color'} or
            mat.get('shader') != 'Diffuse' or mat.get('color', [1, 1, 1, 1])[3] != 1 or
            any(o.get('rotation', [0, 0, 0]))):
        return None
    (x, y, z), (sx, sy, sz) = o.get('position', [0, 0, 0]), o.get('scale', [1, 1, 1])
    colour = mat.get('color', [1, 1, 1, 1])[:3]
    eaves = o['name'].endswith('Wall') and y - sy / 2 < 0.01
    rows = []
    for n, rot in FACES:
        if n[1] < 0 and y - sy / 2 < UNSEEN_BOTTOM:
            continue
        cx, cy, cz = x + n[0] * sx / 2, y + n[1] * sy / 2, z + n[2] * sz / 2
        if n[0] * cx > COURSE_HALF_WIDTH:
            continue
        f = light_factor(n, light)
        lit = [min(max(colour[i] * f[i], 0.0), 1.0) for i in range(3)]
        w = sz if n[0] else sx
        h = sz if n[1] else sy
        bands = [(cy - h / 2, cy + h / 2, 1.0)]
        if eaves and n[1] == 0:
            e = min(EAVE_HEIGHT, h * 0.25)
            bands = [(cy - h / 2, cy + h / 2 - e, 1.0), (cy + h / 2 - e, cy + h / 2, EAVE_SHADE)]
        for y0, y1, shade in bands:
            rows.append([num(round(v, 3)) for v in
                         [cx, (y0 + y1) / 2 if n[1] == 0 else cy, cz, w, y1 - y0 if n[1] == 0 else h,
                          1, rot[0], rot[1], rot[2]] + [min(v * shade, 1.0) for v in lit] + [1]])
    return rows

def group(name, children, pos=(0, 0, 0), batch=True, rot=None):
    if BAKE_LIGHT and name in BAKED_GROUPS:
        children = bake_group(children, BAKE_LIGHT)
    sets, kept = prop_sets(children)
    o = {'name': name, 'position': r3(pos)}
    if rot:
        o['rotation'] = r3(rot)
    comps = []
    if batch and any(c['type'] == 'MeshRenderer' for k in kept for c in k.get('components', [])):
        comps.append({'type': 'StaticBatch'})
    comps += sets
    if comps:
        o['components'] = comps
    if kept:
        o['children'] = kept
    return o

def bake_group(children, light):
    # Plain boxes become one object holding their faces' rows; everything else stays.
    out, rows = [], []
    for o in children:
        faces = baked_faces(o, light) if plain_part(o) else None
        if faces is None:
            out.append(o)
        else:
            rows += faces
    if rows:
        out.append({'name': 'BakedFaces', 'components': [
            {'type': 'PropSet', 'mesh': 'quad', 'material': {'shader': 'Diffuse'},
             'occluder': True, 'parts': rows}]})
    return out

def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))

def mix(a, b, t):
    return lerp(a, b, t)

SKY_Z = 950.0
# The backdrop's layers are blended and drawn by queue, back to front, so that no sorting by
# distance can put a nearer band of sky over a mountain.
Q_SKY, Q_LIGHTS, Q_CLOUDS, Q_FIREWORKS, Q_FAR, Q_NEAR, Q_MOUNTAIN, Q_SNOW = (
    2600, 2610, 2620, 2630, 2640, 2645, 2650, 2660)

def sky(bands, extra=()):
    # Horizontal bands from the horizon up, each a colour; they are unlit and unfogged so the
    # backdrop keeps its painted colours at any distance.
    parts = []
    n = len(bands) - 1
    y0 = -60.0
    heights = [25, 45, 80, 140, 220, 260, 300]
    y = y0
    # The first band reaches below the horizon so that no gap shows under the ground's edge.
    for i in range(n):
        h = heights[i] if i < len(heights) else 300
        top = y + h + (60 if i == 0 else 0)
        # Each band is split in a few steps between its two colours, to read as a gradient.
        steps = 8
        for s in range(steps):
            t0 = s / steps
            yb = y + (top - y) * t0
            yt = y + (top - y) * (s + 1) / steps
            colr = mix(bands[i], bands[i + 1], (s + 0.5) / steps)
            parts.append(mr('Sky%d_%d' % (i, s), 'quad', (-2, (yb + yt) / 2, SKY_Z),
                            (5000, yt - yb + 0.5, 1), colr, shader='Sprite', queue=Q_SKY))
        y = top
    parts.append(mr('SkyTop', 'quad', (-2, y + 600, SKY_Z), (5000, 1200, 1), bands[-1],
                    shader='Sprite', queue=Q_SKY))
    return group('Sky', parts + list(extra), batch=False)

def disc(name, pos, radius, color, alpha=1.0, z_off=0.0, queue=Q_LIGHTS):
    # A cylinder turned to face the camera along z: a flat round shape in the sky.
    return mr(name, 'cylinder', (pos[0], pos[1], pos[2] + z_off), (radius * 2, 0.5, radius * 2),
              color, rot=(90, 0, 0), shader='Sprite', alpha=alpha, queue=queue)

def cloud(name, x, y, w, rnd, alpha=0.85, color=(1, 1, 1), flat=1.0):
    parts = []
    n = rnd.randint(4, 6)
    for k in range(n):
        t = (k + 0.5) / n
        r = w * rnd.uniform(0.12, 0.2) * (1.0 - abs(t - 0.5) * 0.9)
        parts.append(mr('%s_%d' % (name, k), 'cylinder',
                        (x - w / 2 + w * t, y + r * 0.35 + rnd.uniform(-2, 2), SKY_Z - 5 - k * 0.2),
                        (r * 2.2, 0.5, r * 1.2 * flat), color, rot=(90, 0, 0), shader='Sprite',
                        alpha=alpha, queue=Q_CLOUDS))
    parts.append(mr(name + '_base', 'cylinder', (x, y, SKY_Z - 4), (w * 1.05, 0.5, w * 0.12 * flat),
                    color, rot=(90, 0, 0), shader='Sprite', alpha=alpha, queue=Q_CLOUDS))
    return parts

def mountain(name, x, z, width, height, color, snow=None, depth=None):
    # The roof mesh's concave hipped end reads as a volcano's profile from the front.
    parts = [mr(name, 'roof', (x, height * 0.5 - height * 0.08, z),
                (width, height, depth or width * 0.5), color, shader='Sprite', queue=Q_MOUNTAIN)]
    if snow:
        # A cap as wide as the slopes are at its foot, its top on the summit.
        fw, fh = 0.26, 0.3
        top = height * 0.92
        d = depth or width * 0.5
        parts.append(mr(name + 'Snow', 'roof', (x, top - height * fh * 0.5,
                                                z - 0.25 * d + 0.25 * d * fw - 1),
                        (width * fw, height * fh, (depth or width * 0.5) * fw), snow,
                        shader='Sprite', queue=Q_SNOW))
    return parts

def ridge(name, x0, x1, z, base_y, heights, color, rnd, queue=Q_FAR):
    # A far range of low hills as overlapping hipped shapes.
    parts = []
    n = len(heights)
    for i, h in enumerate(heights):
        x = x0 + (x1 - x0) * (i + rnd.uniform(-0.3, 0.3)) / max(n - 1, 1)
        w = (x1 - x0) / n * rnd.uniform(1.6, 2.4)
        parts.append(mr('%s%d' % (name, i), 'roof', (x, base_y + h * 0.42, z + rnd.uniform(-5, 5)),
                        (w, h, w * 0.4), color, shader='Sprite', queue=queue))
    return parts

class Palette:
    def __init__(self, **kw):
        self.__dict__.update(kw)

def house(name, x, z, w, d, h, pal, rnd, street_side=None, shop=False, storeys=1):
    # A townhouse: plaster walls over a dark wooden base, a tiled hipped roof, and on the
    # street side a lattice, a beam and, for shops, a curtain.
    parts = [
        mr(name + 'Wall', 'box', (x, h / 2, z), (w, h, d), pal.plaster),
        mr(name + 'Base', 'box', (x, 0.6, z), (w + 0.1, 1.2, d + 0.1), pal.wood),
        mr(name + 'Roof', 'roof', (x, h + 0.9, z), (w * 1.08, 1.8, d * 1.08), pal.roof),
    ]
    if storeys == 2:
        parts.append(mr(name + 'Eave', 'roof', (x, h * 0.5 + 0.35, z), (w * 1.16, 0.7, d * 1.16),
                        pal.roof))
    if street_side is not None:
        sx = x + street_side * (w / 2 + 0.06)
        parts.append(mr(name + 'Beam', 'box', (sx, h * 0.62, z), (0.12, 0.3, d), pal.wood))
        for k in range(3):
            zz = z - d / 2 + d * (k + 0.5) / 3
            parts.append(mr(name + 'Lat%d' % k, 'box', (sx, h * 0.35, zz),
                            (0.14, h * 0.3, d / 3 * 0.7), pal.lattice))
        if shop:
            parts.append(mr(name + 'Noren', 'box', (sx + street_side * 0.04, h * 0.45, z),
                            (0.06, h * 0.25, d * 0.6), rnd.choice(pal.curtains)))
    return parts

def far_house(name, x, z, w, d, h, pal, rnd):
    parts = [mr(name + 'W', 'box', (x, h / 2, z), (w, h, d), rnd.choice(pal.walls)),
             mr(name + 'R', 'roof', (x, h + 0.8 * h / 5, z), (w * 1.1, 1.6 * h / 5, d * 1.1),
                rnd.choice(pal.roofs))]
    return parts

def town_rows(prefix, pal, rnd, z0, z1, x_min, x_max, step_z=13, step_x=11, inner=0.0,
              hmin=4.5, hmax=8.0, skip=None):
    parts = []
    i = 0
    z = z0
    while z < z1:
        x = x_min + rnd.uniform(0, step_x * 0.5)
        while x < x_max:
            if abs(x + 2) >= inner and not (skip and skip(x, z)):
                w = step_x * rnd.uniform(0.7, 0.95)
                d = step_z * rnd.uniform(0.6, 0.9)
                h = rnd.uniform(hmin, hmax)
                parts += far_house('%s%d' % (prefix, i), x, z + rnd.uniform(-1.5, 1.5), w, d, h,
                                   pal, rnd)
                i += 1
            x += step_x * rnd.uniform(0.95, 1.25)
        z += step_z * rnd.uniform(0.9, 1.15)
    return parts

def pine(name, x, z, s, pal, rnd):
    # A trimmed pine: a leaning trunk and flat layered crowns.
    lean = rnd.uniform(-12, 12)
    parts = [mr(name + 'Trunk', 'cylinder', (x, 3.2 * s, z), (0.7 * s, 3.2 * s, 0.7 * s),
                pal.trunk, rot=(0, 0, lean))]
    off = math.sin(math.radians(-lean)) * 5 * s
    for k, (y, r) in enumerate(((4.2, 4.4), (5.6, 3.6), (6.9, 2.6), (7.9, 1.5))):
        dx = off * (y / 6.5) + rnd.uniform(-0.8, 0.8) * s
        parts.append(mr(name + 'C%d' % k, 'cylinder', (x + dx, y * s, z + rnd.uniform(-0.5, 0.5)),
                        (r * 2 * s, 0.55 * s, r * 1.7 * s), rnd.choice(pal.pines)))
    return parts

def willow(name, x, z, s, pal, rnd):
    # A willow: a dark trunk and long hanging fronds.
    parts = [mr(name + 'Trunk', 'cylinder', (x, 2.6 * s, z), (0.6 * s, 2.6 * s, 0.6 * s), pal.trunk),
             mr(name + 'Crown', 'cylinder', (x, 5.7 * s, z), (3.0 * s, 0.45 * s, 3.0 * s),
                pal.willow2),
             mr(name + 'Crown2', 'cylinder', (x + 0.6 * s, 6.2 * s, z + 0.3 * s),
                (2.2 * s, 0.4 * s, 2.2 * s), pal.willow)]
    for k in range(14):
        a = 2 * math.pi * k / 14 + rnd.uniform(-0.15, 0.15)
        r = rnd.uniform(1.0, 1.6) * s
        length = rnd.uniform(2.6, 4.2) * s
        parts.append(mr(name + 'F%d' % k, 'box',
                        (x + math.sin(a) * r, 5.6 * s - length / 2, z + math.cos(a) * r),
                        (0.22 * s, length, 0.22 * s), rnd.choice((pal.willow, pal.willow2))))
    return parts

def estate_wall(name, x0, x1, z0, z1, pal, h=3.2):
    # A white plaster wall on a stone footing with a tiled cap, from (x0, z0) to (x1, z1).
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    length = math.hypot(x1 - x0, z1 - z0)
    yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
    return [
        mr(name + 'Stone', 'box', (cx, 0.5, cz), (0.9, 1.0, length), pal.stone, rot=(0, yaw, 0)),
        mr(name + 'Wall', 'box', (cx, h / 2 + 0.5, cz), (0.7, h, length), pal.plaster,
           rot=(0, yaw, 0)),
        mr(name + 'Band', 'box', (cx, h * 0.78 + 0.5, cz), (0.74, 0.12, length), pal.wood,
           rot=(0, yaw, 0)),
        mr(name + 'Cap', 'roof', (cx, h + 0.85, cz), (1.6, 0.7, length + 0.4), pal.roof,
           rot=(0, yaw, 0)),
    ]

def gatehouse(name, x, z, w, pal, facing_x=True):
    rot = (0, 90, 0) if facing_x else None
    parts = [
        mr(name + 'Body', 'box', (x, 3.0, z), (3.2, 6.0, w) if facing_x else (w, 6.0, 3.2),
           pal.plaster),
        mr(name + 'Door', 'box', (x, 1.8, z), (3.3, 3.6, w * 0.3) if facing_x else (w * 0.3, 3.6, 3.3),
           pal.wood),
        mr(name + 'Roof', 'roof', (x, 6.9, z), (4.4, 1.8, w * 1.12) if facing_x else (w * 1.12, 1.8, 4.4),
           pal.roof),
    ]
    return parts

def castle(name, x, z, s, pal):
    # A castle keep on a stone base: three shrinking tiers of plaster under dark roofs, with
    # window bands and golden finials on the ridge.
    p = [mr(name + 'Base', 'box', (x, 7 * s, z), (60 * s, 14 * s, 40 * s), pal.stone),
         mr(name + 'Base2', 'box', (x, 15 * s, z), (50 * s, 2 * s, 33 * s), pal.stone2),
         mr(name + 'Wall', 'box', (x, 14.6 * s, z - 15 * s), (52 * s, 1.2 * s, 1 * s),
            pal.plaster)]
    tiers = [(36, 10, 26, 16), (28, 8, 20, 26), (20, 7, 15, 34.5), (13, 6, 10, 41.5)]
    for i, (w, h, d, y0) in enumerate(tiers):
        yc = y0 + h / 2
        p.append(mr('%sT%d' % (name, i), 'box', (x, yc * s, z), (w * s, h * s, d * s),
                    pal.plaster))
        p.append(mr('%sWin%d' % (name, i), 'box', (x, (y0 + h * 0.6) * s, z - d / 2 * s - 0.15),
                    (w * 0.8 * s, h * 0.18 * s, 0.3), pal.wood))
        p.append(mr('%sR%d' % (name, i), 'roof', (x, (y0 + h + 1.6) * s, z),
                    ((w + 9) * s, 3.6 * s, (d + 8) * s), pal.roof))
    top = (41.5 + 6 + 3.2) * s
    for k, dx in enumerate((-4.5, 4.5)):
        p.append(mr('%sFin%d' % (name, k), 'box', (x + dx * s, top + 0.8 * s, z),
                    (1.2 * s, 2.2 * s, 1.2 * s), (0.9, 0.72, 0.3)))
    return p

def pagoda(name, x, z, s, pal, lit=None):
    p = [mr(name + 'Base', 'box', (x, 1.5 * s, z), (12 * s, 3 * s, 12 * s), pal.stone)]
    for i in range(5):
        w = (9 - i * 1.2) * s
        y0 = (3 + i * 5.2) * s
        p.append(mr('%sB%d' % (name, i), 'box', (x, y0 + 2 * s, z), (w, 4 * s, w),
                    pal.pagoda_wall))
        p.append(mr('%sR%d' % (name, i), 'roof', (x, y0 + 4.4 * s, z), (w * 1.7, 1.6 * s, w * 1.7),
                    pal.roof))
        if lit:
            p.append(mr('%sL%d' % (name, i), 'box', (x, y0 + 2 * s, z - w / 2 - 0.1),
                        (w * 0.5, 1.6 * s, 0.2), lit, shader='Unlit/Texture'))
    p.append(mr(name + 'Spire', 'cylinder', (x, (3 + 5 * 5.2 + 4) * s, z), (0.8 * s, 4 * s, 0.8 * s),
                (0.75, 0.6, 0.3)))
    return p

def ground(pal, inner=24.0):
    # Earth round the course, a deeper underlay that fills any gap under the blocks' edges,
    # the street before the start and the goal street after the last block.
    g = [
        # They end short of the backdrop (the castles stand from z = 440 on), so they never
        # cover its foot; the backdrop's plain goes on beyond them.
        mr('FieldL', 'box', (-2 - inner - 300, -4.05, 145), (600, 8, 590), pal.earth),
        mr('FieldR', 'box', (-2 + inner + 300, -4.05, 145), (600, 8, 590), pal.earth),
        mr('Underlay', 'box', (-2, -6.5, 160), (2 * inner, 1, 400), pal.earth_dark),
        mr('StartStreet', 'box', (0, -0.5, -30), (2 * inner, 1, 60), pal.street),
        mr('GoalStreetFloor', 'box', (0, -0.5, 370), (2 * inner, 1, 100), pal.street),
    ]
    return g

def street_details(pal, rnd, z0, z1, prefix, start_line=False):
    # Stone gutters at the street's edges, worn ruts and a few stones, so the open street
    # before the start and after the goal is no bare plane.
    length = z1 - z0
    zc = (z0 + z1) / 2
    rut = mix(pal.street, (0, 0, 0), 0.06)
    p = []
    for k, x in enumerate((-12.9, 12.9)):
        p.append(mr('%sGutter%d' % (prefix, k), 'box', (x, 0.04, zc), (0.9, 0.1, length),
                    pal.stone))
        p.append(mr('%sGutterIn%d' % (prefix, k), 'box', (x, 0.06, zc), (0.4, 0.1, length),
                    mix(pal.stone, (0, 0, 0), 0.35)))
    for k, x in enumerate((-7.2, -4.8, 0.8, 3.2)):
        p.append(mr('%sRut%d' % (prefix, k), 'box', (x, 0.01, zc), (0.45, 0.02, length), rut))
    for k in range(14):
        p.append(mr('%sStone%d' % (prefix, k), 'box',
                    (rnd.uniform(-11.5, 11.5), 0.03, rnd.uniform(z0 + 1, z1 - 1)),
                    (rnd.uniform(0.3, 0.7), 0.06, rnd.uniform(0.3, 0.6)),
                    mix(pal.stone, pal.street, rnd.uniform(0.2, 0.6)),
                    rot=(0, rnd.uniform(0, 90), 0)))
    if start_line:
        p.append(mr(prefix + 'StartLine', 'box', (0, 0.02, -0.8), (24, 0.04, 0.5),
                    (0.96, 0.95, 0.9)))
        for k, x in enumerate((-13.6, 13.6)):
            p.append(mr('%sPost%d' % (prefix, k), 'box', (x, 1.6, -0.8), (0.35, 3.2, 0.35),
                        pal.wood))
            p.append(mr('%sPlank%d' % (prefix, k), 'box', (x, 2.7, -1.0), (1.6, 1.0, 0.1),
                        mix(pal.plaster, pal.wood, 0.15)))
            p.append(mr('%sPlankMark%d' % (prefix, k), 'box', (x, 2.7, -1.06), (1.0, 0.22, 0.04),
                        pal.vermilion))
    return p

def floors():
    # Floors the ninja stands on outside the blocks: before the start and on the goal run.
    def floor(name, z, length):
        return {'name': name, 'tag': 'Untagged', 'layer': 14, 'position': [0, -0.5, z],
                'components': [{'type': 'BoxCollider', 'size': [24, 1, length]}]}
    return group('Floors', [floor('StartFloor', -30, 60), floor('GoalFloor', 370, 100)],
                 batch=False)

def street_houses(pal, rnd, z0, z1, prefix):
    # Houses lining the street where no block stands: before the start and past the goal.
    parts = []
    i = 0
    for side in (-1, 1):
        z = z0
        while z < z1:
            d = rnd.uniform(7, 10)
            w = rnd.uniform(7, 9)
            h = rnd.uniform(4.5, 6.5)
            x = -2 + side * (15 + w / 2) if False else side * (14 + w / 2)
            parts += house('%s%d' % (prefix, i), x, z + d / 2, w, d, h, pal, rnd,
                           street_side=-side, shop=rnd.random() < 0.5,
                           storeys=2 if rnd.random() < 0.4 else 1)
            if rnd.random() < 0.5:
                parts.append(mr('%s%dLantern' % (prefix, i), 'cylinder',
                                (x - side * (w / 2 + 0.4), 3.0, z + 1.2), (0.5, 0.35, 0.5),
                                pal.lantern, shader='Unlit/Texture'))
            z += d + 0.3
            i += 1
    return parts

def torii(pal):
    # The goal: a vermilion gate over the whole street with a finish banner hung under its tie
    # beam. Children of the goal marker at x = -2, so x is shifted by +2 to centre the street.
    V, B, G = pal.vermilion, (0.08, 0.06, 0.06), (0.9, 0.72, 0.3)
    p = []
    for k, x in enumerate((-14.5, 14.5)):
        p += [mr('Pillar%d' % k, 'cylinder', (x + 2, 6, 0), (1.5, 6, 1.5), V),
              mr('Foot%d' % k, 'cylinder', (x + 2, 0.6, 0), (1.9, 0.6, 1.9), B),
              mr('Cap%d' % k, 'cylinder', (x + 2, 12.1, 0), (1.6, 0.1, 1.6), B)]
    p += [
        mr('Kasagi', 'box', (2, 13.3, 0), (37, 1.1, 2.0), B),
        mr('KasagiTipL', 'box', (2 - 19.3, 13.55, 0), (2.4, 1.1, 2.0), B, rot=(0, 0, -9)),
        mr('KasagiTipR', 'box', (2 + 19.3, 13.55, 0), (2.4, 1.1, 2.0), B, rot=(0, 0, 9)),
        mr('Shimaki', 'box', (2, 12.35, 0), (35, 0.9, 1.6), V),
        mr('Nuki', 'box', (2, 9.6, 0), (34, 0.8, 1.0), V),
        mr('Gakuzuka', 'box', (2, 11.0, 0), (0.8, 2.0, 0.8), V),
        mr('Plaque', 'box', (2, 11.0, -0.45), (2.6, 1.8, 0.2), B),
        mr('PlaqueRim', 'box', (2, 11.0, -0.4), (2.9, 2.1, 0.15), G),
        # The finish banner: white cloth, a vermilion band and indigo hems, on a rope.
        mr('BannerRope', 'box', (2, 9.1, -0.6), (27, 0.1, 0.1), (0.7, 0.58, 0.36)),
        mr('Banner', 'box', (2, 8.2, -0.6), (24, 1.7, 0.08), (0.97, 0.96, 0.92)),
        mr('BannerBand', 'box', (2, 8.2, -0.66), (24.02, 0.5, 0.06), V),
        mr('BannerHemTop', 'box', (2, 9.0, -0.66), (24.02, 0.14, 0.06), pal.indigo),
        mr('BannerHemLow', 'box', (2, 7.4, -0.66), (24.02, 0.14, 0.06), pal.indigo),
    ]
    for k in range(6):
        # Paper streamers along the rope either side of the banner.
        x = 2 + (-13 + k * 0.9 if k < 3 else 13 - (k - 3) * 0.9)
        p.append(mr('Shide%d' % k, 'box', (x, 8.6, -0.6), (0.35, 0.9, 0.05), (1, 1, 1)))
    return p

def lantern_string(name, x0, x1, z, y, pal, rnd, sag=0.9, spacing=2.0):
    parts = []
    n = int((x1 - x0) / spacing)
    for k in range(n + 1):
        t = k / n
        x = x0 + (x1 - x0) * t
        yy = y - sag * 4 * t * (1 - t)
        if 0 < k:
            xp = x0 + (x1 - x0) * (k - 1) / n
            tp = (k - 1) / n
            yp = y - sag * 4 * tp * (1 - tp)
            ang = math.degrees(math.atan2(yy - yp, x - xp))
            parts.append(mr('%sRope%d' % (name, k), 'box', ((x + xp) / 2, (yy + yp) / 2, z),
                            (math.hypot(x - xp, yy - yp) + 0.05, 0.06, 0.06), (0.15, 0.1, 0.08),
                            rot=(0, 0, ang)))
        if 0 < k < n:
            colr = rnd.choice(pal.lanterns)
            parts.append(mr('%sL%d' % (name, k), 'cylinder', (x, yy - 0.55, z), (0.7, 0.42, 0.7),
                            colr, shader='Unlit/Texture'))
            # The thin cap is a box: a round one cost 96 triangles for a few pixels, and the
            # festival's strings hold some 400 of them.
            parts.append(mr('%sC%d' % (name, k), 'box', (x, yy - 0.1, z), (0.4, 0.05, 0.4),
                            (0.1, 0.06, 0.05)))
    return parts

def firework(name, x, y, z, radius, color, rnd, rays=18):
    parts = [disc(name + 'Core', (x, y, z), radius * 0.1, (1, 1, 0.9), z_off=-2,
                  queue=Q_FIREWORKS)]
    for k in range(rays):
        a = 360.0 * k / rays + rnd.uniform(-4, 4)
        r = radius * rnd.uniform(0.75, 1.0)
        rad = math.radians(a)
        cx, cy = x + math.cos(rad) * r * 0.55, y + math.sin(rad) * r * 0.55
        parts.append(mr('%sRay%d' % (name, k), 'quad', (cx, cy, z), (r * 0.8, radius * 0.035, 1),
                        color, rot=(0, 0, a), shader='Sprite', alpha=0.85, queue=Q_FIREWORKS))
        tx, ty = x + math.cos(rad) * r, y + math.sin(rad) * r
        parts.append(disc('%sStar%d' % (name, k), (tx, ty, z), radius * 0.05,
                          mix(color, (1, 1, 1), 0.5), z_off=-1, queue=Q_FIREWORKS))
    return parts

# ---- Per-stage looks ----------------------------------------------------------------------

# The distant backdrop (sky, hills, mountains, castles, fireworks and a ground plane under
# them) is drawn on its own layer by the background camera, which never advances along the
# course; the follow camera draws everything else over it.
BG_LAYER = 20
LAYERS = [''] * 8 + ['Player', 'Enemy', 'Item', '', '', 'Wall', 'Ground', 'BridgeArea',
                     'DeepWater', '', '', '', 'Background']
# Reaches every row of the course's own scenery (the last pines stand at z = 640) from the
# run-in; what lies farther is on the background layer.
MAIN_FAR = 700
# The sky at z = 950 lies up to about 1700 deep in a view tilted up to its highest quads.
BG_FAR = 2000

def on_layer(o, layer):
    o['layer'] = layer
    for c in o.get('children', []):
        on_layer(c, layer)
    return o

def background(objs):
    return [on_layer(o, BG_LAYER) for o in objs]

def bg_ground(pal):
    # A plain under the backdrop, up to the sky's foot. Seen from the same height and pitch as
    # the follow camera, a ground point lies as deep in both views, so the follow camera's
    # nearer ground meets it without a seam or a jump in the fog. It starts 30 ahead, inside
    # even the slow-device far plane of the follow camera (40), whose ground always covers the
    # nearer part: filling the whole lower screen twice was a quarter of a two-core frame.
    return group('BackdropGround', [
        mr('Plain', 'box', (-2, -4.05, 495), (3000, 8, 930), pal.earth)], batch=False)

def common_pal(theme, **kw):
    p = Palette(street=theme['street'], plaster=theme['plaster'], wood=theme['wood'],
                roof=theme['roof'], stone=theme['stone'], stone2=mix(theme['stone'], (1, 1, 1), 0.15),
                lattice=mix(theme['wood'], (0, 0, 0), 0.2), curtains=[theme['curtain'], theme['accent']],
                lantern=theme['lantern'], indigo=(0.13, 0.2, 0.45), vermilion=(0.78, 0.2, 0.1),
                trunk=(0.3, 0.2, 0.14), pines=[theme['foliage'], mix(theme['foliage'], (0, 0, 0), 0.25)],
                willow=mix(theme['foliage'], (1, 1, 0.6), 0.15), willow2=theme['foliage'],
                walls=[theme['plaster'], mix(theme['plaster'], theme['wood'], 0.25)],
                roofs=[theme['roof'], mix(theme['roof'], (0, 0, 0), 0.15)],
                pagoda_wall=mix(theme['wood'], theme['accent'], 0.5),
                lanterns=[theme['lantern'], (0.95, 0.3, 0.15)])
    p.__dict__.update(kw)
    return p

def theme_file(stage):
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content', 'blocks', stage, 'theme.json')) as f:
        return json.load(f)

def theme_of(stage):
    return theme_file(stage)['palette']

# The course tool's defaults for a theme's light (tools/course/Theme.h).
DEFAULT_LIGHT = {'sunDirection': [-0.35, -0.85, 0.4], 'sunTint': [1.06, 1.0, 0.9],
                 'shadeTint': [0.86, 0.9, 1.0], 'skyTint': [1.0, 1.02, 1.06],
                 'groundTint': [0.74, 0.66, 0.58]}

def light_of(stage):
    light = dict(DEFAULT_LIGHT)
    light.update(theme_file(stage).get('light', {}))
    return light

def look_st01(rnd):
    th = theme_of('St01')
    pal = common_pal(th, earth=(0.5, 0.46, 0.36), earth_dark=(0.3, 0.26, 0.2))
    sky_bands = [(0.86, 0.9, 0.92), (0.74, 0.84, 0.93), (0.56, 0.72, 0.9), (0.42, 0.62, 0.88),
                 (0.33, 0.54, 0.85)]
    extra = []
    for k in range(7):
        extra += cloud('Cloud%d' % k, rnd.uniform(-500, 500), rnd.uniform(140, 380),
                       rnd.uniform(90, 170), rnd)
    far = []
    far += ridge('Hills', -900, 900, 900, -5, [rnd.uniform(40, 90) for _ in range(9)],
                 (0.62, 0.72, 0.8), rnd)
    near_town = town_rows('Town', pal, rnd, 345, 520, -260, 260, inner=16)
    side_town = (town_rows('SideL', pal, rnd, -20, 345, -140, -34, step_z=15, step_x=13) +
                 town_rows('SideR', pal, rnd, -20, 345, 34, 160, step_z=15, step_x=13,
                           skip=lambda x, z: z > 250 and x > 60))
    keep = castle('Castle', 80, 470, 1.5, pal)
    walls = estate_wall('CastleWallA', 20, 150, 420, 420, pal, h=4) + \
        estate_wall('CastleWallB', 150, 200, 420, 380, pal, h=4)
    pines = []
    for k in range(10):
        pines += pine('Pine%d' % k, rnd.uniform(25, 160), rnd.uniform(425, 445), 1.6, pal, rnd)
    scenery = [group('FarScenery', far, batch=False),
               group('Town', near_town + side_town + walls + pines),
               group('Castle', keep),
               group('StartStreet', street_houses(pal, rnd, -42, 0, 'SH')),
               group('GoalStreet', street_houses(pal, rnd, 322, 344, 'GH'))]
    rs = {'type': 'RenderSettings', 'fog': True, 'fogColor': c4(sky_bands[0]),
          'fogStartDistance': 120, 'fogEndDistance': 900, 'ambientLight': c4((0.5, 0.53, 0.6)),
          'lightDirection': [-0.35, -0.85, 0.4], 'lightColor': c4((1.0, 0.96, 0.88)),
          'clearColor': c4(sky_bands[-1])}
    return pal, sky(sky_bands, extra), scenery, rs

def look_st02(rnd):
    th = theme_of('St02')
    pal = common_pal(th, earth=(0.55, 0.44, 0.3), earth_dark=(0.3, 0.22, 0.16))
    sky_bands = [(1.0, 0.74, 0.46), (0.98, 0.66, 0.45), (0.88, 0.58, 0.5), (0.66, 0.52, 0.58),
                 (0.42, 0.44, 0.64)]
    extra = [disc('SunGlow', (-260, 60, SKY_Z), 70, (1.0, 0.85, 0.55), alpha=0.35, z_off=-3),
             disc('Sun', (-260, 60, SKY_Z), 32, (1.0, 0.93, 0.7), z_off=-4)]
    for k in range(7):
        # Long evening clouds lit from below by the low sun.
        extra += cloud('Cloud%d' % k, rnd.uniform(-600, 500), rnd.uniform(90, 300),
                       rnd.uniform(160, 300), rnd, alpha=0.7, color=(1.0, 0.74, 0.62), flat=0.45)
    far = ridge('Hills', -900, 900, 900, -5, [rnd.uniform(50, 110) for _ in range(10)],
                (0.62, 0.46, 0.5), rnd)
    far += ridge('NearHills', -700, 700, 800, -5, [rnd.uniform(30, 60) for _ in range(8)],
                 (0.46, 0.36, 0.4), rnd, queue=Q_NEAR)
    parts = []
    # Estate walls in a grid of plots along and beyond the course, each with a gatehouse, a
    # main house roof behind and pines over the wall.
    k = 0
    for side in (-1, 1):
        for z0 in range(-30, 520, 44):
            x_in = side * 30
            x_out = side * 90
            parts += estate_wall('EW%d' % k, x_in - 2, x_in - 2, z0, z0 + 40, pal)
            parts += estate_wall('EX%d' % k, x_in - 2, x_out - 2, z0 + 40.5, z0 + 40.5, pal)
            parts += gatehouse('EG%d' % k, x_in - 2, z0 + 20, 8, pal)
            parts += far_house('EH%d' % k, (x_in + x_out) / 2 - 2, z0 + 20, 30, 24, 6.5, pal, rnd)
            for j in range(2):
                parts += pine('EP%d_%d' % (k, j), x_in - 2 + side * rnd.uniform(5, 12),
                              z0 + rnd.uniform(5, 36), rnd.uniform(1.1, 1.5), pal, rnd)
            k += 1
    far_estates = []
    for j, x0 in enumerate(range(-220, 230, 60)):
        if abs(x0) < 40:
            continue
        far_estates += estate_wall('FW%d' % j, x0 - 25, x0 + 25, 360, 360, pal)
        far_estates += far_house('FH%d' % j, x0, 380, 36, 26, 8, pal, rnd)
        for q in range(3):
            far_estates += pine('FP%d_%d' % (j, q), x0 + rnd.uniform(-24, 24), rnd.uniform(362, 372),
                                rnd.uniform(1.4, 2.0), pal, rnd)
    # A great gate closing the avenue far beyond the goal.
    far_estates += gatehouse('AvenueGate', -2, 470, 30, pal, facing_x=False)
    far_estates += estate_wall('AvenueWallL', -140, -17, 470, 470, pal, h=4)
    far_estates += estate_wall('AvenueWallR', 13, 140, 470, 470, pal, h=4)
    for q in range(12):
        far_estates += pine('AP%d' % q, rnd.uniform(-200, 200), rnd.uniform(480, 520),
                            rnd.uniform(2.0, 3.0), pal, rnd)
    scenery = [group('FarScenery', far, batch=False),
               group('Estates', parts + far_estates),
               group('StartStreet', street_houses(pal, rnd, -42, 0, 'SH')),
               group('GoalStreet', street_houses(pal, rnd, 322, 344, 'GH'))]
    rs = {'type': 'RenderSettings', 'fog': True, 'fogColor': c4((0.96, 0.72, 0.52)),
          'fogStartDistance': 100, 'fogEndDistance': 850, 'ambientLight': c4((0.48, 0.4, 0.42)),
          'lightDirection': [0.72, -0.42, 0.55], 'lightColor': c4((1.0, 0.76, 0.52)),
          'clearColor': c4(sky_bands[-1])}
    return pal, sky(sky_bands, extra), scenery, rs

def look_st03(rnd):
    th = theme_of('St03')
    pal = common_pal(th, earth=(0.48, 0.5, 0.36), earth_dark=(0.28, 0.28, 0.2))
    sky_bands = [(0.88, 0.9, 0.88), (0.76, 0.85, 0.9), (0.6, 0.76, 0.9), (0.46, 0.66, 0.88),
                 (0.36, 0.56, 0.84)]
    extra = []
    for k in range(5):
        extra += cloud('Cloud%d' % k, rnd.uniform(-500, 500), rnd.uniform(200, 420),
                       rnd.uniform(100, 180), rnd, alpha=0.75)
    far = mountain('Mountain', 160, 900, 620, 230, (0.45, 0.54, 0.7), snow=(0.96, 0.97, 1.0))
    far += ridge('Hills', -900, 900, 860, -5, [rnd.uniform(25, 55) for _ in range(9)],
                 (0.55, 0.66, 0.64), rnd, queue=Q_SNOW + 5)
    parts = []
    # Side canals with stone banks, willows along them and post-town inns beyond.
    for side in (-1, 1):
        xc = -2 + side * 33
        parts.append(mr('Canal%d' % side, 'box', (xc, -0.45, 200), (8, 0.1, 700), th['water']))
        parts.append(mr('BankIn%d' % side, 'box', (xc - side * 4.4, -0.1, 200), (0.8, 0.8, 700),
                        th['stone']))
        parts.append(mr('BankOut%d' % side, 'box', (xc + side * 4.4, -0.1, 200), (0.8, 0.8, 700),
                        th['stone']))
        for k in range(20):
            z = -20 + k * 26 + rnd.uniform(-4, 4)
            parts += willow('Wil%d_%d' % (side, k), xc - side * 5.5, z, rnd.uniform(1.0, 1.3),
                            pal, rnd)
        for k in range(9):
            z = 10 + k * 60
            # A humped wooden bridge over the side canal.
            parts.append(mr('BridgeA%d_%d' % (side, k), 'ramp', (xc - side * 2.5, 0.6, z),
                            (3, 1.2, 5), th['bridge'], rot=(0, 90 * side, 0)))
            parts.append(mr('BridgeB%d_%d' % (side, k), 'ramp', (xc + side * 2.5, 0.6, z),
                            (3, 1.2, 5), th['bridge'], rot=(0, -90 * side, 0)))
            parts.append(mr('BridgeRail%d_%d' % (side, k), 'box', (xc, 1.7, z - 1.5), (10, 0.15, 0.15),
                            pal.vermilion))
        z = -30
        i = 0
        while z < 520:
            d = rnd.uniform(9, 12)
            w = rnd.uniform(9, 12)
            x = -2 + side * (39 + w / 2)
            parts += house('Inn%d_%d' % (side, i), x, z + d / 2, w, d, rnd.uniform(6.5, 8), pal, rnd,
                           street_side=-side, shop=True, storeys=2)
            parts.append(mr('InnLamp%d_%d' % (side, i), 'cylinder', (x - side * (w / 2 + 0.5), 3.0,
                                                                     z + d / 2),
                            (0.7, 0.5, 0.7), th['lantern'], shader='Unlit/Texture'))
            z += d + 0.5
            i += 1
    town = town_rows('Far', pal, rnd, 345, 560, -260, 260, inner=16, step_z=14, step_x=12)
    pines = []
    for k in range(14):
        pines += pine('RoadPine%d' % k, -2 + rnd.choice((-1, 1)) * rnd.uniform(20, 120),
                      rnd.uniform(560, 640), rnd.uniform(1.6, 2.4), pal, rnd)
    scenery = [group('FarScenery', far, batch=False),
               group('PostTown', parts + town + pines),
               group('StartStreet', street_houses(pal, rnd, -42, 0, 'SH')),
               group('GoalStreet', street_houses(pal, rnd, 322, 344, 'GH'))]
    rs = {'type': 'RenderSettings', 'fog': True, 'fogColor': c4(sky_bands[0]),
          'fogStartDistance': 110, 'fogEndDistance': 900, 'ambientLight': c4((0.52, 0.55, 0.58)),
          'lightDirection': [0.3, -0.8, 0.5], 'lightColor': c4((1.0, 0.97, 0.9)),
          'clearColor': c4(sky_bands[-1])}
    return pal, sky(sky_bands, extra), scenery, rs

def look_st04(rnd):
    th = theme_of('St04')
    pal = common_pal(th, earth=(0.1, 0.09, 0.12), earth_dark=(0.04, 0.035, 0.06),
                     lanterns=[(1.0, 0.62, 0.22), (0.95, 0.28, 0.14), (1.0, 0.82, 0.45)])
    sky_bands = [(0.28, 0.16, 0.3), (0.18, 0.12, 0.26), (0.1, 0.08, 0.2), (0.05, 0.05, 0.14),
                 (0.02, 0.03, 0.09)]
    extra = [disc('MoonGlow', (-330, 330, SKY_Z), 40, (0.7, 0.72, 0.9), alpha=0.25, z_off=-3),
             disc('Moon', (-330, 330, SKY_Z), 22, (0.98, 0.96, 0.84), z_off=-4)]
    for k in range(90):
        extra.append(disc('Star%d' % k, (rnd.uniform(-900, 900), rnd.uniform(120, 650), SKY_Z),
                          rnd.uniform(0.8, 1.8), (1, 1, 0.95), alpha=rnd.uniform(0.5, 1.0),
                          z_off=-2))
    bursts = [(-190, 230, 0.98, 0.78, 0.3, 95), (110, 300, 0.95, 0.3, 0.35, 115),
              (330, 190, 0.5, 0.95, 0.55, 80), (-420, 150, 0.6, 0.75, 1.0, 70),
              (-20, 170, 1.0, 0.55, 0.85, 60)]
    for k, (x, y, r, g, b, rad) in enumerate(bursts):
        extra += firework('Fw%d' % k, x, y, SKY_Z - 10 - k, rad, (r, g, b), rnd)
    far = ridge('Hills', -900, 900, 900, -5, [rnd.uniform(40, 80) for _ in range(9)],
                (0.08, 0.07, 0.14), rnd)
    parts = town_rows('Town', pal, rnd, 345, 540, -260, 260, inner=16, step_z=13, step_x=12)
    parts += town_rows('SideL', pal, rnd, -20, 345, -140, -34, step_z=15, step_x=13)
    parts += town_rows('SideR', pal, rnd, -20, 345, 34, 160, step_z=15, step_x=13)
    lights = []
    # Lit windows in the dark town, and lantern strings across the street and beyond.
    for k in range(120):
        x = rnd.choice((-1, 1)) * rnd.uniform(36, 200) - 2
        z = rnd.uniform(0, 520)
        lights.append(mr('Win%d' % k, 'box', (x, rnd.uniform(1.5, 4.0), z), (2.2, 1.2, 2.2),
                         (1.0, 0.74, 0.38), shader='Unlit/Texture'))
    strings = []
    for k, z in enumerate(range(8, 310, 24)):
        strings += lantern_string('LS%d' % k, -15, 13, z, 11.5, pal, rnd)
    for k, z in enumerate(range(350, 520, 30)):
        strings += lantern_string('LF%d' % k, -60, 56, z, 12, pal, rnd, sag=2.5, spacing=3)
    shrine = pagoda('Pagoda', 70, 470, 2.0, pal, lit=(1.0, 0.7, 0.35))
    stalls = []
    for k in range(10):
        # Festival stalls with lit awnings past the goal.
        side = -1 if k % 2 == 0 else 1
        z = 350 + (k // 2) * 9
        x = -2 + side * 17
        stalls += [mr('Stall%d' % k, 'box', (x, 1.1, z), (4, 2.2, 6), pal.wood),
                   mr('Awning%d' % k, 'box', (x, 2.6, z), (4.6, 0.3, 6.6),
                      (0.9, 0.3, 0.16) if k % 3 else (0.95, 0.85, 0.7), shader='Unlit/Texture')]
    scenery = [group('FarScenery', far, batch=False),
               group('NightTown', parts + shrine),
               group('NightLights', lights + strings + stalls),
               group('StartStreet', street_houses(pal, rnd, -42, 0, 'SH')),
               group('GoalStreet', street_houses(pal, rnd, 322, 344, 'GH'))]
    rs = {'type': 'RenderSettings', 'fog': True, 'fogColor': c4((0.14, 0.1, 0.22)),
          'fogStartDistance': 70, 'fogEndDistance': 700, 'ambientLight': c4((0.26, 0.23, 0.36)),
          'lightDirection': [0.35, -0.75, 0.55], 'lightColor': c4((0.4, 0.44, 0.72)),
          'clearColor': c4(sky_bands[-1])}
    return pal, sky(sky_bands, extra), scenery, rs

def look_tutorial(rnd):
    th = theme_of('Tutorial')
    pal = common_pal(th, earth=(0.52, 0.5, 0.38), earth_dark=(0.3, 0.28, 0.2))
    sky_bands = [(0.9, 0.92, 0.92), (0.78, 0.87, 0.94), (0.6, 0.76, 0.92), (0.46, 0.66, 0.9),
                 (0.38, 0.58, 0.88)]
    extra = []
    for k in range(6):
        extra += cloud('Cloud%d' % k, rnd.uniform(-500, 500), rnd.uniform(150, 380),
                       rnd.uniform(90, 160), rnd)
    far = ridge('Hills', -900, 900, 900, -5, [rnd.uniform(40, 80) for _ in range(9)],
                (0.64, 0.74, 0.8), rnd)
    town = town_rows('Town', pal, rnd, 345, 500, -240, 240, inner=16)
    town += town_rows('SideL', pal, rnd, -20, 345, -130, -34, step_z=16, step_x=14)
    town += town_rows('SideR', pal, rnd, -20, 345, 34, 150, step_z=16, step_x=14,
                      skip=lambda x, z: z > 280 and x > 60)
    keep = castle('Castle', 95, 480, 1.3, pal)
    scenery = [group('FarScenery', far, batch=False),
               group('Town', town),
               group('Castle', keep),
               group('StartStreet', street_houses(pal, rnd, -42, 0, 'SH')),
               group('GoalStreet', street_houses(pal, rnd, 322, 344, 'GH'))]
    rs = {'type': 'RenderSettings', 'fog': True, 'fogColor': c4(sky_bands[0]),
          'fogStartDistance': 120, 'fogEndDistance': 900, 'ambientLight': c4((0.54, 0.56, 0.6)),
          'lightDirection': [-0.3, -0.85, 0.45], 'lightColor': c4((1.0, 0.97, 0.9)),
          'clearColor': c4(sky_bands[-1])}
    return pal, sky(sky_bands, extra), scenery, rs

# The scenery groups that stand far beyond the goal and go on the backdrop's layer.
BACKDROP_GROUPS = {'FarScenery', 'Castle'}

ITEMS = ['Hurosiki', 'Hook', 'Mizugumo', 'Onigiri', 'Hyorou']

def stage_scene(name, builder, look, seed):
    global BAKE_LIGHT
    rnd = random.Random(seed)
    BAKE_LIGHT = light_of(name)
    pal, sky_obj, scenery, rs = look(rnd)
    BAKE_LIGHT = None
    objs = [
        {'name': 'LayerNames', 'components': [{'type': 'LayerNames', 'names': LAYERS}]},
        # The ninja starts on the run-in behind the start line and is running when input starts.
        {'name': 'Ninja', 'prefab': 'Ninja', 'position': [-2, 0, -24]},
        # The background camera draws the backdrop first and clears the screen; it follows the
        # main camera's height, side and direction from z = 0, with a far plane of its own
        # that the slow-device rule of the main camera never shortens.
        {'name': 'BGCamera', 'position': [-2, 2.38, 0], 'rotation': [24, 0, 0],
         'components': [{'type': 'Camera', 'fieldOfView': 68, 'nearClipPlane': 1,
                         'farClipPlane': BG_FAR, 'depth': -1, 'clearFlags': 2,
                         'backgroundColor': rs['clearColor'], 'cullingMask': 1 << BG_LAYER},
                        {'type': 'BGCamera', 'mParentObj': 'NinjaCamera'}]},
        # The follow camera starts where its first frame puts it, behind and above the ninja.
        # Close behind and looking down at the ninja, it needs a wide view to show the course
        # ahead and some sky. It keeps the backdrop's picture (clears only depth) and draws
        # every layer but the backdrop's, leaving out what the street's houses hide.
        {'name': 'NinjaCamera', 'tag': 'MainCamera', 'position': [-2, 2.38, -27.1],
         'components': [{'type': 'Camera', 'fieldOfView': 68, 'nearClipPlane': 0.3,
                         'farClipPlane': MAIN_FAR, 'depth': 0, 'clearFlags': 3,
                         'occlusionCulling': True,
                         'cullingMask': ~(1 << BG_LAYER), 'backgroundColor': rs['clearColor']},
                        {'type': 'Rigidbody', 'isKinematic': True},
                        {'type': 'BoxCollider', 'isTrigger': True, 'size': [0.4, 0.4, 0.4]},
                        {'type': 'NinjaCamera', 'distance': 3.1, 'height': 2.38,
                         'lookAtHeight': 1, 'mTarget': 'Ninja', 'lowFrameRate': 25,
                         'lowTerminalFar': 40}]},
        {'name': 'RenderSettings', 'components': [rs]},
    ] + background([sky_obj, bg_ground(pal)] +
                   [o for o in scenery if o['name'] in BACKDROP_GROUPS]) + [
        group('Ground', ground(pal) + street_details(pal, rnd, -42, 0, 'S', start_line=True) +
              street_details(pal, rnd, 320, 420, 'G')),
        floors(),
    ] + [o for o in scenery if o['name'] not in BACKDROP_GROUPS]
    flow = {'type': 'StageFlowBase', 'limitType': 'Unlimited', 'respawnCommand': 'StageFlow'}
    for it in ITEMS:
        flow['item' + it] = 'Item' + it
    # The enemy templates the lap's placement copies (tools/scenes/gen_enemies.py).
    flow.update({'enemyNinja': 'EnemyNinja', 'enemyNinja_ao': 'EnemyNinjaAo',
                 'enemyNinja_ki': 'EnemyNinjaKi', 'enemyCyouninM': 'EnemyCyouninM',
                 'enemyCyouninM1': 'EnemyCyouninM1', 'enemyCyouninF': 'EnemyCyouninF',
                 'enemyCyouninF1': 'EnemyCyouninF1', 'enemySamurai': 'EnemySamurai',
                 'enemyKoshimotoA': 'EnemyKoshimotoA', 'enemyKoshimotoB': 'EnemyKoshimotoB'})
    objs.append({'name': 'StageFlow', 'components': [
        flow,
        {'type': 'RespawnCommand', 'itemRestoreCommand': 'StageFlow/ItemRestore',
         'enemyRestoreCommand': 'StageFlow/EnemyRestore'}],
        'children': [{'name': 'ItemRestore', 'components': [{'type': 'ItemRestoreCommand'}]},
                     {'name': 'EnemyRestore', 'components': [{'type': 'ItemRestoreCommand'}]}]})
    if builder:
        blocks = [] if PREVIEW else [
            {'name': '%s_bl%02d' % (name, n), 'prefab': '%s_bl%02d' % (name, n),
             'position': [0, 0, 64 * n]} for n in range(10)]
        objs.append({'name': builder, 'components': [{'type': builder.replace('ST', 'ST') + 'Manager'}],
                     'children': blocks})
    else:
        blocks = [] if PREVIEW else [
            {'name': 'Tutorial_bl%02d' % n, 'prefab': 'Tutorial_bl%02d' % n,
             'position': [0, 0, 64 * n]} for n in range(5)]
        objs.append({'name': 'TutorialCourse', 'children': blocks})
    objs.append({'name': 'StartPoint', 'position': [-2, 0, 0],
                 'components': [{'type': 'StartPoint'}]})
    objs.append({'name': 'GoalPoint', 'position': [-2, 0, 336],
                 'components': [{'type': 'GoalPoint'}],
                 'children': [group('GoalGate', torii(pal))]})
    objs.append({'name': 'DebugStage', 'components': [{'type': 'DebugStageBase'}]})
    objs += interface(tutorial=builder is None)
    return {'objects': objs}

os.makedirs(OUT, exist_ok=True)
for name, builder, look, seed in (('St01', 'ST01', look_st01, 101), ('St02', 'ST02', look_st02, 202),
                                  ('St03', 'ST03', look_st03, 303), ('St04', 'ST04', look_st04, 404),
                                  ('Tutorial', None, look_tutorial, 505)):
    scene = stage_scene(name, builder, look, seed)
    with open(os.path.join(OUT, name + '.json'), 'w') as f:
        f.write(dumps(scene))
        f.write('\n')
    count = 0
    def walk(o):
        global count
        count += 1
        for c in o.get('children', []):
            walk(c)
    for o in scene['objects']:
        walk(o)
    print(name, count, 'objects')
