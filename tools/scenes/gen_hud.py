# The in-stage interface of the stage scenes, drawn by the interface camera "GUICamera": the
# heads-up display with its pause menu, the banners, the results screen, the exit question and,
# in the tutorial, the chain of explanation panels. gen_scenes.py adds `interface(tutorial)` to
# every stage scene.
#
# Lengths are design pixels of the 960x640 layout, origin at the screen's centre, y up; a lower
# z draws in front. Every sprite carries a scaler: a group's root sprite is placed by the screen's
# x and y ratios and its children follow it by the smaller one, so a group keeps its shape on any
# screen. Groups whose parts must line up with a bar that follows the screen's width (the life
# bar, the progress bar, the banners the banner manager stretches) use the x/y scaler instead.
# Texts that are not picked by code (titles, questions, button labels, tutorial pages) are text
# meshes filled from content/Text/jp or en by an `AutoTextSetter`, so they follow the language.

GUI = 'GUICamera'
HUD = GUI + '/InGameGUI'
MAIN = HUD + '/mainGUI'
IDLE = MAIN + '/idleGUI'
PAUSE = HUD + '/pauseGUI'
BANNERS = GUI + '/Production'
RESULTS = GUI + '/ResultGUI'
EXIT = GUI + '/ConfirmExit'
TUTORIAL = GUI + '/TutorialGUI'
FLOW = 'StageFlow'

# Drawing depths of the layers, back to front.
Z_HUD, Z_PAUSE, Z_RESULT, Z_TUTORIAL, Z_BANNER, Z_EXIT = 10, 6, 5, 4, 3, 1


def num(x):
    return int(x) if x == int(x) else round(x, 3)


def pos3(p):
    p = tuple(p) + (0,) * (3 - len(p))
    return [num(v) for v in p]


def obj(name, pos=(0, 0, 0), comps=(), children=(), active=True, scale=None, rot=None):
    o = {'name': name}
    if not active:
        o['active'] = False
    o['position'] = pos3(pos)
    if rot:
        o['rotation'] = pos3(rot)
    if scale:
        o['scale'] = pos3(scale)
    if comps:
        o['components'] = list(comps)
    if children:
        o['children'] = list(children)
    return o


def sprite_comp(name, coll='InGame', order=0, pivot=None, sliced=None, visible=True, flip_y=False,
                sscale=None):
    c = {'type': 'Sprite', 'collection': coll, 'spriteName': name}
    if order:
        c['order'] = order
    if pivot:
        c['pivot'] = list(pivot)
    if sliced:
        c['slicedSize'] = list(sliced)
    if not visible:
        c['visible'] = False
    if flip_y:
        c['flipY'] = True
    if sscale:
        c['scale'] = pos3(sscale)
    return c


def sprite(obj_name, name, pos, coll='InGame', xy=False, comps=(), children=(), active=True,
           scale=None, rot=None, **kw):
    scaler = {'type': 'AutoScaleSpriteXY' if xy else 'AutoScaleSprite'}
    return obj(obj_name, pos, [sprite_comp(name, coll, **kw)] + list(comps) + [scaler], children,
               active, scale, rot)


def anchor(obj_name, pos=(0, 0, 0), xy=False, children=(), active=True):
    # An invisible sprite that a group's parts hang from, so that they scale about it.
    return sprite(obj_name, 'touch_cover', pos, xy=xy, children=children, active=active,
                  visible=False)


def text(obj_name, file, pos=(0, 0, -0.1), font='label', coll='Labels', size=1.0, pages=1,
         wrap=0, spacing=1.0):
    # A text mesh in the display language; it follows its parent sprite's scaling by its own
    # local position and scale, and sits at its parent's origin unless told otherwise.
    mesh = {'type': 'TextMesh', 'collection': coll, 'font': font, 'anchor': 'MiddleCenter',
            'alignment': 'Center'}
    if size != 1.0:
        mesh['size'] = size
    if wrap:
        mesh['wrapWidth'] = wrap
    if spacing != 1.0:
        mesh['lineSpacing'] = spacing
    setter = {'type': 'AutoTextSetter', 'textFileName': file}
    # Sizes by the smaller screen ratio (UseMin, 0), position in its parent (Local, 1).
    if pages != 1:
        setter['pageNum'] = pages
    return obj(obj_name, pos, [mesh, setter,
                               {'type': 'AutoScale3DGUI', 'scalingMode': 0,
                                'positionScalingMode': 1}])


