# Writes the local game service's two screens, the leaderboards and the achievements, into
# content/prefabs. Both are laid out at the 960x640 design resolution; ServiceScreen scales the
# whole template to the screen and fills its rows from the service's records.
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from jsonfmt import dumps

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content', 'prefabs')

COLLECTION = 'Service'
# Drawing order within the screen (all at one depth): back to front.
VEIL, PANEL, ROW, CONTENT, TEXT = 0, 1, 2, 3, 4


def sprite(name, sprite_name, pos, order, sliced=None, pivot=None, extra=None):
    c = {'type': 'Sprite', 'collection': COLLECTION, 'spriteName': sprite_name, 'order': order}
    if sliced:
        c['slicedSize'] = list(sliced)
    if pivot:
        c['pivot'] = list(pivot)
    o = {'name': name, 'position': [pos[0], pos[1], 0], 'components': [c]}
    if extra:
        o['components'] += extra
    return o


def text(name, pos, anchor, order=TEXT, size=1.0, max_chars=0, value=''):
    c = {'type': 'TextMesh', 'collection': COLLECTION, 'font': 'service', 'text': value,
         'anchor': anchor, 'size': size, 'order': order}
    if max_chars:
        c['maxChars'] = max_chars
    return {'name': name, 'position': [pos[0], pos[1], 0], 'components': [c]}


def button(name, sprite_name, pos, root, message, release=False, sliced=None, order=CONTENT):
    b = {'type': 'UIButton', 'target': root,
         'pressedColor': [0.85, 0.85, 0.85, 1], 'pressedScale': [0.94, 0.94, 1]}
    b['releaseMessage' if release else 'pressMessage'] = message
    return sprite(name, sprite_name, pos, order, sliced=sliced, extra=[b])


def close_button(root, y):
    b = button('CloseButton', 'svc_button', (0, y), root, 'Close', release=True,
               sliced=(200, 56))
    b['children'] = [sprite('CloseText', 'svc_close_jp', (0, 1), TEXT)]
    return b


def frame(root, panel_size, panel_y, title, title_y):
    return [
        # Wider and taller than any screen once ServiceScreen has fitted it.
        sprite('Veil', 'svc_veil', (0, 0), VEIL, sliced=(1000, 680)),
        sprite('Panel', 'svc_panel', (0, panel_y), PANEL, sliced=panel_size),
        sprite('Title', title, (0, title_y), CONTENT),
    ]


def leaderboard():
    root = 'ServiceLeaderboard'
    rows_n = 5
    children = frame(root, (760, 560), -5, 'svc_title_board_jp', 262)
    children += [
        button('PreviousButton', 'svc_arrow_left', (-300, 188), root, 'PreviousPage'),
        sprite('StageTitle', 'svc_stage01_jp', (0, 188), CONTENT),
        button('NextButton', 'svc_arrow_right', (300, 188), root, 'NextPage'),
        text('PageNumber', (0, 146), 'MiddleCenter', CONTENT, size=0.8, value='1 / 4'),
    ]
    columns = [('RankHeader', 'svc_col_rank_jp', -270, None),
               ('ScoreHeader', 'svc_col_score_jp', -140, None),
               ('NameHeader', 'svc_col_name_jp', -40, (0, 0.5)),
               ('DateHeader', 'svc_col_date_jp', 235, None)]
    for name, sp, x, pivot in columns:
        children.append(sprite(name, sp, (x, 106), CONTENT, pivot=pivot))
    children.append(sprite('HeaderRule', 'svc_rule', (0, 88), CONTENT, sliced=(680, 2)))
    refs = {k: [] for k in ('rows', 'ranks', 'scores', 'names', 'dates')}
    for i in range(rows_n):
        y = 58 - 46 * i
        row = sprite('Row%d' % i, 'svc_row' if i % 2 == 0 else 'svc_row_alt', (0, y), ROW,
                     sliced=(680, 40))
        row['children'] = [
            text('Rank%d' % i, (-270, 0), 'MiddleCenter'),
            text('Score%d' % i, (-92, 0), 'MiddleRight'),
            text('Name%d' % i, (-40, 0), 'MiddleLeft', max_chars=16),
            text('Date%d' % i, (235, 0), 'MiddleCenter', size=0.9),
        ]
        children.append(row)
        refs['rows'].append('Row%d' % i)
        refs['ranks'].append('Rank%d' % i)
        refs['scores'].append('Score%d' % i)
        refs['names'].append('Name%d' % i)
        refs['dates'].append('Date%d' % i)
    children.append(sprite('EmptyNotice', 'svc_no_scores_jp', (0, -34), CONTENT))
    children.append(close_button(root, -222))
    screen = {'type': 'ServiceScreen', 'veil': 'Veil', 'stageTitle': 'StageTitle',
              'pageNumber': 'PageNumber', 'emptyNotice': 'EmptyNotice',
              'localized': ['Title', 'RankHeader', 'ScoreHeader', 'NameHeader', 'DateHeader',
                            'EmptyNotice', 'CloseText']}
    screen.update(refs)
    return {'name': root, 'components': [screen, dict(POINTER_SCOPE)], 'children': children}


# The screen is a window over the scene: a modal scope gives the pointer to its own buttons, not
# to those of the window it covers (the stage buttons' own scope). The keys stay with the screen's
# arrows and back key, so the scope takes none.
POINTER_SCOPE = {'type': 'UIFocusScope', 'modal': True, 'takesKeys': False}


def achievements():
    root = 'ServiceAchievements'
    children = frame(root, (780, 580), -10, 'svc_title_achievements_jp', 272)
    refs = {k: [] for k in ('medals', 'states', 'unlockDates')}
    localized = ['Title', 'CloseText']
    for i in range(8):
        y = 198 - 50 * i
        row = sprite('Row%d' % i, 'svc_row' if i % 2 == 0 else 'svc_row_alt', (0, y), ROW,
                     sliced=(720, 44))
        row['children'] = [
            sprite('Medal%d' % i, 'svc_medal_off', (-330, 0), CONTENT),
            sprite('Name%d' % i, 'svc_ach%02d_jp' % (i + 1), (-302, 0), TEXT, pivot=(0, 0.5)),
            sprite('State%d' % i, 'svc_locked_jp', (162, 0), TEXT),
            text('Date%d' % i, (290, 0), 'MiddleCenter', size=0.82),
        ]
        children.append(row)
        refs['medals'].append('Medal%d' % i)
        refs['states'].append('State%d' % i)
        refs['unlockDates'].append('Date%d' % i)
        localized.append('Name%d' % i)
    children.append(close_button(root, -240))
    screen = {'type': 'ServiceScreen', 'veil': 'Veil', 'localized': localized}
    screen.update(refs)
    return {'name': root, 'components': [screen, dict(POINTER_SCOPE)], 'children': children}


def main():
    os.makedirs(OUT, exist_ok=True)
    for prefab in (leaderboard(), achievements()):
        with open(os.path.join(OUT, prefab['name'] + '.json'), 'w', encoding='utf-8') as f:
            f.write(dumps(prefab) + '\n')
        print('wrote', prefab['name'])


main()
