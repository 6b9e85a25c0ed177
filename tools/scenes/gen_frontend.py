# The front end: the title scene ("Title", the program's first scene, which also holds the objects
# that live for the whole run) and the stage-select scene ("StageSelect"), with the sprite sources
# they draw from: content/sprites/FrontEndTown.json (the painted town at dusk), FrontEnd.json (the
# logo, the stage cards and thumbnails, the sliders) and FrontEndHelp.json (the help pictures).
#
#   python3 tools/scenes/gen_frontend.py content
#
# Lengths are design pixels of the 960x640 layout, origin at the screen's centre, y up; a lower z
# draws in front. The painted town stretches with the screen (x/y scalers); everything a player
# reads or presses keeps its shape (the plain scaler). Every window has a focus scope, so the
# keys and the pad reach each button, Enter presses and Escape steps back.
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jsonfmt import dumps, write  # noqa: E402
import gen_hud as hud  # noqa: E402
from gen_hud import obj, text, body, dim  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content')

FE = 'FrontEnd'
SEL = 'FrontEndSelect'
TOWN = 'FrontEndTown'
HELP = 'FrontEndHelp'
GUI = 'GUICamera'
LANGS = ('jp', 'en')

# Depths, back to front.
Z_SKY, Z_SUN, Z_MOUNTAIN, Z_CLOUD, Z_FAR, Z_CASTLE, Z_NEAR, Z_GLOW, Z_LANTERN, Z_GROUND = \
    90, 88, 86, 84, 82, 80, 78, 77, 76, 75
Z_UI, Z_WINDOW, Z_TUTORIAL = 20, 8, 6


# --- helpers ----------------------------------------------------------------------------------

def spr(name, sprite_name, pos, coll=FE, xy=False, order=0, sscale=None, flip_x=False,
        sliced=None, pivot=None, visible=True, comps=(), children=(), active=True, rot=None):
    c = hud.sprite_comp(sprite_name, coll, order=order, sliced=sliced, pivot=pivot,
                        visible=visible, sscale=sscale)
    if flip_x:
        c['flipX'] = True
    scaler = {'type': 'AutoScaleSpriteXY' if xy else 'AutoScaleSprite'}
    return obj(name, pos, [c] + list(comps) + [scaler], children, active, None, rot)


def button(name, label, pos, message, target, size=(220, 64), look='button_shu', coll='InGame',
           more=None, label_size=1.0, flip_x=False, children=(), picture_label=False):
    press = {'type': 'UIButton', 'target': target, 'pressMessage': message,
             'pressedColor': [0.82, 0.82, 0.82, 1], 'pressedScale': [0.95, 0.95, 1]}
    press.update(more or {})
    if picture_label:
        kids = [spr(name + 'Label', 'fe_label_%s_jp' % label.lower(), (0, 2, -0.1), order=2,
                    sscale=(label_size, label_size, 1))]
    else:
        kids = [text(name + 'Label', 'ui/' + label, (0, 2, -0.1), size=label_size)] if label else []
    return spr(name, look, pos, coll=coll, comps=[press], children=kids + list(children),
               sliced=size, order=1, flip_x=flip_x)


def focus(path, first, cancel=None, target=None):
    return hud.focus(path, first, cancel=cancel, target=target)


def window(name, pos, size, children, comps=(), active=True):
    return spr(name, 'window_washi', pos, coll='InGame', sliced=size, comps=comps,
               children=children, active=active)


def ribbon(name, title, pos, width, size=1.15):
    return hud.ribbon(name, title, pos, width, size=size)


# --- the painted town -------------------------------------------------------------------------

PALETTE = {
    'yoru': '#1d1b45', 'fuji': '#8a5b93', 'fuji_low': '#c07a98', 'haze': '#9a6890',
    'akane': '#e67a4e', 'dai': '#f6a65c', 'far': '#6a4a7c', 'far_low': '#7d5686',
    'near': '#2a2040', 'near_roof': '#1b1530', 'kura': '#4e3e62', 'lit': '#ffb85c',
    'lit_deep': '#f0913f', 'sumi': '#1e1612', 'shu': '#d2482b', 'bengara': '#8f3420',
    'kin': '#d6a93c', 'kin_light': '#f5dc86', 'shikkui': '#f4eee2', 'kogecha': '#3b2416',
    'ai': '#2b4170', 'kuri': '#6b4226',
}


def layer(shape, at, size, fill=None, outline=None, **kw):
    d = {'shape': shape, 'at': list(at), 'size': list(size)}
    if fill:
        d['fill'] = fill
    if outline:
        d['outline'] = outline
    d.update(kw)
    return d


def vgrad(*stops):
    return {'vertical': list(stops)}


def hgrad(*stops):
    return {'horizontal': list(stops)}


def house_sprites():
    s = []
    # A shop house: one storey, wide eaves, two lit shoji and a noren.
    s.append({'name': 'fe_house_a', 'size': [140, 120], 'layers': [
        layer('rect', (10, 38), (120, 82), 'near'),
        layer('triangle', (0, 0), (140, 32), 'near_roof'),
        layer('rect', (0, 28), (140, 10), 'near_roof'),
        layer('rect', (20, 60), (34, 24), vgrad('#ffd08a', 'lit')),
        layer('rect', (86, 60), (34, 24), vgrad('#ffc070', 'lit_deep')),
        layer('rect', (36, 60), (2, 24), 'near'), layer('rect', (102, 60), (2, 24), 'near'),
        layer('rect', (20, 71), (34, 2), 'near'), layer('rect', (86, 71), (34, 2), 'near'),
        layer('rect', (58, 88), (24, 32), 'bengara'),
        layer('rect', (69, 88), (2, 32), 'near'),
    ]})
    # Two storeys: a lower roof band and a lit upper window.
    s.append({'name': 'fe_house_b', 'size': [120, 156], 'layers': [
        layer('rect', (8, 74), (104, 82), 'near'),
        layer('rect', (0, 62), (120, 12), 'near_roof'),
        layer('rect', (20, 26), (80, 38), 'near'),
        layer('triangle', (6, 0), (108, 28), 'near_roof'),
        layer('rect', (38, 36), (44, 18), vgrad('#ffd08a', 'lit')),
        layer('rect', (59, 36), (2, 18), 'near'),
        layer('rect', (18, 96), (30, 26), vgrad('#ffc070', 'lit_deep')),
        layer('rect', (72, 96), (30, 26), vgrad('#ffd08a', 'lit')),
        layer('rect', (32, 96), (2, 26), 'near'), layer('rect', (86, 96), (2, 26), 'near'),
    ]})
    # A storehouse: plaster walls in the dusk, a heavy roof, one small window.
    s.append({'name': 'fe_house_c', 'size': [100, 136], 'layers': [
        layer('rect', (12, 30), (76, 106), 'kura'),
        layer('triangle', (0, 0), (100, 34), 'near_roof'),
        layer('rect', (4, 28), (92, 6), 'near_roof'),
        layer('rect', (12, 104), (76, 32), '#3b2f4e'),
        layer('rect', (42, 56), (16, 14), 'lit'),
    ]})
    # Far roofs in the haze.
    s.append({'name': 'fe_far_house', 'size': [96, 56], 'layers': [
        layer('rect', (8, 20), (80, 36), 'far_low'),
        layer('triangle', (0, 0), (96, 24), 'far'),
    ]})
    s.append({'name': 'fe_far_tower', 'size': [60, 110], 'layers': [
        layer('rect', (14, 34), (32, 76), 'far_low'),
        layer('triangle', (0, 18), (60, 20), 'far'),
        layer('triangle', (6, 0), (48, 22), 'far'),
        layer('rect', (26, 50), (8, 8), '#f2a56a'),
    ]})
    return s