def body(obj_name, file, pos=(0, 0, -0.1), pages=1, wrap=440):
    return text(obj_name, file, pos, font='help', coll='Fonts', size=1.0, pages=pages, wrap=wrap,
                spacing=1.1)


def button(obj_name, label, pos, message, target, size=(220, 64), look='button_shu', extra=(),
           keys=None, more=None):
    press = {'type': 'UIButton', 'target': target, 'pressMessage': message,
             'pressedColor': [0.82, 0.82, 0.82, 1], 'pressedScale': [0.95, 0.95, 1]}
    press.update(more or {})
    if keys:
        press['key'], press['padButton'] = keys
    kids = [text(obj_name + 'Label', 'ui/' + label, (0, 2, -0.1))] if label else []
    return sprite(obj_name, look, pos, comps=[press], children=kids + list(extra), sliced=size,
                  order=1)


def ribbon(obj_name, title, pos, width, look='ribbon_shu', size=1.15):
    return sprite(obj_name, look, pos, sliced=(width, 56), order=1,
                  children=[text(obj_name + 'Title', 'ui/' + title, (0, 2, -0.1), size=size)])


def counter(obj_name, base, digits, x0, step, y, align='RightAligned', shown='units', xy=False,
            coll='InGame', count_up=0):
    # A NumberCounter at its parent's origin (its own offset would not be scaled) whose digit
    # sprites carry the positions.
    names = ['%sD%d' % (obj_name, i) for i in range(digits)]
    kids = []
    for i, n in enumerate(names):
        visible = shown == 'all' or (shown == 'units' and i == digits - 1) or \
            (shown == 'first' and i == 0)
        kids.append(sprite(n, base + '0', (x0 + step * i, y, -0.1), coll=coll, xy=xy,
                           visible=visible, order=2))
    c = {'type': 'NumberCounter', 'baseSpriteName': base, 'align': align, 'numbers': names}
    if count_up:
        c['countUpTime'] = count_up
    return obj(obj_name, comps=[c], children=kids)


def dim(obj_name, z):
    # Darkens the play behind a window; stretched over the whole screen.
    return sprite(obj_name, 'dim', (0, 0, z), xy=True, sliced=(960, 640))


def focus(scope_path, first, cancel=None, target=None, modal=True, keys=True):
    """A window's keyboard and pad focus: the component and the frame that shows it (a child of
    the window that the focus scope moves around the focused button)."""
    c = {'type': 'UIFocusScope', 'firstFocus': scope_path + '/' + first,
         'focusFrame': scope_path + '/FocusFrame', 'framePadding': [9, 9]}
    if cancel:
        c['cancelMessage'] = cancel
        c['target'] = target or scope_path
    if not modal:
        c['modal'] = False
    if not keys:
        c['takesKeys'] = False
    frame = obj('FocusFrame', comps=[sprite_comp('focus_ring', order=2, sliced=(64, 64),
                                                 visible=False)])
    return c, frame


# --- heads-up display -------------------------------------------------------------------------

# The life bar: the right end sits at (-88, -212) from its parent (the display puts it there), so
# the pieces hang from an anchor above and to the right of the bar, and the middle (5 pixels
# wide, stretched up to 38 times) runs from the left end to the right end.
LIFE_Y = 240
LIFE_LEFT = -421
LIFE_ANCHOR = (LIFE_LEFT + 284, LIFE_Y + 212)
PROGRESS_Y = 278
PROGRESS_X = -415  # the running icon travels from here 240 pixels to the right


def life_bar():
    y = -212
    return anchor('LifeGage', LIFE_ANCHOR + (Z_HUD,), xy=True, children=[
        sprite('LifeBase', 'life_bar_base', (-183, y, 0), xy=True, sliced=(208, 18)),
        sprite('LifeGageLeft', 'life_gage_left', (-278, y, -0.1), xy=True, pivot=(1, 0.5),
               order=1),
        sprite('LifeGageCenter', 'life_gage_center', (-278, y, -0.1), xy=True, pivot=(0, 0.5),
               scale=(38, 1, 1), order=1),
        sprite('LifeGageRight', 'life_gage_right', (-88, y, -0.1), xy=True, pivot=(0, 0.5),
               order=1),
        sprite('LifeFrame', 'life_bar_up', (-183, y, -0.2), xy=True, order=2),
    ])


