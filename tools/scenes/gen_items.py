# Writes the five pickup templates into content/prefabs.
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jsonfmt import dumps

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content', 'prefabs')

def col(c, a=1.0):
    return [round(c[0], 3), round(c[1], 3), round(c[2], 3), a]

def part(name, mesh, pos, scale, color, rot=None, shader='Diffuse'):
    o = {'name': name, 'layer': 10, 'position': list(pos), 'scale': list(scale),
         'components': [{'type': 'MeshRenderer', 'mesh': mesh,
                         'material': {'shader': shader, 'color': col(color)}}]}
    if rot:
        o['rotation'] = list(rot)
    return o

def pickup(tag, parts, radius=0.6):
    root = tag
    spin_targets = []
    for i, yaw in enumerate((120, 240, 0)):
        spin_targets.append({'name': 'Turn%d' % i, 'layer': 10, 'rotation': [0, yaw, 0]})
    model = {
        'name': 'Model', 'layer': 10, 'position': [0, -0.1, 0],
        'components': [{'type': 'MoveIsland', 'moveTargets': [
            {'position': root + '/Bob', 'time': 0.9, 'loopType': 'pingPong',
             'easeType': 'easeInOutSine'}]}],
        'children': [
            {'name': 'Spin', 'layer': 10,
             'components': [{'type': 'MoveIsland', 'moveTargets': [
                 {'position': root + '/Model/Turn%d' % i, 'time': 1.2, 'loopType': 'none',
                  'easeType': 'linear'} for i in range(3)]}],
             'children': parts},
        ] + spin_targets,
    }
    return {
        'name': root, 'tag': tag, 'layer': 10,
        # The volume the ninja touches carries the tag and the show; the idle motion lives on
        # the model, so the root stays where the course put it.
        'components': [{'type': 'SphereCollider', 'isTrigger': True, 'radius': radius},
                       {'type': 'Item'}],
        'children': [
            model,
            # The top of the bob, a sibling of the model so that it stays put while the model
            # moves.
            {'name': 'Bob', 'layer': 10, 'position': [0, 0.1, 0]},
            # Keeps enemies off the spot: their rays look for this layer and the item tag of
            # its parent.
            {'name': 'ItemSpot', 'layer': 13,
             'components': [{'type': 'BoxCollider', 'isTrigger': True,
                             'size': [0.5, 0.5, 0.5]}]},
            {'name': 'Shadow', 'layer': 2,
             'components': [{'type': 'RoundShadow', 'raycastOffsetHeight': 0.5}],
             'children': [{'name': 'ShadowDisc', 'layer': 2, 'position': [0, 0.03, 0],
                           'scale': [0.9, 0.005, 0.75],
                           'components': [{'type': 'MeshRenderer', 'mesh': 'cylinder',
                                           'blobShadow': True,
                                           'material': {'shader': 'Sprite',
                                                        'color': [0.05, 0.04, 0.03, 0.45],
                                                        'renderQueue': 3000}}]}]},
        ],
    }

INDIGO = (0.13, 0.19, 0.46)
INDIGO_DARK = (0.09, 0.12, 0.3)
WHITE = (0.95, 0.94, 0.9)
IRON = (0.2, 0.21, 0.24)
ROPE = (0.74, 0.6, 0.38)
ROPE_DARK = (0.5, 0.38, 0.22)
WOOD = (0.6, 0.42, 0.24)
WOOD_DARK = (0.34, 0.22, 0.12)
RICE = (0.97, 0.96, 0.92)
NORI = (0.07, 0.11, 0.08)
LACQUER_RED = (0.7, 0.12, 0.08)
LACQUER_BLACK = (0.08, 0.06, 0.06)
GOLD = (0.85, 0.66, 0.25)
STRAW = (0.82, 0.7, 0.42)

def hurosiki():
    # A folded cloth bundle: a flat indigo parcel, a white pattern band round it and a knot
    # with two ears on top.
    return [
        part('Cloth', 'box', (0, 0, 0), (1.0, 0.4, 0.8), INDIGO),
        part('BandAcross', 'box', (0, 0, 0), (1.02, 0.1, 0.82), WHITE),
        part('BandAlong', 'box', (0, 0, 0), (0.12, 0.42, 0.82), WHITE),
        part('Dot0', 'box', (0.3, 0.201, 0.22), (0.1, 0.01, 0.1), WHITE),
        part('Dot1', 'box', (-0.3, 0.201, 0.22), (0.1, 0.01, 0.1), WHITE),
        part('Dot2', 'box', (0.3, 0.201, -0.22), (0.1, 0.01, 0.1), WHITE),
        part('Dot3', 'box', (-0.3, 0.201, -0.22), (0.1, 0.01, 0.1), WHITE),
        part('Knot', 'box', (0, 0.27, 0), (0.22, 0.16, 0.22), INDIGO_DARK, rot=(0, 45, 0)),
        part('EarL', 'box', (-0.16, 0.36, 0), (0.24, 0.08, 0.16), INDIGO, rot=(0, 0, 35)),
        part('EarR', 'box', (0.16, 0.36, 0), (0.24, 0.08, 0.16), INDIGO, rot=(0, 0, -35)),
    ]