def backdrop_sprites():
    s = [
        {'name': 'fe_sky', 'shape': 'rect', 'size': [16, 320],
         'fill': vgrad('#1c1a47', '#7a4579', '#f39a5c')},
        {'name': 'fe_ground', 'shape': 'rect', 'size': [16, 64],
         'fill': vgrad('#231a33', '#120d1a')},
        # The soft shapes are drawn at half size and shown at twice it: their edges are gradients
        # and haze, which lose nothing, and the page the title loads stays small.
        {'name': 'fe_sun', 'size': [120, 120], 'layers': [
            layer('circle', (0, 0), (120, 120), '#ffc98a26'),
            layer('circle', (12, 12), (96, 96), '#ffcf9228'),
            layer('circle', (23, 23), (74, 74), '#ffd49a40'),
            layer('circle', (39, 39), (42, 42), vgrad('#fff3c8', '#ffc46a', '#ff9b4a')),
        ]},
        {'name': 'fe_star', 'shape': 'circle', 'size': [4, 4], 'fill': '#fff4e6'},
        {'name': 'fe_mountains', 'size': [480, 105], 'layers': [
            layer('triangle', (280, 55), (260, 50), vgrad('haze', 'fuji_low')),
            layer('triangle', (-70, 60), (230, 45), vgrad('haze', 'fuji_low')),
            # The mountain: its snow follows the slope (half-width 135 over 100).
            layer('triangle', (50, 5), (270, 100), vgrad('fuji', 'fuji_low')),
            layer('triangle', (157, 5), (56, 20.5), vgrad('#fbf1f4', '#e8c8da')),
            layer('triangle', (165, 23), (12, 5), '#e8c8da', direction='down'),
            layer('triangle', (180, 23), (10, 4.5), '#e8c8da', direction='down'),
            layer('triangle', (192, 23), (12, 5), '#e8c8da', direction='down'),
        ]},
        {'name': 'fe_cloud_a', 'size': [220, 44], 'layers': [
            layer('circle', (0, 16), (120, 26), '#f7b9a6b0'),
            layer('circle', (46, 4), (96, 30), '#f9c6b0c0'),
            layer('circle', (96, 14), (124, 26), '#f2a898b0'),
        ]},
        {'name': 'fe_cloud_b', 'size': [260, 30], 'layers': [
            layer('circle', (0, 8), (160, 18), '#d99ab894'),
            layer('circle', (90, 2), (170, 22), '#e4a8bc94'),
        ]},
        {'name': 'fe_castle', 'size': [280, 250], 'layers': [
            layer('rect', (30, 186), (220, 64), '#2c2342'),
            layer('rect', (70, 140), (140, 48), '#3a2f55'),
            layer('triangle', (36, 118), (208, 26), '#231b37'),
            layer('rect', (36, 140), (208, 6), '#231b37'),
            layer('rect', (90, 90), (100, 34), '#3a2f55'),
            layer('triangle', (60, 68), (160, 26), '#231b37'),
            layer('rect', (60, 90), (160, 5), '#231b37'),
            layer('rect', (108, 44), (64, 30), '#3a2f55'),
            layer('triangle', (84, 10), (112, 38), '#231b37'),
            layer('rect', (84, 44), (112, 5), '#231b37'),
            layer('triangle', (128, 0), (24, 14), '#231b37'),
            layer('rect', (96, 156), (14, 12), 'lit'), layer('rect', (130, 156), (14, 12), 'lit'),
            layer('rect', (170, 156), (14, 12), 'lit_deep'),
            layer('rect', (118, 102), (12, 10), 'lit'), layer('rect', (150, 102), (12, 10), 'lit'),
            layer('rect', (134, 54), (12, 10), 'lit_deep'),
        ]},
        {'name': 'fe_lantern', 'size': [26, 38], 'layers': [
            layer('rect', (11, 0), (4, 4), 'sumi'),
            layer('rect', (6, 3), (14, 4), 'sumi'),
            layer('circle', (0, 5), (26, 28), vgrad('#ffa060', 'shu', 'bengara')),
            layer('rect', (1, 13), (24, 1), '#8f342080'), layer('rect', (1, 19), (24, 1), '#8f342080'),
            layer('rect', (1, 25), (24, 1), '#8f342080'),
            layer('rect', (6, 31), (14, 4), 'sumi'),
        ]},
        # Rings of faint light, so the glow fades out rather than ending at an edge.
        {'name': 'fe_glow', 'size': [100, 100], 'layers': [
            layer('circle', (0, 0), (100, 100), '#ffb45c12'),
            layer('circle', (10, 10), (80, 80), '#ffb45c18'),
            layer('circle', (20, 20), (60, 60), '#ffbe6a22'),
            layer('circle', (30, 30), (40, 40), '#ffc87a30'),
            layer('circle', (38, 38), (24, 24), '#ffd28a40'),
        ]},
        {'name': 'fe_bird', 'size': [30, 12], 'layers': [
            layer('rounded_rect', (0, 4), (17, 3), '#1e1830', radius=1.5, rotate=-22),
            layer('rounded_rect', (13, 4), (17, 3), '#1e1830', radius=1.5, rotate=22),
        ]},
    ]
    return s + house_sprites()


