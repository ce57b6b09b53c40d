"""The page on a phone, offline and with late gamepads: checks of scripts/web_test.py.

They share its one browser: the phone viewport (844x390, touch emulated) is set for them and
taken off after them. Touches are real touch events, dispatched through the DevTools protocol.
"""
import base64
import json
import os
import shutil
import struct
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

PHONE = (844, 390)  # CSS pixels, landscape
PHONE_RATIO = 2
TITLE, PROLOGUE, STAGE = 1, 7, 2
PUSH_Z_TOP = 330  # the title's "PUSH Z KEY" is drawn from this canvas row down
# The pause menu's first line's top and its lines' step, in canvas rows (Resume, then the music
# volume): src/kit/sdl/video/menu_view.cpp's main page.
MENU_TOP, MENU_STEP = 84, 25

# The standard gamepad's buttons (the browser's numbering, SDL's default mapping for it).
PAD_A, PAD_X, PAD_RIGHT = 0, 2, 15

# Put into every document before its scripts: a gamepad the test plugs in and presses.
PAD_SHIM = r'''
(function () {
  var pad = null;
  function press(i, down) {
    pad.buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
    pad.timestamp = performance.now();
  }
  window.trishotTestPad = {
    connect: function () {
      var buttons = [];
      for (var i = 0; i < 17; i++) buttons.push({ pressed: false, touched: false, value: 0 });
      pad = { id: 'web-test pad (STANDARD GAMEPAD)', index: 0, connected: true,
              mapping: 'standard', timestamp: performance.now(), axes: [0, 0, 0, 0],
              buttons: buttons };
      var e = new Event('gamepadconnected');
      Object.defineProperty(e, 'gamepad', { value: pad });
      window.dispatchEvent(e);
    },
    press: press
  };
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    configurable: true,
    value: function () { return [pad, null, null, null]; }
  });
})();
'''


def png_size(data):
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    return struct.unpack('>II', data[16:24])