def progress_bar():
    return [
        sprite('KyoriBase', 'kyori_bar_base', (PROGRESS_X - 8, PROGRESS_Y, Z_HUD), xy=True,
               pivot=(0, 0.5)),
        sprite('RunningProgress', 'kyori_bar', (PROGRESS_X, PROGRESS_Y, Z_HUD - 0.1), xy=True,
               pivot=(0, 0.5), scale=(0, 1, 1), order=1),
        sprite('KyoriGoal', 'kyori_goal', (PROGRESS_X + 255, PROGRESS_Y + 8, Z_HUD - 0.2), order=2),
        sprite('RunningIcon', 'kyori_anime00', (PROGRESS_X, PROGRESS_Y + 14, Z_HUD - 0.3), order=3),
    ]


def score_plate():
    # Left-aligned, so the score starts right after the coin whatever its length.
    return sprite('ScorePlate', 'hud_plate', (305, 284, Z_HUD), sliced=(170, 58), children=[
        sprite('Koban', 'koban', (-58, 0, -0.1), order=1),
        counter('ScoreNumbers', 'score_num_', 4, -26, 24, 0, align='LeftAligned', shown='first'),
    ])


TOOLS = [('Kaginawa', 'icon_kaginawa'), ('Hurosiki', 'icon_hurosiki'),
         ('Mizugumo', 'icon_mizugumo')]


def tool_plate():
    kids = []
    for i, (tool, icon) in enumerate(TOOLS):
        x = -106 + 106 * i
        kids.append(sprite(tool + 'Icon', icon, (x - 20, 0, -0.1), coll='Interface', order=1))
        kids.append(counter(tool.lower() + 'Numbers', 'hud_num_', 2, x + 16, 20, 0))
    return sprite('ToolPlate', 'hud_plate', (-310, -286, Z_HUD), sliced=(318, 60), children=kids)


def idle_gui():
    return obj('idleGUI', children=progress_bar() + [
        life_bar(),
        score_plate(),
        tool_plate(),
        # P or the pad's start button pauses too.
        button('PauseButton', None, (436, 284, Z_HUD), 'ShowPauseMenu', HUD, size=None,
               look='button_pause', keys=('p', 'start')),
        button('LockButton', None, (436, 210, Z_HUD), 'ChangePlayerCamera', HUD, size=None,
               look='button_cameralock_off'),
    ])


def clear_target():
    # The mission panel: nothing in a lap opens it, but the display's operations need it whole.
    kids = [ribbon('ClearTargetRibbon', 'ClearTargetTitle', (0, 72, -0.1), 180)]
    for lang, x_text, x_num in (('jp', -55, 70), ('en', -75, 95)):
        holder = obj('Limit' + lang.capitalize(), active=False, children=[
            sprite('MissionText', 'game_moji_time_' + lang, (x_text, -12, -0.1), order=1)])
        kids.append(holder)
        kids.append(counter('LimitNum_' + lang, 'result_num_', 2, x_num, 30, -12, shown='none'))
    fall = {'type': 'FallBouncingAnimation', 'targetPositions': [[0, 150]], 'moveTimes': [0.8],
            'easeType': 'easeOutBounce'}
    return sprite('clearTarget', 'window_washi', (0, 760, Z_BANNER + 0.5), sliced=(420, 150),
                  comps=[fall], children=kids, active=False)