# The near row of houses across the screen's bottom, and the far row in the haze: (sprite, x,
# y of the sprite's centre, x scale).
def town_rows():
    rnd = random.Random(1603)
    far, near = [], []
    x = -520
    while x < 520:
        kind = 'fe_far_tower' if rnd.random() < 0.15 else 'fe_far_house'
        w = 96 if kind == 'fe_far_house' else 60
        sx = rnd.choice((0.8, 1.0, 1.2))
        y = -140 + (28 if kind == 'fe_far_tower' else 0) + rnd.randint(-6, 10)
        far.append((kind, x, y, sx))
        x += w * sx * 0.82
    x = -540
    kinds = [('fe_house_a', 140, 120), ('fe_house_b', 120, 156), ('fe_house_c', 100, 136)]
    while x < 560:
        kind, w, h = kinds[rnd.randrange(3)]
        sx = rnd.choice((0.9, 1.0, 1.1))
        near.append((kind, x, -250 + h / 2, sx))
        x += w * sx + rnd.randint(-6, 4)
    return far, near


def backdrop(with_castle=True):
    kids = [
        spr('Sky', 'fe_sky', (0, 60, Z_SKY), xy=True, coll=TOWN, sscale=(60.5, 1.8, 1)),
        spr('Sun', 'fe_sun', (-250, -92, Z_SUN), xy=True, coll=TOWN, sscale=(2, 2, 1)),
    ]
    rnd = random.Random(8)
    for i in range(14):
        sx, sy = rnd.randint(-470, 470), rnd.randint(170, 310)
        kids.append(spr('Star%d' % i, 'fe_star', (sx, sy, Z_SKY - 0.5), xy=True, coll=TOWN,
                        comps=[{'type': 'FlickerLight', 'low': 0.15, 'high': 0.8,
                                'phase': round(rnd.uniform(0, 6), 2)}]))
    kids.append(spr('Mountains', 'fe_mountains', (40, -60, Z_MOUNTAIN), xy=True, coll=TOWN,
                    sscale=(2, 2, 1)))
    clouds = [('fe_cloud_a', -320, 150, 6), ('fe_cloud_b', 180, 205, 4), ('fe_cloud_a', 420, 95, 7),
              ('fe_cloud_b', -80, 40, 5), ('fe_cloud_b', 330, 265, 3)]
    for i, (name, cx, cy, speed) in enumerate(clouds):
        kids.append(spr('Cloud%d' % i, name, (cx, cy, Z_CLOUD - i * 0.01), xy=True, coll=TOWN,
                        comps=[{'type': 'DriftingSprite', 'speed': speed, 'wrapMin': -640,
                                'wrapMax': 640}]))
    far, near = town_rows()
    for i, (kind, x, y, sx) in enumerate(far):
        kids.append(spr('Far%d' % i, kind, (x, y, Z_FAR - i * 0.001), xy=True, coll=TOWN, sscale=(sx, 1, 1)))
    if with_castle:
        kids.append(spr('Castle', 'fe_castle', (250, -104, Z_CASTLE), xy=True, coll=TOWN))
    for i, (kind, x, y, sx) in enumerate(near):
        kids.append(spr('Near%d' % i, kind, (x, y, Z_NEAR - i * 0.001), xy=True, coll=TOWN,
                        sscale=(sx, 1, 1)))
    # Lanterns hang from the eaves of every other house, each flickering on its own.
    n = 0
    for i, (kind, x, y, sx) in enumerate(near):
        if i % 2 or kind == 'fe_house_c':
            continue
        top = y + {'fe_house_a': 60, 'fe_house_b': -2}[kind] - 44
        lx = x + 52 * sx
        kids.append(spr('Glow%d' % n, 'fe_glow', (lx, top, Z_GLOW), xy=True, coll=TOWN,
                        comps=[{'type': 'FlickerLight', 'low': 0.55, 'phase': n * 1.7}]))
        kids.append(spr('Lantern%d' % n, 'fe_lantern', (lx, top, Z_LANTERN - n * 0.001), xy=True, coll=TOWN))
        n += 1
    kids.append(spr('Ground', 'fe_ground', (0, -290, Z_GROUND), xy=True, coll=TOWN, sscale=(60.5, 1.0, 1)))
    kids.append(spr('Bird', 'fe_bird', (-700, 230, Z_CLOUD - 0.5), xy=True, coll=TOWN,
                    comps=[{'type': 'DriftingSprite', 'speed': 70, 'wrapMin': -620, 'wrapMax': 620,
                            'bobHeight': 8, 'bobPeriod': 1.6, 'pause': 9}]))
    kids.append(spr('Bird2', 'fe_bird', (-740, 246, Z_CLOUD - 0.5), xy=True, coll=TOWN, sscale=(0.7, 0.7, 1),
                    comps=[{'type': 'DriftingSprite', 'speed': 70, 'wrapMin': -660, 'wrapMax': 580,
                            'bobHeight': 6, 'bobPeriod': 1.3, 'pause': 9}]))
    return obj('Backdrop', children=kids)


# --- logo and interface sprites -----------------------------------------------------------------

def text_sprite(name, jp, en, size, fill='shikkui', outline=('sumi', 3), shadow=True, font='bold'):
    d = {'name': name, 'text_jp': jp, 'text_en': en, 'size': size, 'font': font, 'fill': fill}
    if outline:
        d['outline'] = {'color': outline[0], 'width': outline[1]}
    if shadow:
        d['shadow'] = {'color': '#1e161288', 'offset': [0, 2]}
    return d


STAGES = [
    ('城下町', 'Castle Town'), ('武家屋敷', 'Samurai Quarter'), ('宿場町', 'Post Town'),
    ('夏祭り', 'Night Festival'),
]


