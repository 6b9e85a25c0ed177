# Writes the two cross-promotion templates into content/prefabs: the rotating product banner
# (OneClickView) and the more-games button (MoreGameView), laid out at the 960x640 design
# resolution for the title and stage-select scenes to place. Their pictures are the Promotion
# collection of content/sprites; the pages they open are the build's configuration
# (game/frontend/CrossPromotionPages.h, whose more-games address is repeated here).
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jsonfmt import dumps

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content', 'prefabs')

COLLECTION = 'Promotion'
MORE_GAMES_URL = 'https://www.edo-runner.example/moregames/'
# Drawing order within a template: the frame, then what sits on it.
FRAME, CONTENT = 0, 1
PRESSED = {'pressedColor': [0.85, 0.85, 0.85, 1], 'pressedScale': [0.96, 0.96, 1]}


def sprite(sprite_name, order, sliced=None):
    c = {'type': 'Sprite', 'collection': COLLECTION, 'spriteName': sprite_name, 'order': order}
    if sliced:
        c['slicedSize'] = list(sliced)
    return c


def child(name, sprite_name, pos):
    return {'name': name, 'position': [pos[0], pos[1], 0],
            'components': [sprite(sprite_name, CONTENT)]}


def button(message):
    b = {'type': 'UIButton', 'pressMessage': message}
    b.update(PRESSED)
    return b


def banner():
    # The picture is the slot's product title; the view sets it (and its language) at start.
    return {'name': 'CrossPromotionBanner',
            'components': [sprite('promo_frame', FRAME, (340, 72)), button('OpenURL'),
                           {'type': 'OneClickView', 'clickSprite': 'Picture', 'bannerNum': 0}],
            'children': [child('Lantern', 'promo_lantern', (-138, 0)),
                         child('Picture', 'ad00_jp', (22, 0))]}


def more_games():
    return {'name': 'CrossPromotionMoreGames',
            'components': [sprite('promo_button', FRAME, (80, 72)), button('OpenURL'),
                           {'type': 'MoreGameView', 'targetURL': MORE_GAMES_URL}],
            'children': [child('Icon', 'promo_more_games', (0, 0))]}


def main():
    os.makedirs(OUT, exist_ok=True)
    for prefab in (banner(), more_games()):
        with open(os.path.join(OUT, prefab['name'] + '.json'), 'w', encoding='utf-8') as f:
            f.write(dumps(prefab) + '\n')
        print('wrote', prefab['name'])


main()