def pause_gui():
    confirm = []
    for kind, y, ok_message in (('Retry', 45, 'Restart'), ('Retire', -140, 'GotoTitle')):
        # The keys start on "no": Enter by habit must not throw the lap away.
        scope, frame = focus(PAUSE + '/' + kind.lower() + 'Window', kind + 'NoButton',
                             cancel='Close%sWindow' % kind, target=PAUSE)
        confirm.append(sprite(kind.lower() + 'Window', 'window_washi', (200, y, Z_PAUSE - 1),
                              sliced=(380, 180), active=False, comps=[scope], children=[
            body(kind + 'Question', 'ui/%sQuestion' % kind, (0, 28, -0.1), wrap=340),
            # The display points the OK buttons at the stage flow; the scene does too.
            button(kind + 'OKButton', 'Yes', (-85, -46, -0.1), ok_message, FLOW, size=(140, 60)),
            button(kind + 'NoButton', 'No', (85, -46, -0.1), 'Close%sWindow' % kind, PAUSE,
                   size=(140, 60), look='button_ai'),
            frame,
        ]))
    window = sprite('PauseWindow', 'window_washi', (-190, -20, Z_PAUSE - 0.5), sliced=(340, 330),
                    children=[
        ribbon('PauseRibbon', 'PauseTitle', (0, 163, -0.1), 230),
        button('ResumeButton', 'Resume', (0, 78, -0.1), 'ClosePauseMenu', HUD, size=(250, 66)),
        button('RetryButton', 'Retry', (0, -8, -0.1), 'OpenRetryWindow', PAUSE, size=(250, 66),
               look='button_ai'),
        button('RetireButton', 'Retire', (0, -94, -0.1), 'OpenRetireWindow', PAUSE,
               size=(250, 66), look='button_ai'),
    ])
    scope, frame = focus(PAUSE, 'PauseWindow/ResumeButton', cancel='ClosePauseMenu', target=HUD)
    return obj('pauseGUI', active=False,
               comps=[{'type': 'PauseMenu', 'retryWindow': PAUSE + '/retryWindow',
                       'retireWindow': PAUSE + '/retireWindow'}, scope],
               children=[dim('PauseDim', Z_PAUSE + 0.5), window] + confirm + [frame])


def in_game_gui():
    # While the lap's opening banners run, the cover keeps touches off the buttons (the keys
    # stay with play).
    cover_scope = {'type': 'UIFocusScope', 'takesKeys': False}
    touch_cover = sprite('touchCover', 'touch_cover', (0, 0, Z_BANNER + 0.8), xy=True,
                         sscale=(120, 80, 1), comps=[{'type': 'UIButton'}, cover_scope],
                         active=False)
    manager = {
        'type': 'InGameGUIManager',
        'resultGUI': RESULTS, 'idleGUI': IDLE, 'pauseGUI': PAUSE,
        'lockButton': IDLE + '/LockButton',
        'retryOKButton': PAUSE + '/retryWindow/RetryOKButton',
        'retireOKButton': PAUSE + '/retireWindow/RetireOKButton',
        'kaginawaNumbers': IDLE + '/ToolPlate/kaginawaNumbers',
        'hurosikiNumbers': IDLE + '/ToolPlate/hurosikiNumbers',
        'mizugumoNumbers': IDLE + '/ToolPlate/mizugumoNumbers',
        'scoreNumbers': IDLE + '/ScorePlate/ScoreNumbers',
        'LifeGageLeft': IDLE + '/LifeGage/LifeGageLeft',
        'LifeGageCenter': IDLE + '/LifeGage/LifeGageCenter',
        'LifeGageRight': IDLE + '/LifeGage/LifeGageRight',
        'LifeFrameSprite': IDLE + '/LifeGage/LifeFrame',
        'RunningProgress': IDLE + '/RunningProgress',
        'RunningIcon': IDLE + '/RunningIcon',
        'pauseButton': IDLE + '/PauseButton',
        'mainGUI': MAIN,
        'touchCover': HUD + '/touchCover',
        'clearTarget': HUD + '/clearTarget',
        'LimitNum': [HUD + '/clearTarget/LimitJp', HUD + '/clearTarget/LimitEn'],
    }
    idle = idle_gui()
    # The lock button belongs to a camera this runner does not offer; it starts hidden.
    for o in idle['children']:
        if o['name'] == 'LockButton':
            o['active'] = False
    return obj('InGameGUI', comps=[manager], children=[
        obj('mainGUI', children=[idle]),
        pause_gui(),
        touch_cover,
        clear_target(),
    ])


# --- banners ----------------------------------------------------------------------------------

BANNER_START_Y = 760  # above the top of any screen; the fall starts here


def text_width(name):
    return BANNER_TEXT_WIDTHS[name]


# Widths of the banner texts (design pixels, as the atlas tool draws them); a banner's seal and
# text are centred together on its band.
BANNER_TEXT_WIDTHS = {
    'banner_tutorial': 259, 'banner_game_start': 173, 'banner_ob': 458, 'banner_failed': 201,
    'banner_time_over': 334, 'banner_course_cleared': 509, 'banner_hole_in_one': 397,
    'banner_retry': 182, 'banner_tutorial_completed': 612,
}
SEAL = 72
SEAL_GAP = 26