def thumbnail_layers(i):
    frame = layer('rect', (0, 0), (190, 112), outline={'color': 'kogecha', 'width': 3})
    if i == 0:  # castle town in the evening
        return [
            layer('rect', (0, 0), (190, 112), vgrad('#6fa2d8', '#f3c69a')),
            layer('rect', (74, 34), (44, 40), '#f4eee2'),
            layer('triangle', (62, 22), (68, 16), '#3b4b6b'),
            layer('rect', (84, 12), (24, 14), '#f4eee2'),
            layer('triangle', (76, 2), (40, 14), '#3b4b6b'),
            layer('rect', (56, 70), (80, 12), '#8d8f9a'),
            layer('rect', (0, 78), (190, 34), '#6b4226'),
            layer('triangle', (-6, 64), (70, 20), '#2c2f44'), layer('rect', (0, 82), (58, 30), '#e3d6bc'),
            layer('triangle', (128, 64), (70, 20), '#2c2f44'), layer('rect', (132, 82), (58, 30), '#e3d6bc'),
            layer('rect', (14, 90), (12, 12), '#d2482b'), layer('rect', (160, 90), (12, 12), '#2b4170'),
            frame]
    if i == 1:  # samurai residences: white walls, a tiled coping, a pine
        return [
            layer('rect', (0, 0), (190, 112), vgrad('#8ec5c0', '#e7e2c6')),
            layer('rect', (0, 56), (190, 36), '#f4eee2'),
            layer('rect', (0, 50), (190, 8), '#3a3f4c'),
            layer('rect', (0, 80), (190, 12), hgrad('#4a5060', '#5c6272')),
            layer('rect', (0, 92), (190, 20), '#a58a62'),
            layer('rect', (118, 38), (8, 40), '#5a3a22'),
            layer('circle', (92, 20), (64, 26), '#2e5a3a'),
            layer('circle', (116, 8), (52, 22), '#3a6e48'),
            layer('rect', (30, 60), (28, 32), '#3b2416'), layer('triangle', (24, 50), (40, 12), '#3a3f4c'),
            frame]
    if i == 2:  # a post town under the mountains
        return [
            layer('rect', (0, 0), (190, 112), vgrad('#f2b27a', '#f8dcb0')),
            layer('triangle', (20, 14), (150, 56), '#8c7aa0'),
            layer('triangle', (-40, 34), (120, 40), '#a08cb0'),
            layer('rect', (0, 66), (190, 46), '#c29a6a'),
            layer('triangle', (70, 66), (50, 46), '#e0c090'),
            layer('rect', (0, 58), (62, 30), '#5a3a2a'), layer('triangle', (-4, 48), (70, 14), '#2c2230'),
            layer('rect', (128, 58), (62, 30), '#5a3a2a'), layer('triangle', (124, 48), (70, 14), '#2c2230'),
            layer('circle', (50, 64), (10, 12), '#e94a2a'), layer('circle', (132, 64), (10, 12), '#e94a2a'),
            layer('rect', (10, 66), (14, 12), '#ffc870'), layer('rect', (166, 66), (14, 12), '#ffc870'),
            frame]
    return [  # the summer festival at night
        layer('rect', (0, 0), (190, 112), vgrad('#111438', '#3a2a5a')),
        layer('ring', (18, 8), (54, 54), '#ffcf5a', thickness=3),
        layer('ring', (30, 20), (30, 30), '#ff7a5a', thickness=2),
        layer('ring', (120, 4), (46, 46), '#8ad0ff', thickness=3),
        layer('ring', (131, 15), (24, 24), '#f4eee2', thickness=2),
        layer('rect', (0, 44), (190, 2), '#1e1612'),
    ] + [layer('circle', (6 + 26 * k, 44), (16, 20), vgrad('#ffb060', '#d2482b')) for k in range(7)] + [
        layer('rect', (0, 80), (190, 32), '#2a1f36'),
        layer('rect', (14, 72), (60, 24), '#8f3420'), layer('rect', (14, 70), (60, 6), '#f4eee2'),
        layer('rect', (112, 72), (60, 24), '#2b4170'), layer('rect', (112, 70), (60, 6), '#f4eee2'),
        frame]


def help_pictures():
    # The pictures of the help pages: the flicks, the tools, the food and the laps, drawn the
    # same in both languages (the words are the captions' texts).
    street = [layer('rect', (0, 0), (320, 180), vgrad('#f7efe0', '#e8dcc4')),
              layer('rounded_rect', (0, 0), (320, 180), outline={'color': 'kuri', 'width': 3},
                    radius=10)]

    def ninja(x, y):
        return [layer('circle', (x + 8, y), (20, 20), '#2a2a3a'),
                layer('rect', (x + 6, y + 8), (24, 5), '#d2482b'),
                layer('rounded_rect', (x + 4, y + 18), (28, 34), '#2a2a3a', radius=8),
                layer('rect', (x + 6, y + 50), (8, 18), '#2a2a3a'),
                layer('rect', (x + 22, y + 50), (8, 18), '#2a2a3a')]

    def arrow(x, y, direction, length=60, color='#d2482b'):
        if direction == 'up':
            return [layer('rect', (x - 5, y - length + 16), (10, length - 16), color),
                    layer('triangle', (x - 16, y - length), (32, 20), color)]
        if direction == 'down':
            return [layer('rect', (x - 5, y), (10, length - 16), color),
                    layer('triangle', (x - 16, y + length - 20), (32, 20), color, direction='down')]
        if direction == 'left':
            return [layer('rect', (x - length + 16, y - 5), (length - 16, 10), color),
                    layer('triangle', (x - length, y - 16), (20, 32), color, direction='left')]
        return [layer('rect', (x, y - 5), (length - 16, 10), color),
                layer('triangle', (x + length - 20, y - 16), (20, 32), color, direction='right')]

    lanes = [layer('rect', (30 + 52 * k, 120), (3, 52), '#c8b89a') for k in range(6)]
    pages = [
        # 0: a flick up jumps.
        street + lanes[:0] + [layer('rect', (0, 150), (320, 30), '#d8c8a8')] + ninja(140, 40) +
        arrow(250, 130, 'up', 90) + [layer('circle', (238, 128), (24, 24), '#d2482b60')] +
        [layer('rect', (40, 112), (70, 38), '#8a6a4a'), layer('rect', (40, 108), (70, 6), '#5a3a22')],
        # 1: sideways flicks change lanes.
        street + lanes + ninja(142, 50) + arrow(120, 84, 'left', 70) + arrow(200, 84, 'right', 70),
        # 2: a flick down slashes.
        street + ninja(90, 56) +
        [layer('ring', (130, 30), (120, 120), '#2b417090', thickness=5),
         layer('rounded_rect', (118, 80), (110, 6), '#a3abb3', radius=3, rotate=-30),
         layer('rect', (112, 94), (16, 8), '#3b2416')] + arrow(270, 40, 'down', 90),
        # 3: the three tools.
        street + [
            layer('triangle', (24, 40), (80, 54), vgrad('#4a68a8', '#2b4170')),
            layer('rect', (62, 94), (4, 40), '#3b2416'),
            layer('ring', (132, 48), (44, 44), '#6e6a66', thickness=6),
            layer('rect', (151, 90), (6, 50), '#9a6a3e'),
            layer('circle', (218, 98), (34, 18), '#9a6a3e'), layer('circle', (256, 98), (34, 18), '#9a6a3e'),
            layer('rect', (200, 124), (100, 6), '#6fa2d8'), layer('rect', (210, 136), (80, 5), '#8ec5e8')],
        # 4: food restores life.
        street + [
            layer('triangle', (50, 36), (90, 80), '#ffffff', outline={'color': '#c8b89a', 'width': 2}),
            layer('rect', (76, 88), (38, 28), '#1e2a1e'),
            layer('rounded_rect', (180, 60), (110, 32), '#e3d6bc', radius=6),
            layer('rect', (186, 66), (98, 20), '#2b4170'),
            layer('bar', (40, 140), (240, 18), '#1e1612a8'),
            layer('bar', (44, 143), (200, 12), hgrad('#f0845a', '#d2482b'))],
        # 5: the goal gate and the laps.
        street + [
            layer('rect', (80, 40), (160, 14), '#d2482b'), layer('rect', (70, 30), (180, 10), '#1e1612'),
            layer('rect', (96, 66), (128, 8), '#d2482b'),
            layer('rect', (100, 50), (14, 110), '#d2482b'), layer('rect', (206, 50), (14, 110), '#d2482b'),
        ] + [layer('circle', (118 + 30 * k, 130), (22, 22), '#d6a93c' if k < 2 else '#c8b89a')
             for k in range(3)],
    ]
    out = []
    for i, layers in enumerate(pages):
        for lang in LANGS:
            out.append({'name': 'help%02d_%s' % (i, lang), 'size': [320, 180], 'layers': layers})
    return {'scale': [1, 2], 'palette': {'kuri': '#6b4226'}, 'sprites': out}