class PhoneChecks:
    """Mixed into web_test.Test: self.browser, self.base, self.work, self.opts, self.check."""

    def phone(self, width, height):
        d = self.browser.driver
        d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': PHONE_RATIO, 'mobile': True})
        d.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {
            'enabled': True, 'maxTouchPoints': 5})

    def desk(self):
        d = self.browser.driver
        d.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': False})
        self.browser.viewport(1280, 720)

    def touch(self, kind, points):
        """kind: touchStart, touchMove or touchEnd; points: [(id, x, y)] in CSS pixels."""
        self.browser.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
            'type': kind, 'touchPoints': [{'id': i, 'x': x, 'y': y} for i, x, y in points]})

    def wait_for(self, script, what, limit=60):
        end = time.monotonic() + limit
        while True:
            value = self.browser.js(script)
            if value:
                return value
            assert time.monotonic() < end, '%s never came; log: %s' % (
                what, (self.browser.text('log') or '')[-500:])
            time.sleep(0.05)

    def wait_started(self):
        self.wait_for('return window.trishotPage && trishotPage.state.started && '
                      'document.getElementById("canvas").classList.contains("sized");',
                      'the game\'s window')

    def phone_page(self):
        """A copy of the page served beside the others: the offline checks rewrite it."""
        copy = os.path.join(self.root, 'phone')
        if not os.path.isdir(copy):
            shutil.copytree(os.path.abspath(self.opts.page), copy)
        return copy

    def canvas_rect(self):
        return self.browser.js('var r = document.getElementById("canvas")'
                               '.getBoundingClientRect(); return [r.left, r.top, r.width, '
                               'r.height];')

    def picture_rect(self):
        """The picture's place on the page: on a touch screen the kit fits it into the canvas."""
        return self.browser.js('return window.trishotPicture();')

    # ---- The checks. ----
    def phone_layout(self):
        b = self.browser
        self.phone_page()
        self.phone(*PHONE)
        b.open(self.url('phone', 'seed=1&frames=36000'))
        # The bar's bytes, the picture clear of "PUSH Z KEY" while they come.
        self.wait_for('return !document.getElementById("loading").hidden || '
                      'window.trishotPage.state.started;', 'the progress bar')
        self.wait_started()
        sizes = sum(os.path.getsize(os.path.join(self.opts.page, f))
                    for f in ('trishot.wasm', 'trishot-media.data'))
        got = b.js('return window.trishotPage.state.loadedBytes;')
        assert got == sizes, 'the progress bar counted %s bytes of %d' % (got, sizes)
        left, top, width, height = self.picture_rect()
        assert [left, top, width, height] == [162, 0, 520, 390], \
            'at 844x390 the picture lies at %s, not 520x390 at (162, 0) (the full height)' % (
                [left, top, width, height])
        # The canvas is the whole screen, its buffer the device pixels: the kit draws the bars.
        area = self.canvas_rect() + b.js('var c = document.getElementById("canvas");'
                                         'return [c.width, c.height];')
        assert area == [0, 0, 844, 390, 1688, 780], \
            'at 844x390 the canvas is %s (place, size, buffer), not the whole screen' % area
        for overlay in ('loading', 'press', 'ended'):
            bottom = b.js('var r = document.getElementById(arguments[0]).getBoundingClientRect();'
                          'return r.top + (arguments[0] === "ended" ? 0 : r.height);', overlay)
            if overlay != 'ended':
                assert bottom <= top + height * PUSH_Z_TOP / 480, \
                    '#%s reaches down to %s, over "PUSH Z KEY" (from %s)' % (
                        overlay, bottom, top + height * PUSH_Z_TOP / 480)
        # The fit rule on screens in device pixels: a whole multiple only within 10 %.
        cases = [((1688, 780), 1.625), ((2532, 1170), 2.4375), ((1920, 1000), 2),
                 ((1280, 960), 2), ((1000, 900), 1.5625), ((500, 400), 0.78125),
                 ((780, 1688), 1.21875), ((1170, 2532), 1.828125)]
        for (w, h), want in cases:
            scale = b.js('return window.trishotTouchPlace(arguments[0], arguments[1]).scale;', w, h)
            assert abs(scale - want) < 1e-9, 'a %dx%d screen: scale %s, not %s' % (w, h, scale, want)
        page = b.js('''
            var stage = document.getElementById("stage");
            var e = new MouseEvent("contextmenu", {bubbles: true, cancelable: true});
            document.getElementById("canvas").dispatchEvent(e);
            return {touchAction: getComputedStyle(stage).touchAction,
                    viewport: document.querySelector('meta[name=viewport]').content,
                    menuStopped: e.defaultPrevented,
                    controls: document.getElementById("controls").textContent};''')
        assert page['touchAction'] == 'none', 'the stage has touch-action %s' % page['touchAction']
        assert 'user-scalable=no' in page['viewport'], 'the viewport: %s' % page['viewport']
        assert page['menuStopped'], 'a long press would bring up the context menu'
        assert 'F12' not in page['controls'], 'the page still lists F12'
        # The first tap: fullscreen (and landscape where the browser allows).
        x, y = left + width / 2, top + height / 2
        self.touch('touchStart', [(1, x, y)])
        self.touch('touchEnd', [])
        full = self.wait_for('return document.fullscreenElement && '
                             'document.fullscreenElement.id;', 'fullscreen after the first tap', 10)
        assert full == 'stage', 'the first tap made #%s fullscreen' % full
        b.js('return document.exitFullscreen();')
        time.sleep(0.3)
        b.driver.save_screenshot(os.path.join(self.opts.out, 'page-844x390.png'))
        # Portrait: the full width, room under it, the hint to turn.
        self.phone(PHONE[1], PHONE[0])
        time.sleep(0.3)
        portrait = self.picture_rect()
        area = self.canvas_rect() + b.js('var c = document.getElementById("canvas");'
                                         'return [c.width, c.height];')
        room = b.js('var r = document.getElementById("room"), t = document.getElementById("turn");'
                    'var q = t.getBoundingClientRect();'
                    'return [r.hidden, q.top, q.bottom, q.height];')
        assert portrait[2:] == [390, 292.5], 'in portrait the picture is %sx%s, not 390x292.5' % (
            portrait[2], portrait[3])
        # The canvas (so the kit's output) reaches the screen's foot: the controls' room.
        assert area == [0, 0, 390, 844, 780, 1688], \
            'in portrait the canvas is %s (place, size, buffer), not the whole screen' % area
        room = room + [portrait[1]]
        assert not room[0] and room[3] > 0 and room[2] <= portrait[1], \
            'no hint to turn the phone over the picture: %s' % room
        room[2] = 844 - portrait[1] - portrait[3]
        b.driver.save_screenshot(os.path.join(self.opts.out, 'page-390x844.png'))
        self.phone(*PHONE)
        return ('the bar counted %d bytes; 520x390 at 844x390, 390x292.5 with %d px of room under '
                'it in portrait; %d screens of the fit rule; touch-action none, no context menu, '
                'no F12; the first tap made the stage fullscreen' % (sizes, room[2], len(cases)))

    def offline(self):
        b = self.browser
        self.phone_page()
        # A copy at another address of the site, which a new version here must leave alone.
        b.open(self.url('game', 'seed=1&frames=36000'))
        self.wait_started()
        self.wait_for('return window.trishotPage.state.offlineReady;', 'the other worker (%s)' %
                      b.js('return [navigator.serviceWorker.controller && '
                           'navigator.serviceWorker.controller.state, trishotPage.state];'), 90)
        # The first visit (the layout check's) installed the worker; wait until it has the files.
        b.open(self.url('phone', 'seed=1&frames=36000'))
        self.wait_started()
        self.wait_for('return window.trishotPage.state.offlineReady;', 'the service worker', 90)
        scope = self.base + 'phone/'
        self.scope = scope
        # Every file but the worker itself, and './'.
        files = len([f for _, _, fs in os.walk(self.opts.page) for f in fs if f != 'sw.js']) + 1
        end = time.monotonic() + 30
        while sum(self.cache_contents().values()) < files and time.monotonic() < end:
            time.sleep(0.2)
        cached = self.cache_contents()
        assert len(cached) == 1 and list(cached.values())[0] == files, \
            'the caches of %s after a visit: %s, not one of %d files' % (scope, cached, files)
        name = list(cached)[0]
        version = os.path.basename(os.path.abspath(self.opts.page))[len('trishot-'):-len('-web')]
        assert name.startswith('trishot-%s-' % version), 'the cache is named %s' % name
        other = [n for n in self.cache_contents(all_scopes=True) if not n.endswith(' ' + scope)]
        assert other, 'the copy of the page at %sgame/ is gone once this one came' % self.base
        d = b.driver
        port = self.server.server_address[1]
        self.stop_server()
        try:
            d.execute_cdp_cmd('Network.enable', {})
            d.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': True})
            b.open(self.url('phone', 'seed=1&frames=36000'))
            self.wait_started()
            time.sleep(1)
            assert not b.title().startswith('trishot exit'), \
                'offline the game ended: %s; log: %s' % (b.title(), b.text('log'))
            # A test run offline: its files from the copy, since the network has none.
            expected = os.path.join(self.work, 'offline-linux.jsonl')
            self.linux('--headless', '--seed', '3', '--frames', '300', '--dump', expected)
            title = self.run_page('phone', 'headless&seed=3&frames=300&dump', 120)
            assert title == 'trishot exit 0', 'offline: %s; log: %s' % (title, b.text('log'))
            got = b.text('dump').encode('utf-8')
            want = open(expected, 'rb').read()
            assert got == want, 'offline the dump differs from the Linux build\'s (%d, %d lines)' % (
                got.count(b'\n'), want.count(b'\n'))
        finally:
            self.start_server(port)
            d.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': False})
        # A new version of the page at the same address replaces the cache whole.
        sw = os.path.join(self.phone_page(), 'sw.js')
        text = open(sw, encoding='utf-8').read()
        stem = name[:-len(' ' + scope)]
        newer = stem + '-next ' + scope
        assert "'%s '" % stem in text, 'sw.js does not name its cache %s' % stem
        with open(sw, 'w', encoding='utf-8') as f:
            f.write(text.replace("'%s '" % stem, "'%s-next '" % stem))
        b.open(self.url('phone', 'seed=1&frames=36000'))
        end = time.monotonic() + 30
        while True:
            cached = self.cache_contents()
            if list(cached) == [newer]:
                break
            assert time.monotonic() < end, 'after a new version the caches are %s' % cached
            time.sleep(0.2)
        kept = [n for n in self.cache_contents(all_scopes=True) if not n.endswith(' ' + scope)]
        assert kept == other, 'the new version\'s worker deleted other addresses\' copies: %s, ' \
            'then %s' % (other, kept)
        return ('%s held all %d files; offline the page started from it and a headless run gave '
                'the Linux dump (%d lines); a new version\'s worker left only %s, and the copies '
                'of other addresses (%d)' % (name, files, want.count(b'\n'), newer, len(kept)))

    def stop_server(self):
        self.server.shutdown()
        self.server.server_close()

    def start_server(self, port):
        self.server = self.serve_at(port)

    def cache_contents(self, all_scopes=False):
        """{cache name: entries} of the phone page's address (of every address: all_scopes)."""
        return self.browser.driver.execute_async_script('''
            var scope = arguments[0], done = arguments[arguments.length - 1];
            caches.keys().then(function (names) {
              names = names.filter(function (n) { return !scope || n.endsWith(' ' + scope); });
              return Promise.all(names.map(function (n) {
                return caches.open(n).then(function (c) { return c.keys(); })
                  .then(function (k) { return [n, k.length]; });
              }));
            }).then(function (pairs) {
              var out = {}; pairs.forEach(function (p) { out[p[0]] = p[1]; }); done(out);
            }, function (e) { done({error: String(e)}); });''', None if all_scopes else self.scope)

    def play_again(self):
        b = self.browser
        downloads = os.path.join(self.work, 'downloads')
        os.makedirs(downloads, exist_ok=True)
        b.driver.execute_cdp_cmd('Browser.setDownloadBehavior', {
            'behavior': 'allow', 'downloadPath': downloads})
        self.phone_page()
        self.phone(*PHONE)
        b.open(self.url('phone', 'seed=1&frames=36000'))
        self.wait_started()
        time.sleep(1.5)  # past the calibration: the title is up
        ActionChains(b.driver).key_down(Keys.ESCAPE).pause(0.3).key_up(Keys.ESCAPE).perform()
        title = b.wait_exit(60)
        assert title == 'trishot exit 0', 'Escape gave %s; log: %s' % (title, b.text('log'))
        again = b.driver.find_element(By.ID, 'again')
        assert again.is_displayed(), 'no Play again after the end'
        replay = b.js('var a = document.getElementById("replay"); return a.hidden ? null : '
                      'a.download;')
        self.touch('touchStart', [(1, again.rect['x'] + 5, again.rect['y'] + 5)])
        self.touch('touchEnd', [])
        self.wait_for('return trishotPage.state.runs === 2 && trishotPage.state.started;',
                      'the second run (the page: %s)' % json.dumps(b.js(
                          'return [trishotPage.state, document.title, '
                          '!document.getElementById("again").hidden];')))
        kept = b.js('''
            var fs = Module.FS, out = {};
            try { out.settings = fs.stat('/home/web_user/.config/trishot/settings.ini').size; }
            catch (e) { out.settings = null; }
            try { out.replays = fs.readdir('/home/web_user/.local/share/trishot/replays'); }
            catch (e) { out.replays = []; }
            return out;''')
        fetched = b.js('return performance.getEntriesByType("resource").filter(function (e) {'
                       'return /trishot(-media\\.data|\\.wasm)$/.test(e.name); }).length;')
        assert fetched == 2, 'the program and the media were fetched %d times in all' % fetched
        assert kept['settings'], 'the second run has no settings.ini'
        assert replay and replay in kept['replays'], \
            'the second run does not see the replay %s: %s' % (replay, kept['replays'])
        # The screenshot button: the game's own PNG, downloaded.
        # The tap on Play again was the page's first: it made the stage fullscreen, over the bar.
        b.js('if (document.fullscreenElement) return document.exitFullscreen();')
        time.sleep(1.5)
        b.driver.find_element(By.ID, 'screenshot').click()
        end = time.monotonic() + 20
        while True:
            shots = [f for f in os.listdir(downloads) if f.endswith('.png')]
            if shots:
                break
            assert time.monotonic() < end, 'no screenshot downloaded; log: %s' % b.text('log')
            time.sleep(0.1)
        png = open(os.path.join(downloads, shots[0]), 'rb').read()
        size = png_size(png)
        ActionChains(b.driver).key_down(Keys.ESCAPE).pause(0.3).key_up(Keys.ESCAPE).perform()
        title = b.wait_exit(60)
        assert title == 'trishot exit 0', 'the second run\'s Escape gave %s' % title
        return ('Play again started run 2 without a reload, with settings.ini and %s; the '
                'screenshot button downloaded %s (%dx%d); run 2 ended with "%s"' % (
                    replay, shots[0], size[0], size[1], title))

    def late_gamepad(self):
        b = self.browser
        d = b.driver
        self.phone_page()
        shim = d.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': PAD_SHIM})
        try:
            b.open(self.url('phone', 'seed=1&frames=36000&dump'))

            def lines():
                text = b.js('return window.trishotPage ? trishotPage.dumpSoFar() : "";') or ''
                return [json.loads(line) for line in text.split('\n')[:-1]]

            def wait_state(wanted, limit=60):
                end = time.monotonic() + limit
                while True:
                    dump = lines()
                    if dump and dump[-1]['state'] == wanted:
                        return dump
                    assert time.monotonic() < end, 'state %d never came (last %s)' % (
                        wanted, dump[-1] if dump else None)
                    time.sleep(0.05)

            def hold(button, seconds):
                b.js('trishotTestPad.press(arguments[0], true);', button)
                time.sleep(seconds)
                b.js('trishotTestPad.press(arguments[0], false);', button)

            wait_state(TITLE)
            # A touch shows the controls; the pad's first press hides them. Under the title's
            # fire button lies black night.
            self.phone(*PHONE)
            c = self.controls()
            self.tap(c['stick'])
            time.sleep(0.4)
            disc = (c['fire'][0] - 0.7 * c['radius'], c['fire'][1])  # beside the letter
            shown = self.brightness(disc)
            b.js('trishotTestPad.connect();')
            time.sleep(0.3)
            hold(PAD_RIGHT, 0.3)
            time.sleep(0.4)
            hidden = self.brightness(disc)
            assert shown > 40 and hidden < 12, \
                'under the fire button: brightness %.0f after a touch, %.0f after the pad ' \
                '(shown, then hidden, wanted)' % (shown, hidden)
            hold(PAD_A, 0.3)
            wait_state(PROLOGUE)
            hold(PAD_X, 0.3)
            before = wait_state(STAGE)[-1]['player']['x']
            hold(PAD_RIGHT, 0.5)
            time.sleep(0.2)
            after = lines()[-1]['player']['x']
            assert after > before, 'the late pad did not move the player: x %s, then %s' % (
                before, after)
            noted = 'gamepad connected' in (b.text('log') or '')
        finally:
            d.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument',
                              {'identifier': shim['identifier']})
        return ('a pad connected at the title hid the touch controls (brightness %.0f -> %.0f '
                'under fire), took the game to stage 1 and moved the player right (x %s -> %s); '
                'the page noted it: %s' % (shown, hidden, before, after, noted))

    def brightness(self, where, half=4):
        """The mean of the page's pixels (0-255) in a small square around a point."""
        from web_test import png_pixels
        # The whole view at a quarter (a clip of a few pixels comes out without the canvas).
        quarter = 0.25
        width, height = self.browser.js('return [innerWidth, innerHeight];')
        shot = self.browser.driver.execute_cdp_cmd('Page.captureScreenshot', {
            'format': 'png', 'clip': {'x': 0, 'y': 0, 'width': width, 'height': height,
                                      'scale': quarter}})
        w, h, rgba = png_pixels(base64.b64decode(shot['data']))
        cx, cy = int(where[0] * w / width), int(where[1] * h / height)
        values = [sum(rgba[(y * w + x) * 4:(y * w + x) * 4 + 3]) / 3
                  for y in range(cy - half // 2, cy + half // 2 + 1)
                  for x in range(cx - half // 2, cx + half // 2 + 1)]
        return sum(values) / len(values)

    # ---- Touch play (the kit's controls in the bars: the canvas is the whole screen). ----
    def controls(self):
        """Where the kit puts its touch controls (medium size), in the page's CSS pixels: beside
        the picture in landscape, under it in portrait (src/kit/touch/touch_layout.cpp)."""
        left, top, w, h = self.canvas_rect()
        pl, pt, pw, ph = self.picture_rect()
        k = PHONE_RATIO
        out_w, out_h = int(w * k), int(h * k)
        r = int(min(out_w, out_h) * 0.1)
        margin = r // 2
        pause_r = r * 55 // 100
        fire_y = out_h - margin - r
        if out_w > out_h:  # one column in the right bar, the stick in the left one
            bar = int((left + w - pl - pw) * k)
            fire_x = out_w - bar // 2
            third = (fire_x, fire_y - 2 * (2 * r + margin))
            pause = (out_w - margin - pause_r, margin + pause_r)
            stick = (bar // 2, out_h // 2)
        else:  # fire at the bottom right, C over it, the pause button at the room's top
            fire_x = out_w - margin - r
            third = (fire_x, fire_y - 2 * r - margin)
            pause = (out_w // 2, int((pt + ph) * k) + margin + pause_r)
            stick = (out_w // 4, out_h - margin - r * 3 // 2)

        def page(point):
            return (left + point[0] / k, top + point[1] / k)
        return {'fire': page((fire_x, fire_y)), 'third': page(third), 'pause': page(pause),
                'stick': page(stick), 'radius': r / k}

    def picture_in_place(self):
        """Stage 1's picture (lit to its edges) lies where the page says, the bars beside or
        over and under it black, in the page's pixels: the kit fit it into the canvas."""
        left, top, w, h = self.picture_rect()
        if self.browser.js('return innerWidth > innerHeight;'):  # beside: clear of the controls at the bars' tops and in the picture's middle
            inside = [(left + 14, top + h / 2), (left + w - 14, top + h / 2)]
            outside = [(left - 14, top + 40), (left + w + 14, top + 40)]
        else:  # over and under it, clear of the hint and the controls
            inside = [(20, top + h / 2), (left + w - 20, top + h / 2)]
            outside = [(left + w / 2, top - 25), (60, top + h + 25)]
        lit = [self.brightness(point) for point in inside]
        dark = [self.brightness(point) for point in outside]
        assert min(lit) > 15 and max(dark) < 8, \
            'the picture is not at %s: brightness %s inside, %s outside' % (
                [left, top, w, h], lit, dark)
        return '%.0f-%.0f inside, %.0f-%.0f outside' % (min(lit), max(lit), min(dark), max(dark))

    def tap(self, where, seconds=0.25, finger=1):
        self.touch('touchStart', [(finger, where[0], where[1])])
        time.sleep(seconds)
        self.touch('touchEnd', [])

    def canvas_point(self, x, y):
        left, top, w, h = self.picture_rect()
        return (left + x * w / 640, top + y * h / 480)

    def touch_play(self):
        b = self.browser
        self.phone_page()
        self.phone(*PHONE)
        b.open(self.url('phone', 'seed=1&frames=36000&dump&dump-detail'))

        def lines():
            text = b.js('return window.trishotPage ? trishotPage.dumpSoFar() : "";') or ''
            return [json.loads(line) for line in text.split('\n')[:-1]]

        def wait_state(wanted, limit=60):
            end = time.monotonic() + limit
            while True:
                dump = lines()
                if dump and dump[-1]['state'] == wanted:
                    return dump
                assert time.monotonic() < end, 'state %d never came (last state %s)' % (
                    wanted, dump[-1]['state'] if dump else None)
                time.sleep(0.05)

        def player():
            return lines()[-1]['player']

        def shots():
            return len(lines()[-1]['actors']['shots'])

        wait_state(TITLE)
        c = self.controls()
        self.tap(c['fire'])  # Z at the title (the first tap also asks for fullscreen)
        wait_state(PROLOGUE)
        c = self.controls()
        self.tap(c['third'])  # C leaves the prologue
        wait_state(STAGE)
        time.sleep(1)
        results = []
        # A drag on the left half: right moves right, then up moves up.
        sx, sy = c['stick']
        for (dx, dy), axis, sign in (((60, 0), 'x', 1), ((0, -60), 'y', -1)):
            before = player()[axis]
            self.touch('touchStart', [(1, sx, sy)])
            self.touch('touchMove', [(1, sx + dx / 2, sy + dy / 2)])
            self.touch('touchMove', [(1, sx + dx, sy + dy)])
            time.sleep(0.5)
            after = player()[axis]
            self.touch('touchEnd', [])
            assert (after - before) * sign > 0, \
                'a drag by (%d, %d) moved the player\'s %s from %s to %s' % (
                    dx, dy, axis, before, after)
            results.append('%s %s -> %s' % (axis, before, after))
        # A tap on fire fires.
        time.sleep(0.5)
        self.touch('touchStart', [(2, c['fire'][0], c['fire'][1])])
        seen = 0
        end = time.monotonic() + 2
        while time.monotonic() < end and not seen:
            seen = shots()
            time.sleep(0.03)
        self.touch('touchEnd', [])
        assert seen, 'a touch on fire made no shots'
        # Both at once: the stick held left and fire held, two fingers.
        time.sleep(0.8)
        before = player()['x']
        self.touch('touchStart', [(1, sx, sy)])
        self.touch('touchMove', [(1, sx - 60, sy)])
        self.touch('touchStart', [(1, sx - 60, sy), (2, c['fire'][0], c['fire'][1])])
        most = 0
        end = time.monotonic() + 0.6
        while time.monotonic() < end:
            most = max(most, shots())
            time.sleep(0.03)
        after = player()['x']
        self.touch('touchEnd', [])
        assert after < before and most > 0, \
            'two fingers: x %s -> %s (left wanted), %d shots' % (before, after, most)
        b.driver.save_screenshot(os.path.join(self.opts.out, 'page-844x390-stage1.png'))
        results.append('landscape picture %s' % self.picture_in_place())
        # Portrait: the stick in the room under the picture moves, fire there fires.
        self.phone(PHONE[1], PHONE[0])
        self.wait_for('return document.getElementById("canvas").height === %d;'
                      % (PHONE[0] * PHONE_RATIO), 'the canvas\' buffer in portrait', 10)
        time.sleep(0.5)
        results.append('portrait picture %s' % self.picture_in_place())
        c = self.controls()
        sx, sy = c['stick']
        before = player()['x']
        self.touch('touchStart', [(1, sx, sy)])
        self.touch('touchMove', [(1, sx + 60, sy)])
        self.touch('touchStart', [(1, sx + 60, sy), (2, c['fire'][0], c['fire'][1])])
        most = 0
        end = time.monotonic() + 0.6
        while time.monotonic() < end:
            most = max(most, shots())
            time.sleep(0.03)
        after = player()['x']
        b.driver.save_screenshot(os.path.join(self.opts.out, 'page-390x844-stage1.png'))
        self.touch('touchEnd', [])
        assert after > before and most > 0, \
            'portrait, the stick and fire under the picture: x %s -> %s (right wanted), %d shots' % (
                before, after, most)
        results.append('portrait x %s -> %s, %d shots' % (before, after, most))
        self.phone(*PHONE)
        self.wait_for('return document.getElementById("canvas").width === %d;'
                      % (PHONE[0] * PHONE_RATIO), 'the canvas\' buffer in landscape', 10)
        time.sleep(0.5)
        c = self.controls()
        # The pause button opens the menu; taps on the music line's left part lower it, a tap
        # on Resume closes it, and the next visit has the new volume.
        self.tap(c['pause'])
        time.sleep(0.5)
        for _ in range(2):
            self.tap(self.canvas_point(200, MENU_TOP + MENU_STEP + MENU_STEP // 2))
            time.sleep(0.3)
        self.tap(self.canvas_point(320, MENU_TOP + MENU_STEP // 2))
        time.sleep(0.5)
        self.wait_synced()
        ActionChains(b.driver).key_down(Keys.ESCAPE).pause(0.3).key_up(Keys.ESCAPE).perform()
        b.wait_exit(60)
        self.wait_synced()
        b.open(self.url('phone', 'frames=36000'))
        self.wait_for('return window.trishotPage.state.persistent;', 'the settings read back')
        text = b.js('try { return new TextDecoder().decode(Module.FS.readFile(arguments[0])); }'
                    'catch (e) { return null; }', '/home/web_user/.config/trishot/settings.ini')
        volume = [line for line in (text or '').split('\n') if line.startswith('music_volume')]
        assert volume and volume[0].replace(' ', '') != 'music_volume=100', \
            'the next visit\'s music volume: %s' % (volume or 'no line')
        return ('a drag moved the player (%s); fire made %d shot(s); two fingers moved left '
                'and fired; the pause menu\'s taps left "%s" for the next visit' % (
                    ', '.join(results), seen, volume[0].strip()))

    # ---- The theatre by touch: a drag along its bar seeks. ----
    def theatre_touch(self):
        import urllib.parse
        b = self.browser
        self.phone_page()
        self.phone(*PHONE)
        replay = os.path.join(self.root, 'watch-seed1.tsreplay')
        self.linux('--headless', '--seed', '1', '--frames', '600', '--input',
                   os.path.join(self.opts.e2e, 'play_through_seed1.txt'), '--record', replay)
        expected = os.path.join(self.work, 'watch-touch-linux.jsonl')
        self.linux('--headless', '--replay', replay, '--dump', expected)
        want = open(expected, 'rb').read().split(b'\n')[:-1]
        last = len(want) - 1  # the bar's end: the replay's last iteration
        url = urllib.parse.quote(self.base + 'watch-seed1.tsreplay', safe='')
        start_at = 100
        b.open(self.url('phone', 'replay=%s&start-at=%d&dump' % (url, start_at)))

        def lines():
            text = b.js('return window.trishotPage ? trishotPage.dumpSoFar() : "";') or ''
            return text.encode('utf-8').split(b'\n')[:-1]

        def settled(count, limit=30):
            """The dump's lines once they stop growing, at least `count` of them."""
            end = time.monotonic() + limit
            seen, since = None, time.monotonic()
            while True:
                now = len(lines())
                if now != seen:
                    seen, since = now, time.monotonic()
                elif now >= count and time.monotonic() - since > 0.6:
                    return now
                assert time.monotonic() < end, 'the theatre\'s dump stopped at %d lines' % now
                time.sleep(0.05)
        # Opened paused at start-at: the lines before it are those of the straight playback.
        base = settled(start_at) - start_at
        # The bar, on the kit's output (the canvas, the whole screen): the output's foot, the
        # track a quarter of its height in from each side (src/kit/sdl/video/theatre_bar.cpp).
        out_w, out_h = PHONE[0] * PHONE_RATIO, PHONE[1] * PHONE_RATIO
        height = max(28, out_h // 14)
        left, right = height // 4, out_w - height // 4
        y = PHONE[1] - height / PHONE_RATIO / 2

        def under(x):  # the iteration under a finger at page x
            along = min(max((x / PHONE[0] - left / out_w) / ((right - left) / out_w), 0.0), 1.0)
            return int(along * last + 0.5)
        seeks = []
        # Forward by a drag: down at 40 %, let go at 70 %; then back to 20 % and on to 90 %.
        for xs in ((338, 440, 591), (169, 400, 760)):
            self.touch('touchStart', [(1, xs[0], y)])
            for x in xs[1:]:
                time.sleep(0.15)
                self.touch('touchMove', [(1, x, y)])
            time.sleep(0.2)
            self.touch('touchEnd', [])
            wanted = under(xs[-1])
            got = settled(wanted + base)
            assert got == wanted + base, \
                'a drag let go over iteration %d: the theatre ran to %d' % (wanted, got - base)
            seeks.append(wanted)
        got = lines()
        assert got == want[:len(got)], 'the theatre\'s dump differs from headless playback\'s'
        assert not b.title().startswith('trishot exit'), b.title()
        return ('paused at %d, drags on the bar seeked to %s; %d state lines equal headless '
                'playback' % (start_at, ' and '.join(map(str, seeks)), len(got)))

    def run_phone(self):
        try:
            self.check('the page on a phone: fit, portrait, touch, first tap', self.phone_layout)
            self.check('offline from the cache; a new version replaces it', self.offline)
            self.check('touch play: stick, fire, both, the pause menu', self.touch_play)
            self.check('the theatre by touch: a drag on the bar seeks', self.theatre_touch)
            self.check('Play again and the screenshot button', self.play_again)
            self.check('a gamepad connected after the load', self.late_gamepad)
        finally:
            self.desk()