def sealed_banner(obj_name, name, pos, anim, height=120, xy=False, active=False, scale=None):
    w = text_width(name)
    total = SEAL + SEAL_GAP + w
    seal_x = -total / 2 + SEAL / 2
    text_x = -total / 2 + SEAL + SEAL_GAP + w / 2
    kids = [
        sprite(obj_name + 'Seal', 'seal', (seal_x, 0, -0.1), xy=xy, order=1, children=[
            sprite(obj_name + 'SealText', name + '_seal', (0, 0, -0.1), coll='Banners', xy=xy,
                   order=2)]),
        sprite(obj_name + 'Text', name, (text_x, 0, -0.1), coll='Banners', xy=xy, order=1),
    ]
    return sprite(obj_name, 'banner_band', pos, coll='Banners', xy=xy, comps=[anim],
                  children=kids, active=active, sliced=(total + 150, height), scale=scale)


def fall(y, message=None, time=0.9):
    a = {'type': 'FallBouncingAnimation', 'targetPositions': [[0, y]], 'moveTimes': [time],
         'easeType': 'easeOutBounce'}
    if message:
        a['targetObject'] = BANNERS
        a['methodName'] = message
    return a


def grow(message=None, time=0.4):
    a = {'type': 'ScaleBouncingAnimation', 'lastScale': [1, 1], 'scalingTime': time}
    if message:
        a['targetObject'] = BANNERS
        a['methodName'] = message
    return a


LAP_Y = 160


def lap_banners():
    start = (0, BANNER_START_Y, Z_BANNER)
    jp = sprite('LapJp', 'banner_band', start, coll='Banners', xy=True, sliced=(440, 120),
                active=False, comps=[fall(LAP_Y, 'EndLapJpAnimation')], children=[
        counter('LapJpNumbers', 'lap_num_', 2, -92, 44, 0, coll='Banners', xy=True),
        sprite('LapJpText', 'banner_lap_jp', (45, 0, -0.1), coll='Banners', xy=True, order=1),
    ])
    en = sprite('LapEn', 'banner_band', start, coll='Banners', xy=True, sliced=(440, 120),
                active=False, comps=[fall(LAP_Y, 'EndLapEnAnimation')], children=[
        sprite('LapEnText', 'banner_lap_en', (-52, 0, -0.1), coll='Banners', xy=True, order=1),
        counter('LapEnNumbers', 'lap_num_', 2, 42, 44, 0, align='LeftAligned', shown='first',
                coll='Banners', xy=True),
    ])
    restart = []
    for lang in ('Jp', 'En'):
        restart.append(sprite('LapRestart' + lang, 'banner_band', start, coll='Banners', xy=True,
                              sliced=(520, 120), active=False,
                              comps=[fall(LAP_Y, 'EndLapRestart%sAnimation' % lang)], children=[
            sprite('LapRestart%sText' % lang, 'banner_lap_restart_' + lang.lower(),
                   (0, 0, -0.1), coll='Banners', xy=True, order=1)]))
    return [jp, en] + restart


def production():
    start = (0, BANNER_START_Y, Z_BANNER)
    centre = (0, -30, Z_BANNER - 0.2)
    small = (0.05, 0.05, 1)
    b = lap_banners() + [
        sealed_banner('TutorialBanner', 'banner_tutorial', start, fall(40, 'EndTutorialAnimation')),
        sealed_banner('GameStart', 'banner_game_start', centre, grow('EndGameStartAnimation'),
                      height=150, scale=small),
        sealed_banner('RetryBanner', 'banner_retry', start, fall(60, 'EndRetryAnimation')),
        sealed_banner('OBBanner', 'banner_ob', start, fall(60, 'EndOBAnimation')),
        sealed_banner('FailedBanner', 'banner_failed', start, fall(60)),
        sealed_banner('TimeOverBanner', 'banner_time_over', start, fall(60, 'EndTimeOverAnimation')),
        sealed_banner('CourseClearedBanner', 'banner_course_cleared', centre,
                      grow('EndCourceClearedAnimation'), height=130, scale=small),
        sealed_banner('HoleInOneBanner', 'banner_hole_in_one', centre, grow(), height=130,
                      scale=small),
        sealed_banner('TutorialCompletedBanner', 'banner_tutorial_completed', centre,
                      grow('EndTutorialCompletedAnimation'), height=130, scale=small),
    ]
    p = BANNERS + '/'
    manager = {
        'type': 'ProductionManager',
        'OBAnimation': p + 'OBBanner', 'FailedAnimation': p + 'FailedBanner',
        'timeOverAnimation': p + 'TimeOverBanner',
        'courceClearedAnimation': p + 'CourseClearedBanner',
        'holeInOneAnimation': p + 'HoleInOneBanner', 'retryAnimation': p + 'RetryBanner',
        'TutorialAnimation': p + 'TutorialBanner', 'TutorialCompleted': p + 'TutorialCompletedBanner',
        'gameStart': p + 'GameStart',
        'lapEnAnimation': p + 'LapEn', 'lapJpAnimation': p + 'LapJp',
        'lapEnNumbers': p + 'LapEn/LapEnNumbers', 'lapJpNumbers': p + 'LapJp/LapJpNumbers',
        'lapRestartJpAnimation': p + 'LapRestartJp', 'lapRestartEnAnimation': p + 'LapRestartEn',
    }
    return obj('Production', comps=[manager], children=b)