def town_sprites():
    return {'scale': [1, 2], 'palette': PALETTE, 'sprites': backdrop_sprites()}


# The interface looks the front end shares with the stage interface, copied from its source, so
# that the title draws from two pages of its own and loads no other.
SHARED_LOOKS = ['window_washi', 'ribbon_shu', 'ribbon_ai', 'button_shu', 'button_ai',
                'button_page_next', 'focus_ring', 'dim', 'touch_cover']


def shared_looks():
    src = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content',
                       'sprites', 'InGame.json')
    with open(src, encoding='utf-8') as f:
        ingame = json.load(f)
    by_name = {e.get('name'): e for e in ingame['sprites']}
    return ingame['palette'], [by_name[n] for n in SHARED_LOOKS]


# The title's button labels are pictures rather than run-time text: its first frame then lays out
# no text at all, which keeps the cold start short. Their words are the labels' texts.
TITLE_LABELS = ['Start', 'Tutorial', 'SignIn', 'SignOut']


def ui_text(lang, name):
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content', 'Text',
                        lang, 'ui', name + '.txt')
    with open(path, encoding='utf-8') as f:
        return f.read().strip()


def label_sprites():
    return [{'name': 'fe_label_' + n.lower(), 'text_jp': ui_text('jp', n),
             'text_en': ui_text('en', n), 'font': 'bold', 'size': 26, 'fill': 'shikkui',
             'outline': {'color': 'sumi', 'width': 3},
             'shadow': {'color': '#1e161288', 'offset': [0, 2]}} for n in TITLE_LABELS]


def frontend_sprites():
    palette, looks = shared_looks()
    s = looks + label_sprites() + [
        text_sprite('fe_logo', '江戸ランナー', 'EDO RUNNER', 104,
                    fill=vgrad('#fff6dc', '#f5d27a', '#cf862c'), outline=('sumi', 9), shadow=False),
        {'name': 'fe_brush', 'size': [660, 96], 'layers': [
            layer('bar', (0, 22), (660, 54), hgrad('#d2482b00', '#d2482be0', '#8f342020')),
            layer('bar', (30, 14), (600, 14), hgrad('#d2482b00', '#e0583aa0', '#d2482b00')),
            layer('bar', (80, 72), (520, 10), hgrad('#8f342000', '#8f3420b0', '#8f342000')),
            layer('bar', (420, 30), (200, 6), '#f0845a70'),
        ]},
        {'name': 'fe_seal', 'size': [76, 76], 'layers': [
            layer('rounded_rect', (0, 0), (76, 76), '#c8321e', radius=9,
                  outline={'color': '#f4e4d0', 'width': 3}),
            layer('rounded_rect', (7, 7), (62, 62), outline={'color': '#f4e4d0', 'width': 1.5},
                  radius=5)]},
        {'name': 'fe_seal_text', 'text': '忍', 'size': 46, 'font': 'bold', 'fill': '#fff1e0'},
        text_sprite('fe_subtitle', '― 忍びの町を駆け抜けろ ―', '~ A ninja\'s dash through old Edo ~', 28,
                    fill='#fbe9d0', outline=('sumi', 4)),
        text_sprite('fe_tap', 'タッチ・クリック・Enterで開始', 'Tap, click or press Enter', 24,
                    fill='#fbe9d0',
                    outline=('sumi', 3)),
        {'name': 'fe_card', 'size': [96, 96], 'slice': 28, 'layers': [
            layer('rounded_rect', (0, 0), (96, 96), vgrad('#f7f1e4', '#e6d9bd'), radius=14,
                  outline={'color': 'kuri', 'width': 3}),
            layer('rounded_rect', (6, 6), (84, 84), outline={'color': 'kin', 'width': 1.5}, radius=10)]},
        {'name': 'fe_plate', 'size': [48, 48], 'slice': 14, 'layers': [
            layer('rounded_rect', (0, 0), (48, 48), '#1e1612b0', radius=12)]},
    ]
    merged = dict(palette)
    merged.update(PALETTE)
    return {'scale': [1, 2], 'palette': merged, 'sprites': s}