def hook():
    # An iron grappling hook standing in a coil of rope.
    p = [
        part('Coil', 'cylinder', (0, -0.28, 0), (0.95, 0.1, 0.95), ROPE),
        part('CoilTurn', 'cylinder', (0, -0.16, 0), (0.8, 0.05, 0.8), ROPE_DARK),
        part('CoilTop', 'cylinder', (0, -0.08, 0), (0.7, 0.05, 0.7), ROPE),
        part('CoilHole', 'cylinder', (0, -0.02, 0), (0.34, 0.02, 0.34), WOOD_DARK),
        part('Rope', 'cylinder', (0, 0.08, 0), (0.06, 0.12, 0.06), ROPE_DARK),
        part('Shaft', 'box', (0, 0.3, 0), (0.09, 0.5, 0.09), IRON),
        part('Ring', 'cylinder', (0, 0.58, 0), (0.2, 0.03, 0.2), IRON, rot=(90, 0, 0)),
    ]
    for i, yaw in enumerate((0, 120, 240)):
        # Each prong leaves the shaft's foot outward and bends up at its tip.
        import math
        a = math.radians(yaw)
        dx, dz = math.sin(a), math.cos(a)
        p.append(part('Prong%d' % i, 'box', (0.17 * dx, 0.1, 0.17 * dz), (0.07, 0.07, 0.34),
                      IRON, rot=(-20, yaw, 0)))
        p.append(part('Tip%d' % i, 'box', (0.33 * dx, 0.2, 0.33 * dz), (0.07, 0.22, 0.07),
                      IRON, rot=(-25, yaw, 0)))
    return p

def mizugumo():
    # Two round wooden water-walking rings, tied to each other with a straw cord.
    p = []
    for side, x in (('L', -0.33), ('R', 0.33)):
        p += [
            part('Rim' + side, 'cylinder', (x, 0, 0), (0.62, 0.08, 0.62), WOOD),
            part('Hole' + side, 'cylinder', (x, 0.005, 0), (0.36, 0.08, 0.36), (0.44, 0.3, 0.17)),
            part('Seat' + side, 'box', (x, 0.1, 0), (0.3, 0.05, 0.12), WOOD),
            part('Thong' + side, 'box', (x, 0.15, 0.02), (0.22, 0.04, 0.05), INDIGO),
            part('Hoop' + side, 'cylinder', (x, -0.07, 0), (0.64, 0.02, 0.64), WOOD_DARK),
        ]
    p.append(part('Cord', 'box', (0, 0.06, 0), (0.3, 0.04, 0.06), STRAW))
    return p

def onigiri():
    # A rice triangle: two wedges back to back, with a band of nori across its foot.
    return [
        part('RiceL', 'ramp', (-0.25, 0, 0), (0.5, 0.9, 0.5), RICE, rot=(0, 90, 0)),
        part('RiceR', 'ramp', (0.25, 0, 0), (0.5, 0.9, 0.5), RICE, rot=(0, -90, 0)),
        part('Base', 'box', (0, -0.38, 0), (0.96, 0.14, 0.5), RICE),
        part('Nori', 'box', (0, -0.22, 0), (0.38, 0.5, 0.54), NORI),
        part('Sesame0', 'box', (-0.1, 0.05, -0.255), (0.04, 0.02, 0.01), NORI),
        part('Sesame1', 'box', (0.12, 0.14, -0.255), (0.04, 0.02, 0.01), NORI),
    ]

def hyorou():
    # Provisions: a two-tier lacquer box with a straw-wrapped bundle tied on top.
    return [
        part('Tier0', 'box', (0, -0.26, 0), (0.9, 0.26, 0.62), LACQUER_BLACK),
        part('Tier1', 'box', (0, 0.0, 0), (0.9, 0.26, 0.62), LACQUER_RED),
        part('Lid', 'box', (0, 0.15, 0), (0.94, 0.06, 0.66), LACQUER_BLACK),
        part('Crest', 'box', (0, 0.0, -0.315), (0.16, 0.16, 0.01), GOLD, rot=(0, 0, 45)),
        part('Bundle', 'cylinder', (0, 0.33, 0), (0.3, 0.42, 0.3), STRAW, rot=(0, 0, 90)),
        part('TieL', 'cylinder', (-0.2, 0.33, 0), (0.32, 0.03, 0.32), ROPE_DARK, rot=(0, 0, 90)),
        part('TieR', 'cylinder', (0.2, 0.33, 0), (0.32, 0.03, 0.32), ROPE_DARK, rot=(0, 0, 90)),
        part('Cord', 'box', (0, -0.1, 0), (0.05, 0.58, 0.64), ROPE_DARK),
    ]

ITEMS = {'ItemHurosiki': hurosiki, 'ItemHook': hook, 'ItemMizugumo': mizugumo,
         'ItemOnigiri': onigiri, 'ItemHyorou': hyorou}

os.makedirs(OUT, exist_ok=True)
for tag, fn in ITEMS.items():
    with open(os.path.join(OUT, tag + '.json'), 'w') as f:
        f.write(dumps(pickup(tag, fn())))
        f.write('\n')
print('wrote', len(ITEMS), 'items to', OUT)