# --- results ----------------------------------------------------------------------------------

def new_record(obj_name, pos):
    # A stamp that needs no language of its own; its words come from the texts.
    return sprite(obj_name, 'new_record_tag', pos, order=3, rot=(0, 0, 8), active=False,
                  children=[text(obj_name + 'Text', 'ui/NewRecord', (0, 1, -0.1), size=0.8)])


def results():
    r = RESULTS + '/ResultBoard/'
    board = sprite('ResultBoard', 'window_washi', (0, -10, Z_RESULT), sliced=(560, 400),
                   children=[
        sprite('StageTitle', 'Stage01_jp', (0, 118, -0.1), coll='Interface', order=1),
        sprite('ScoreCaption', 're_score_jp', (-150, 42, -0.1), order=1),
        # The results count up to the lap's score and laps as the board appears.
        counter('ScoreNumbersJp', 'result_num_', 4, -10, 32, 42, count_up=1.2),
        counter('ScoreNumbersEn', 'result_num_', 4, -10, 32, 42, count_up=1.2),
        new_record('NewScore', (176, 64, -0.2)),
        sprite('LapCaption', 're_lap_jp', (-150, -28, -0.1), order=1),
        counter('LapNumbersJp', 'result_num_', 2, 54, 32, -28, count_up=0.6),
        counter('LapNumbersEn', 'result_num_', 2, 54, 32, -28, count_up=0.6),
        new_record('NewLap', (176, -6, -0.2)),
        sprite('Unlock', 'stage_unlock_jp', (0, -92, -0.1), order=1, active=False),
    ])
    # The keys start on the way on; the back key does nothing over the results, so that a stray
    # press does not throw a next lap away.
    clear_scope, clear_frame = focus(RESULTS + '/clearSet', 'ClearAnchor/NextLapButton')
    clear = obj('clearSet', active=False, comps=[clear_scope], children=[
        anchor('ClearAnchor', (0, 0, Z_RESULT - 0.5), children=[
            ribbon('ClearRibbon', 'ResultClear', (0, 190, -0.1), 320, size=1.4),
            button('NextLapButton', 'NextLap', (-125, -168, -0.1), 'NextRound', RESULTS),
            button('ClearStageSelectButton', 'StageSelect', (125, -168, -0.1),
                   'ReturnStageSelect', RESULTS, look='button_ai'),
        ]), clear_frame])
    over_scope, over_frame = focus(RESULTS + '/gameoverSet', 'GameOverAnchor/GameOverRetryButton')
    over = obj('gameoverSet', active=False, comps=[over_scope], children=[
        anchor('GameOverAnchor', (0, 0, Z_RESULT - 0.5), children=[
            ribbon('GameOverRibbon', 'ResultGameOver', (0, 190, -0.1), 320, look='ribbon_ai',
                   size=1.4),
            # A retry starts the stage again from its first lap, with no score.
            button('GameOverRetryButton', 'Retry', (-125, -168, -0.1), 'RetryStage', RESULTS),
            button('GameOverStageSelectButton', 'StageSelect', (125, -168, -0.1),
                   'ReturnStageSelect', RESULTS, look='button_ai'),
        ]), over_frame])
    manager = {
        'type': 'ResultGUIManager',
        'gameoverSet': RESULTS + '/gameoverSet', 'clearSet': RESULTS + '/clearSet',
        'scoreNumbersJp': r + 'ScoreNumbersJp', 'scoreNumbersEn': r + 'ScoreNumbersEn',
        'lapNumbersJp': r + 'LapNumbersJp', 'lapNumbersEn': r + 'LapNumbersEn',
        'scoreFontSprite': r + 'ScoreCaption', 'lapFontSprite': r + 'LapCaption',
        'titleSprite': r + 'StageTitle', 'unlockSprite': r + 'Unlock',
        'newScoreSprite': r + 'NewScore', 'newLapSprite': r + 'NewLap',
    }
    return obj('ResultGUI', comps=[manager],
               children=[dim('ResultDim', Z_RESULT + 0.5), board, clear, over])