def select_sprites():
    s = [
        {'name': 'fe_slider_track', 'size': [420, 24], 'slice': [12, 0, 12, 0], 'layers': [
            layer('bar', (0, 0), (420, 24), '#1e1612a8', outline={'color': 'kin', 'width': 2})]},
        {'name': 'fe_slider_fill', 'shape': 'rect', 'size': [16, 14], 'pivot': [0, 0.5],
         'fill': vgrad('#f0845a', 'shu', 'bengara')},
        {'name': 'fe_slider_cursor', 'size': [30, 44], 'layers': [
            layer('rounded_rect', (0, 0), (30, 44), vgrad('kin_light', 'kin', '#9c7420'), radius=8,
                  outline={'color': 'kogecha', 'width': 2}),
            layer('rect', (9, 12), (2, 20), '#9c7420'), layer('rect', (14, 12), (2, 20), '#9c7420'),
            layer('rect', (19, 12), (2, 20), '#9c7420')]},
    ]
    for i, (jp, en) in enumerate(STAGES):
        s.append(text_sprite('fe_stage%02d' % (i + 1), jp, en, 23, fill='kogecha', outline=None,
                             shadow=False))
        for lang in LANGS:
            s.append({'name': 'thum%02d_%s' % (i + 1, lang), 'size': [190, 112],
                      'layers': thumbnail_layers(i)})
    s += [
        text_sprite('fe_tag_unlocked', '解放済み', 'Unlocked', 18, fill='#fff6dc',
                    outline=('#2e6a3a', 3), shadow=False),
        text_sprite('fe_tag_locked', '未解放・挑戦可', 'Not unlocked yet', 18, fill='#fff6dc',
                    outline=('#6e6a66', 3), shadow=False),
    ]
    return {'scale': [1, 2], 'palette': PALETTE, 'sprites': s}


# --- the objects that live for the whole run --------------------------------------------------

SOUNDS = ['TitleBGM', 'GameBGM', 'Decide', 'Jump', 'Move', 'Swing', 'Landing', 'Furoshiki',
          'Mizugumo', 'Kaginawa', 'Water', 'Fall', 'Bump', 'Damage', 'GetItem', 'Slash', 'Clash',
          'GameClear', 'GameOver', 'Coin', 'Bomb', 'FlipDart', 'FlipPot', 'FlipOke']


def persistent():
    return [
        obj('Game', comps=[{'type': 'Game'}]),
        obj('SoundManager', comps=[{'type': 'SoundManager', 'rootPath': 'Sound/', 'names': SOUNDS,
                                    'fileNames': SOUNDS}]),
        obj('Fade', comps=[{'type': 'Fade', 'defaultFadeTime': 1.0, 'filter': 'FadeFilter'}],
            children=[obj('FadeFilter', active=False, comps=[{
                'type': 'MeshRenderer', 'mesh': 'screen',
                'material': {'shader': 'Sprite', 'color': [0, 0, 0, 0], 'renderQueue': 5000}}])]),
        obj('SocialManager', comps=[{'type': 'SocialManager'}]),
        obj('GameServiceActivator', comps=[{'type': 'GameServiceActivator'}]),
    ]


def scene_base():
    # No 3D world is drawn behind the painted town; the camera only clears to the night sky.
    return [
        obj('Main Camera', (0, 0, -10), comps=[{'type': 'Camera', 'cullingMask': 0,
                                               'backgroundColor': [0.11, 0.1, 0.27, 1]}]),
        obj('RenderSettings', comps=[{'type': 'RenderSettings', 'fog': False,
                                      'clearColor': [0.11, 0.1, 0.27, 1]}]),
    ]


def exit_question():
    return hud.exit_question()


# --- help window ------------------------------------------------------------------------------

def help_window(root, manager, with_ok, cancel):
    """The help window's parts under `root` (a path): the text page, the picture with its
    caption, the arrows and, on the title, the OK button."""
    w = root + '/HelpPanel'
    kids = [
        ribbon('HelpRibbon', 'HelpTitle', (0, 212, -0.1), 260),
        body('HelpText', 'HelpText', (0, 4, -0.1), pages=1, wrap=620),
        # The caption hangs from the picture, so it is shown and hidden with it.
        spr('HelpPic', 'help00_jp', (0, 40, -0.1), coll=HELP, order=1, active=False,
            sscale=(1.25, 1.25, 1),
            children=[body('HelpPicCaption', 'HelpPicture', (0, -158, -0.1), pages=6, wrap=600)]),
        button('HelpLeft', None, (-250, -190, -0.1), 'backHelpPage', manager, size=None,
               look='button_page_next', flip_x=True),
        button('HelpRight', None, (250, -190, -0.1), 'nextHelpPage', manager, size=None,
               look='button_page_next'),
    ]
    if with_ok:
        ok = button('HelpOK', 'OK', (0, -190, -0.1), 'CloseHelpWindow', manager, size=(200, 62))
        ok['active'] = False
        kids.append(ok)
    else:
        kids.append(button('HelpClose', 'Close', (0, -190, -0.1), 'CloseHelpWindow', manager,
                           size=(200, 62), look='button_ai'))
    scope, frame = focus(root, 'HelpPanel/HelpRight', cancel=cancel, target=manager)
    panel = window('HelpPanel', (0, -6, Z_WINDOW), (680, 500), kids)
    return scope, [panel, frame], {
        'helpLeftButton': w + '/HelpLeft', 'helpRightButton': w + '/HelpRight',
        'helpPic': w + '/HelpPic', 'helpText': w + '/HelpText',
        'helpPicCaption': w + '/HelpPic/HelpPicCaption'}


# --- title ------------------------------------------------------------------------------------

TITLE_UI = GUI + '/TitleUI'
# The tutorial window's manager lives apart: both managers answer "TouchGameStart".
TITLE_GUI = GUI + '/TitleUI/TitleGUI'
TITLE_SET = TITLE_UI + '/TitleSet'
HELP_SET = TITLE_UI + '/HelpSet'
TUTORIAL = TITLE_UI + '/TutorialWindow'
EXIT = GUI + '/ConfirmExit'


def logo():
    return [
        spr('LogoBrush', 'fe_brush', (-10, 150, Z_UI + 0.3), rot=(0, 0, 3)),
        spr('Logo', 'fe_logo_jp', (0, 158, Z_UI), order=2),
        spr('LogoSeal', 'fe_seal', (318, 206, Z_UI - 0.2), rot=(0, 0, -8), order=3,
            children=[spr('LogoSealText', 'fe_seal_text', (0, 0, -0.1), order=4)]),
        spr('Subtitle', 'fe_subtitle_jp', (0, 76, Z_UI), order=2),
    ]


def title_ui():
    tm, tg = TITLE_UI, TITLE_GUI
    title_kids = logo() + [
        button('StartButton', 'Start', (0, -70, Z_UI), 'TouchGameStart', tm, size=(260, 72),
               picture_label=True),
        spr('TapHint', 'fe_tap_jp', (0, -132, Z_UI), order=1),
        button('TutorialButton', 'Tutorial', (0, -200, Z_UI), 'OpenTutorial', tg,
               size=(260, 60), look='button_ai', picture_label=True),
        button('SignInButton', 'SignIn', (-370, -278, Z_UI), 'TouchOK', tm, size=(190, 52),
               look='button_ai', label_size=0.85, picture_label=True),
        button('SignOutButton', 'SignOut', (370, -278, Z_UI), 'TouchCancel', tm, size=(190, 52),
               look='button_ai', label_size=0.85, picture_label=True),
    ]
    t_scope, t_frame = focus(TITLE_SET, 'StartButton', cancel='OpenConfirmExit', target=EXIT)
    title_set = obj('TitleSet', comps=[t_scope], children=title_kids + [t_frame])

    h_scope, h_kids, refs = help_window(HELP_SET, tm, True, 'ReturnToTitle')
    help_set = obj('HelpSet', active=False, comps=[h_scope],
                   children=[dim('HelpDim', Z_WINDOW + 0.5)] + h_kids)

    tw = TUTORIAL + '/TutorialPanel'
    tut_kids = [
        ribbon('TutorialRibbon', 'TutorialTitle', (0, 128, -0.1), 260),
        body('TutorialText', 'TutorialInvite', (0, 26, -0.1), wrap=460),
        button('TutorialPlay', 'PlayTutorial', (-120, -90, -0.1), 'CloseTutorial', tg,
               size=(210, 62)),
        button('TutorialBack', 'Back', (120, -90, -0.1), 'CancelTutorial', tg, size=(210, 62),
               look='button_ai'),
    ]
    w_scope, w_frame = focus(TUTORIAL, 'TutorialPanel/TutorialPlay', cancel='CancelTutorial',
                             target=tg)
    tutorial = obj('TutorialWindow', active=False, comps=[w_scope], children=[
        dim('TutorialDim', Z_TUTORIAL + 0.5),
        window('TutorialPanel', (0, -10, Z_TUTORIAL), (540, 300), tut_kids), w_frame])

    manager = {'type': 'TitleManager', 'TitleSet': TITLE_SET, 'HelpSet': HELP_SET,
               'helpOk': HELP_SET + '/HelpPanel/HelpOK', 'confirmObj': EXIT}
    manager.update(refs)
    gui = {'type': 'TitleGUIManager', 'tutorialWindow': TUTORIAL,
           'gameStartButton': TITLE_SET + '/StartButton'}
    localized = {'type': 'LocalizedSprites',
                 'sprites': [TITLE_SET + '/Logo', TITLE_SET + '/Subtitle', TITLE_SET + '/TapHint'] +
                 [TITLE_SET + '/%s/%sLabel' % (b, b) for b in
                  ('StartButton', 'TutorialButton', 'SignInButton', 'SignOutButton')]}
    return obj('TitleUI', comps=[manager, localized],
               children=[title_set, help_set, tutorial, obj('TitleGUI', comps=[gui])])


def title_scene():
    gui = obj(GUI, comps=[{'type': 'UICamera', 'nativeResolution': [960, 640]}],
              children=[backdrop(), title_ui(), exit_question()])
    return {'objects': scene_base() + [gui] + persistent()}


# --- stage select -----------------------------------------------------------------------------

SELECT = GUI + '/StageSelectUI'
MAP = SELECT + '/mapSelectGUI'
SEL_HELP = SELECT + '/helpWindow'
OPTION = SELECT + '/optionGUI'
CARD_X = [-345, -115, 115, 345]


def stage_card(i):
    n = i + 1
    lang_counters = []
    for lang in ('Jp', 'En'):
        lang_counters.append(obj('Score' + lang, children=[
            hud.counter('ScoreNumbers%s%d' % (lang, n), 'hud_num_', 4, -6, 21, 0)]))
        lang_counters.append(obj('Lap' + lang, children=[
            hud.counter('LapNumbers%s%d' % (lang, n), 'hud_num_', 2, 57, 21, 0)]))
    kids = [
        spr('Thum', 'thum%02d_jp' % n, (0, 72, -0.1), coll=SEL, order=1),
        spr('Name', 'fe_stage%02d_jp' % n, (0, -4, -0.1), coll=SEL, order=1),
        spr('ScorePlate', 'fe_plate', (0, -52, -0.1), sliced=(186, 40), order=1, children=[
            text('ScoreCaption', 'ui/HighScore', (-44, 1, -0.1), size=0.62)] + [
            dict(c, position=[0, 0, -0.1]) for c in lang_counters[0::2]]),
        spr('LapPlate', 'fe_plate', (0, -98, -0.1), sliced=(186, 40), order=1, children=[
            text('LapCaption', 'ui/HighLap', (-44, 1, -0.1), size=0.62)] + [
            dict(c, position=[0, 0, -0.1]) for c in lang_counters[1::2]]),
        spr('TagPlate', 'fe_plate', (0, 28, -0.15), sliced=(188, 26), order=2),
        spr('Tag', 'fe_tag_locked_jp', (0, 28, -0.2), coll=SEL, order=3),
    ]
    press = {'type': 'UIButton', 'target': SELECT, 'pressMessage': 'SelectSt%02d' % n,
             'pressedColor': [0.86, 0.86, 0.86, 1], 'pressedScale': [0.97, 0.97, 1]}
    return spr('Stage%02d' % n, 'fe_card', (CARD_X[i], 30, Z_UI), sliced=(214, 262),
               comps=[press], children=kids)