# --- exit question ----------------------------------------------------------------------------

def exit_question():
    window = sprite('ExitWindow', 'window_washi', (0, 60, Z_EXIT), sliced=(520, 180), children=[
        body('ExitText', 'ui/ExitQuestion', (0, 34, -0.1)),
        button('QuitButton', 'Quit', (-115, -38, -0.1), 'PressQuit', EXIT, size=(190, 62)),
        button('ReturnButton', 'Return', (115, -38, -0.1), 'PressReturn', EXIT, size=(190, 62),
               look='button_ai'),
    ])
    # The keys start on "return"; the back key returns too.
    scope, frame = focus(EXIT + '/ExitQuestion', 'ExitWindow/ReturnButton', cancel='PressReturn',
                         target=EXIT)
    return obj('ConfirmExit', comps=[{'type': 'ConfirmExit', 'confirmObj': EXIT + '/ExitQuestion'}],
               children=[obj('ExitQuestion', active=False, comps=[scope],
                             children=[dim('ExitDim', Z_EXIT + 0.5), window, frame])])


# --- tutorial ---------------------------------------------------------------------------------

PANEL_POS = (40, -130, Z_TUTORIAL)
PANEL_SIZE = (540, 240)


def panel(obj_name, title, body_file, next_message, pages=1, active=False, extra=(), body_x=0,
          wrap=440):
    kids = [
        ribbon(obj_name + 'Ribbon', title, (0, 120, -0.1), 330),
        body(obj_name + 'Text', body_file, (body_x, 18, -0.1), pages=pages, wrap=wrap),
        # The page button turns the page, or on the last page goes on to the next panel.
        button(obj_name + 'Next', None, (212, -72, -0.1), next_message, TUTORIAL, size=None,
               look='button_page_next'),
    ] + list(extra)
    # Enter turns the page; the panel leaves the arrows and the pointer to play, and the back
    # key asks whether to quit, as it does anywhere in play.
    scope, frame = focus(TUTORIAL + '/' + obj_name, obj_name + 'Next', cancel='OpenConfirmExit',
                         target=EXIT, modal=False)
    return sprite(obj_name, 'window_washi', PANEL_POS, sliced=PANEL_SIZE, children=kids + [frame],
                  active=active, comps=[scope])


# Where each page of the screen tour points: (position, rotation about z, bob offset).
ARROWS = [
    ((PROGRESS_X + 310, PROGRESS_Y + 4), -90, (10, 0)),   # the course bar, from its right
    ((LIFE_LEFT + 386, LIFE_Y), -90, (10, 0)),            # the life bar, from its right
    ((-310, -206), 0, (0, 12)),                           # the tools, from above
    ((305, 210), 180, (0, -12)),                          # the score, from below
]


def arrows():
    out = []
    for i, ((x, y), rot, (dx, dy)) in enumerate(ARROWS):
        bob = {'type': 'FallBouncingAnimation', 'targetPositions': [[x + dx, y + dy]],
               'moveTimes': [0.45], 'easeType': 'easeInOutSine'}
        out.append(sprite('ShotArrow%d' % i, 'tutorial_arrow', (x, y, Z_TUTORIAL - 0.5),
                          comps=[bob], rot=(0, 0, rot), active=False, order=3))
    return out


def tutorial_gui():
    t = TUTORIAL + '/'
    spin_icons = [
        obj('SpinIcon0', active=False, children=[
            sprite('SpinIconHook', 'icon_kaginawa', (-212, 40, -0.2), coll='Interface', order=2),
            sprite('SpinIconCloth', 'icon_hurosiki', (-212, -16, -0.2), coll='Interface',
                   order=2)]),
        obj('SpinIcon1', active=False, children=[
            sprite('SpinIconShoes', 'icon_mizugumo', (-212, 14, -0.2), coll='Interface',
                   order=2)]),
    ]
    goal_texts = [obj('ClearTargetText' + lang.capitalize(), active=False, children=[
        sprite('ClearTargetText%sLine' % lang.capitalize(), 'clear_target_goal_' + lang,
               (0, 18, -0.1), order=1)]) for lang in ('jp', 'en')]
    # Its OK button closes the goal panel as it is pressed and opens the tools page, which pauses
    # play while it is read, as it is let go (a key's press is both at once).
    also_tools = {'releaseMessage': 'OpenTutorialSpinController'}
    ct_scope, ct_frame = focus(TUTORIAL + '/TutorialClearTarget', 'ClearTargetOK',
                               cancel='OpenConfirmExit', target=EXIT, modal=False)
    clear_target = sprite('TutorialClearTarget', 'window_washi', (0, BANNER_START_Y, Z_TUTORIAL),
                          sliced=(470, 170), active=False,
                          comps=[ct_scope, {'type': 'FallBouncingAnimation', 'targetPositions': [[0, 150]],
                                  'moveTimes': [0.8], 'easeType': 'easeOutBounce'}],
                          children=[ribbon('ClearTargetRibbon', 'TutorialClearTargetTitle',
                                           (0, 85, -0.1), 180)] + goal_texts + [
        button('ClearTargetOK', 'Start', (0, -44, -0.1), 'CloseTutorialClearTarget', TUTORIAL,
               size=(140, 56), more=also_tools), ct_frame])
    panels = [
        panel('TutorialStart', 'TutorialStartTitle', 'TutorialStart', 'NextPageTutorilStart',
              pages=3, active=True),
        panel('TutorialTelescope', 'TutorialTelescopeTitle', 'TutorialTelescope',
              'CloseTutorialTelescope'),
        panel('TutorialCamera', 'TutorialCameraTitle', 'TutorialCamera', 'CloseTutorialCamera'),
        panel('TutorialClub', 'TutorialClubTitle', 'TutorialClub', 'CloseTutorialClub'),
        panel('TutorialShot', 'TutorialShotTitle', 'TutorialShot', 'NextPageTutorilShot',
              pages=4),
        clear_target,
        panel('TutorialSpinController', 'TutorialSpinTitle', 'TutorialSpin',
              'NextPageTutorialSpinController', pages=2, extra=spin_icons, body_x=36, wrap=440),
    ]
    manager = {
        'type': 'TutorialGUIManager',
        'TutorialStart': t + 'TutorialStart',
        'AutoTextTutorialStart': t + 'TutorialStart/TutorialStartText',
        'TutorialTelescope': t + 'TutorialTelescope',
        'TutorialCamera': t + 'TutorialCamera',
        'TutorialClub': t + 'TutorialClub',
        'TutorialShot': t + 'TutorialShot',
        'AutoTextTutorialShot': t + 'TutorialShot/TutorialShotText',
        'TutorialShotArrowIcon': [t + 'ShotArrow%d' % i for i in range(len(ARROWS))],
        'TutorialClearTarget': t + 'TutorialClearTarget',
        'TutorialClearTargetText': [t + 'TutorialClearTarget/ClearTargetTextJp',
                                    t + 'TutorialClearTarget/ClearTargetTextEn'],
        'TutorialSpinController': t + 'TutorialSpinController',
        'SpinControllerIcon': [t + 'TutorialSpinController/SpinIcon0',
                               t + 'TutorialSpinController/SpinIcon1'],
        'AutoTextTutorialSpinController': t + 'TutorialSpinController/TutorialSpinControllerText',
        'ButtonEnabled': [],
        'PauseButton': IDLE + '/PauseButton',
    }
    return obj('TutorialGUI', comps=[manager], children=panels + arrows())


def interface(tutorial):
    """The scene objects of the in-stage interface, under the interface camera."""
    kids = [in_game_gui(), production(), results(), exit_question()]
    if tutorial:
        kids.append(tutorial_gui())
    return [obj('GUICamera', comps=[{'type': 'UICamera', 'nativeResolution': [960, 640]}],
                children=kids)]