def option_window():
    # The sliders hang from the screen's centre in x (the touch is measured from there), apart
    # from the panel, so that they stretch with the screen's width as the touch does.
    rows = []
    panel_kids = [ribbon('OptionRibbon', 'OptionsTitle', (0, 150, -0.1), 240)]
    for k, (kind, label, y) in enumerate((('BGM', 'BGM', 40), ('SE', 'SE', -80))):
        panel_kids.append(text(kind + 'Label', 'ui/' + label, (0, y + 42 + 6, -0.1), size=0.8))
        panel_kids.append(button(kind + 'Down', 'Minus', (-296, y, -0.1), 'VolumeDown',
                                 OPTION + '/' + kind + 'Slider', size=(64, 56), look='button_ai',
                                 more={'repeatMessage': 'VolumeDown', 'repeatDelay': 0.4,
                                       'repeatInterval': 0.12}))
        panel_kids.append(button(kind + 'Up', 'Plus', (296, y, -0.1), 'VolumeUp',
                                 OPTION + '/' + kind + 'Slider', size=(64, 56), look='button_ai',
                                 more={'repeatMessage': 'VolumeUp', 'repeatDelay': 0.4,
                                       'repeatInterval': 0.12}))
        slider = OPTION + '/' + kind + 'Slider'
        rows.append(spr(kind + 'Slider', 'fe_slider_track', (0, y - 6, Z_WINDOW - 0.2), xy=True, coll=SEL,
                        order=2, comps=[
                            {'type': 'UIButton', 'focusable': False, 'size': [460, 56]},
                            {'type': 'VolumeController', 'volumeType': k,
                             'barSprite': slider + '/Bar', 'cursorSprite': slider + '/Cursor'}],
                        children=[
            spr('Bar', 'fe_slider_fill', (-200, 0, -0.1), xy=True, coll=SEL, order=3, sscale=(25, 1, 1),
                pivot=(0, 0.5)),
            spr('Cursor', 'fe_slider_cursor', (200, 0, -0.2), xy=True, coll=SEL, order=4)]))
    panel_kids.append(button('OptionClose', 'Close', (0, -172, -0.1), 'CloseOption', SELECT,
                             size=(200, 60)))
    scope, frame = focus(OPTION, 'OptionPanel/BGMUp', cancel='CloseOption', target=SELECT)
    return obj('optionGUI', active=False, comps=[scope], children=[
        dim('OptionDim', Z_WINDOW + 0.5),
        window('OptionPanel', (0, 0, Z_WINDOW), (720, 400), panel_kids)] + rows + [frame])


def promotion(name, prefab, pos):
    fit = {'type': 'AutoScale3DGUI', 'scalingMode': 2, 'positionScalingMode': 1}
    return obj(name, pos, comps=[fit], children=[{'name': prefab, 'prefab': prefab,
                                                  'position': [0, 0, 0]}])


def select_ui():
    cards = [stage_card(i) for i in range(4)]
    bottom = [
        button('HelpButton', 'Help', (-330, -250, Z_UI), 'OpenHelpWindow', SELECT, size=(200, 58),
               look='button_ai', label_size=0.85),
        button('OptionButton', 'Options', (-110, -250, Z_UI), 'OpenOption', SELECT, size=(200, 58),
               look='button_ai', label_size=0.85),
        button('LeaderboardButton', 'Leaderboard', (110, -250, Z_UI), 'PushLeaderboard', SELECT,
               size=(200, 58), look='button_ai', label_size=0.85),
        button('AchievementButton', 'Achievements', (330, -250, Z_UI), 'PushAchievement', SELECT,
               size=(200, 58), look='button_ai', label_size=0.85),
    ]
    # The back key steps back one screen, to the title; the title asks whether to quit.
    m_scope, m_frame = focus(MAP, 'Stage01', cancel='ReturnToTitle', target=SELECT)
    map_gui = obj('mapSelectGUI', comps=[m_scope], children=[
        ribbon('SelectRibbon', 'StageSelect', (-290, 252, Z_UI), 300, size=1.3)] + cards + [
        obj('AndroidObj', children=bottom),
        obj('iOSObj', active=False),
        # The cross-promotion banner and the more-games button, from their templates; the
        # templates carry no scalers of their own, so each hangs from one that fits it.
        promotion('CrossPromotion', 'CrossPromotionBanner', (196, 252, Z_UI)),
        promotion('MoreGames', 'CrossPromotionMoreGames', (420, 252, Z_UI)),
        m_frame])
    h_scope, h_kids, refs = help_window(SEL_HELP, SELECT, False, 'CloseHelpWindow')
    help_win = obj('helpWindow', active=False, comps=[h_scope],
                   children=[dim('HelpDim', Z_WINDOW + 0.5)] + h_kids)
    manager = {
        'type': 'StageSelectManager',
        'thumObj': [MAP + '/Stage%02d/Thum' % (i + 1) for i in range(4)],
        'scoreNumbersJp': [MAP + '/Stage%02d/ScorePlate/ScoreJp/ScoreNumbersJp%d' % (i + 1, i + 1)
                           for i in range(4)],
        'scoreNumbersEn': [MAP + '/Stage%02d/ScorePlate/ScoreEn/ScoreNumbersEn%d' % (i + 1, i + 1)
                           for i in range(4)],
        'lapNumbersJp': [MAP + '/Stage%02d/LapPlate/LapJp/LapNumbersJp%d' % (i + 1, i + 1)
                         for i in range(4)],
        'lapNumbersEn': [MAP + '/Stage%02d/LapPlate/LapEn/LapNumbersEn%d' % (i + 1, i + 1)
                         for i in range(4)],
        'stageNames': [MAP + '/Stage%02d/Name' % (i + 1) for i in range(4)],
        'unlockTags': [MAP + '/Stage%02d/Tag' % (i + 1) for i in range(4)],
        'mapSelectGUI': MAP, 'helpWindow': SEL_HELP, 'optionGUI': OPTION,
        'AndroidObj': MAP + '/AndroidObj', 'iOSObj': MAP + '/iOSObj',
        'moregamesButton': MAP + '/MoreGames/CrossPromotionMoreGames',
        'leaderboardButton': MAP + '/AndroidObj/LeaderboardButton',
        'achievementButton': MAP + '/AndroidObj/AchievementButton',
    }
    manager.update(refs)
    return obj('StageSelectUI', comps=[manager], children=[map_gui, help_win, option_window()])


def select_scene():
    gui = obj(GUI, comps=[{'type': 'UICamera', 'nativeResolution': [960, 640]}],
              children=[backdrop(with_castle=True), select_ui(), exit_question()])
    return {'objects': scene_base() + [gui]}


def own_looks(o):
    """Points the shared looks at the front end's own copies."""
    if isinstance(o, dict):
        if o.get('type') == 'Sprite' and o.get('collection') == 'InGame' and \
                o.get('spriteName') in SHARED_LOOKS:
            o['collection'] = FE
        for v in o.values():
            own_looks(v)
    elif isinstance(o, list):
        for v in o:
            own_looks(v)
    return o


def main():
    write(os.path.join(OUT, 'scenes', 'Title.json'), own_looks(title_scene()))
    write(os.path.join(OUT, 'scenes', 'StageSelect.json'), own_looks(select_scene()))
    write(os.path.join(OUT, 'sprites', 'FrontEnd.json'), frontend_sprites())
    write(os.path.join(OUT, 'sprites', 'FrontEndSelect.json'), select_sprites())
    write(os.path.join(OUT, 'sprites', 'FrontEndTown.json'), town_sprites())
    write(os.path.join(OUT, 'sprites', 'FrontEndHelp.json'), help_pictures())


if __name__ == '__main__':
    main()
