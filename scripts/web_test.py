#!/usr/bin/python3
"""The browser build's test in headless Chromium, driven by Selenium (scripts/web-test.sh runs it).

Each check prints one PASS or FAIL line with its time; the status is 1 when any failed.
Time figures are reported, never checked.
"""
import argparse
import base64
import functools
import http.server
import json
import os
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

from selenium import webdriver
from selenium.common.exceptions import TimeoutException, UnexpectedAlertPresentException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from web_test_phone import PhoneChecks
import web_test_board

# A run that never ends must not hang CI; no check asserts how fast anything is.
RUN_LIMIT_S = 300
SHORT_RUN_LIMIT_S = 60  # a run of a few frames
TITLE_SHOT = 60  # an iteration of the title screen (it stands still until Z)
TITLE, PROLOGUE, STAGE = 1, 7, 2  # the dump's "state" values
SETTINGS = '/home/web_user/.config/trishot/settings.ini'


def say(text):
    print('web-test: ' + text, flush=True)


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{'.wasm': 'application/wasm', '.js': 'text/javascript',
                             '.data': 'application/octet-stream', '.txt': 'text/plain'})

    def end_headers(self):
        self.send_header('Cache-Control', 'no-store')
        super().end_headers()

    def log_message(self, format, *args):
        self.server.log.write('%s\n' % (format % args))
        self.server.log.flush()


def serve(root, log_path, port=0):
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port),
                                             functools.partial(Quiet, directory=root))
    server.log = open(log_path, 'a', encoding='utf-8')
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# ---- PNG pixels with zlib alone: enough for 8-bit images of any colour type. ----
def png_pixels(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, idat, palette, trns, ihdr = 8, b'', None, None, None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            ihdr = struct.unpack('>IIBBBBB', body)
        elif kind == b'PLTE':
            palette = body
        elif kind == b'tRNS':
            trns = body
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    width, height, depth, colour, _, _, interlace = ihdr
    if depth != 8 or interlace != 0:
        raise ValueError('only 8-bit, non-interlaced PNGs are decoded here')
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, prev = [], bytearray(stride)
    for y in range(height):
        at = y * (stride + 1)
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    rgba = bytearray()
    for line in rows:
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            if colour == 0:
                rgba += bytes((px[0], px[0], px[0], 255))
            elif colour == 4:
                rgba += bytes((px[0], px[0], px[0], px[1]))
            elif colour == 2:
                rgba += px + b'\xff'
            elif colour == 6:
                rgba += px
            else:
                i = px[0]
                alpha = trns[i] if trns and i < len(trns) else 255
                rgba += palette[i * 3:i * 3 + 3] + bytes((alpha,))
    return width, height, bytes(rgba)


class Browser:
    def __init__(self, chromium, chromedriver, work):
        self.profile = tempfile.mkdtemp(prefix='chromium-profile.', dir=work)
        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        for flag in ('--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                     '--disable-background-networking', '--disable-component-update',
                     '--disable-sync', '--user-data-dir=' + self.profile,
                     '--window-size=1280,720'):
            options.add_argument(flag)
        if os.geteuid() == 0:
            # Chromium's sandbox refuses to run as root.
            options.add_argument('--no-sandbox')
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        service = Service(executable_path=chromedriver,
                          log_path=os.path.join(work, 'chromedriver.log'))
        self.driver = webdriver.Chrome(service=service, options=options)
        # The page's own size, exactly: the page screenshot is 1280x720.
        self.viewport(1280, 720)

    def viewport(self, width, height):
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': False})

    def open(self, url):
        self.driver.get(url)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def title(self):
        try:
            return self.driver.title
        except UnexpectedAlertPresentException as e:
            raise RuntimeError('the page showed an alert: %s' % e.alert_text)

    def wait_exit(self, limit=RUN_LIMIT_S):
        """The run's end: 'trishot exit N' in the title; None when it never came."""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            title = self.title()
            if title.startswith('trishot exit '):
                return title
            time.sleep(0.05)
        return None

    def text(self, element_id):
        return self.js('var e = document.getElementById(arguments[0]);'
                       'return e ? e.textContent : null;', element_id)

    def times(self):
        return self.js('return window.trishotPage ? window.trishotPage.times : null;') or {}

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


class Test(PhoneChecks):
    def __init__(self, opts):
        self.opts = opts
        self.failed = []
        self.passed = 0
        self.replay = None
        self.marker = None
        self.work = tempfile.mkdtemp(prefix='trishot-web-test.')
        self.root = os.path.join(self.work, 'site')
        os.makedirs(self.root)
        os.symlink(os.path.abspath(opts.page), os.path.join(self.root, 'game'))
        os.symlink(os.path.abspath(opts.e2e), os.path.join(self.root, 'e2e'))
        self.server = serve(self.root, os.path.join(self.work, 'http.log'))
        self.base = 'http://127.0.0.1:%d/' % self.server.server_address[1]
        self.browser = Browser(opts.chromium, opts.chromedriver, self.work)

    def serve_at(self, port):
        """The server again, at the address it had (the page's origin, its worker and cache)."""
        return serve(self.root, os.path.join(self.work, 'http.log'), port)

    def url(self, folder, query):
        return self.base + folder + '/index.html?' + query

    def check(self, name, body):
        if self.opts.only and not any(part in name for part in self.opts.only):
            return
        start = time.monotonic()
        try:
            detail = body()
            ok = True
        except AssertionError as e:
            ok, detail = False, str(e)
        except Exception as e:  # a check that breaks fails; the others still run
            ok, detail = False, '%s: %s' % (type(e).__name__, e)
        spent = time.monotonic() - start
        line = '%s: %s (%.1f s)%s' % ('PASS' if ok else 'FAIL', name, spent,
                                     ': ' + detail if detail else '')
        say(line)
        if ok:
            self.passed += 1
        else:
            self.failed.append(name)

    def linux(self, *args):
        result = subprocess.run([self.opts.linux] + list(args), capture_output=True,
                                timeout=RUN_LIMIT_S)
        if result.returncode != 0:
            raise AssertionError('the Linux build gave status %d: %s' % (
                result.returncode, result.stderr.decode(errors='replace')[-500:]))
        return result

    def run_page(self, folder, query, limit=RUN_LIMIT_S):
        self.browser.open(self.url(folder, query))
        title = self.browser.wait_exit(limit)
        assert title is not None, 'no end within %d s (%s); log: %s' % (
            limit, query, (self.browser.text('log') or '')[-500:])
        return title

    # ---- The checks. ----
    def play_through(self):
        script = os.path.join(self.opts.e2e, 'play_through_seed1.txt')
        expected = os.path.join(self.work, 'play-through-linux.jsonl')
        self.linux('--headless', '--seed', '1', '--frames', '7900', '--input', script,
                   '--dump', expected)
        input_url = self.base + 'e2e/play_through_seed1.txt'
        title = self.run_page('game', 'headless&seed=1&frames=7900&input=%s&dump' %
                              urllib.parse.quote(input_url, safe=''))
        assert title == 'trishot exit 0', '%s; log: %s' % (title, self.browser.text('log')[-800:])
        got = self.browser.text('dump').encode('utf-8')
        with open(os.path.join(self.work, 'play-through-web.jsonl'), 'wb') as f:
            f.write(got)
        want = open(expected, 'rb').read()
        if got != want:
            got_lines, want_lines = got.split(b'\n'), want.split(b'\n')
            for i, (a, b) in enumerate(zip(got_lines, want_lines)):
                if a != b:
                    raise AssertionError('line %d differs:\n  web:   %s\n  linux: %s' % (
                        i + 1, a[:300].decode(errors='replace'), b[:300].decode(errors='replace')))
            raise AssertionError('%d lines in the browser, %d on Linux' % (
                len(got_lines) - 1, len(want_lines) - 1))
        times = self.browser.times()
        run_s = (times.get('exit', 0) - times.get('main', 0)) / 1000
        return '%d dump lines identical, title "%s"; the run took %.1f s in the page' % (
            want.count(b'\n'), title, run_s)

    def page_png(self, f):
        """The page's screenshot of iteration f, as bytes (also kept in the work folder)."""
        src = self.browser.js('var i = document.getElementById(arguments[0]);'
                              'return i ? i.getAttribute("src") : null;', 'screenshot-%s' % f)
        prefix = 'data:image/png;base64,'
        assert src and src.startswith(prefix), 'no <img id="screenshot-%s"> with a PNG' % f
        got = base64.b64decode(src[len(prefix):])
        with open(os.path.join(self.work, 'shot-%s-web.png' % f), 'wb') as out:
            out.write(got)
        return got

    @staticmethod
    def same_png(f, got, want):
        """How the browser's PNG equals the Linux one's; AssertionError when it does not."""
        if got == want:
            return 'iteration %s: the PNG bytes are identical (%d bytes)' % (f, len(got))
        decoded = []
        for png, where in ((got, 'browser'), (want, 'Linux')):
            try:
                decoded.append(png_pixels(png))
            except (ValueError, KeyError, TypeError, struct.error, zlib.error) as e:
                raise AssertionError('iteration %s: the PNG bytes differ and the %s one does not '
                                     'decode: %s' % (f, where, e))
        (w1, h1, p1), (w2, h2, p2) = decoded
        assert (w1, h1) == (w2, h2), \
            'iteration %s: sizes differ: %dx%d in the browser, %dx%d on Linux' % (
                f, w1, h1, w2, h2)
        if p1 != p2:
            diff = sum(1 for i in range(0, len(p1), 4) if p1[i:i + 4] != p2[i:i + 4])
            first = next(i for i in range(0, len(p1), 4) if p1[i:i + 4] != p2[i:i + 4]) // 4
            raise AssertionError('iteration %s: %d of %d pixels differ, the first at (%d, %d): '
                                 '%s against %s' % (
                                     f, diff, w1 * h1, first % w1, first // w1,
                                     tuple(p1[first * 4:first * 4 + 4]),
                                     tuple(p2[first * 4:first * 4 + 4])))
        return ('iteration %s: the PNG bytes differ (%d and %d bytes) but the decoded %dx%d '
                'pixels are identical' % (f, len(got), len(want), w1, h1))

    def title_screenshot(self):
        f = TITLE_SHOT
        expected = os.path.join(self.work, 'title-linux.png')
        self.linux('--headless', '--seed', '1', '--frames', str(f + 1),
                   '--screenshot', '%d:%s' % (f, expected))
        title = self.run_page('game', 'headless&seed=1&frames=%d&screenshot=%d' % (f + 1, f))
        assert title == 'trishot exit 0', '%s; log: %s' % (title, self.browser.text('log'))
        return self.same_png(f, self.page_png(f), open(expected, 'rb').read())

    def every_option(self):
        """Each query key of the contract, against the Linux build given the same options."""
        query = ('headless&seed=7&frames=300&refresh=120&frame-delay=off&dump-every=7&draw-all'
                 '&dump-detail&dump&screenshot=10&screenshot=250')
        wanted = ['--headless', '--seed', '7', '--frames', '300', '--refresh', '120',
                  '--frame-delay', 'off', '--dump-every', '7', '--draw-all', '--dump-detail',
                  '--dump', '/trishot/out/dump.jsonl',
                  '--screenshot', '10:/trishot/out/shot-10.png',
                  '--screenshot', '250:/trishot/out/shot-250.png']
        title = self.run_page('game', query)
        args = self.browser.js('return window.trishotPage.arguments;')
        assert args == wanted, 'the command line is %s, not %s' % (args, wanted)
        assert title == 'trishot exit 0', '%s; log: %s' % (title, self.browser.text('log'))
        got = self.browser.text('dump').encode('utf-8')
        shots = {f: self.page_png(f) for f in (10, 250)}
        linux = list(wanted)
        dump = os.path.join(self.work, 'options-linux.jsonl')
        linux[linux.index('/trishot/out/dump.jsonl')] = dump
        for f in (10, 250):
            i = linux.index('%d:/trishot/out/shot-%d.png' % (f, f))
            linux[i] = '%d:%s' % (f, os.path.join(self.work, 'shot-%d-linux.png' % f))
        self.linux(*linux)
        want = open(dump, 'rb').read()
        assert got == want, 'the dumps differ (%d lines in the browser, %d on Linux)' % (
            got.count(b'\n'), want.count(b'\n'))
        same = [self.same_png(f, shots[f], open(os.path.join(
            self.work, 'shot-%d-linux.png' % f), 'rb').read()) for f in (10, 250)]
        return 'the command line as the table says; %d dump lines identical; %s' % (
            want.count(b'\n'), '; '.join(same))

    def missing_media(self):
        media_root = self.opts.media_root
        victims = sorted(n for n in os.listdir(os.path.join(media_root, 'media'))
                         if not n.isascii() and os.path.isfile(os.path.join(media_root, 'media', n)))
        if not victims:
            victims = sorted(n for n in os.listdir(os.path.join(media_root, 'media'))
                             if n.endswith('.png'))
        victim = victims[0]
        copy = os.path.join(self.root, 'missing-media')
        shutil.copytree(os.path.abspath(self.opts.page), copy)
        media = os.path.join(self.work, 'media-root-less')
        shutil.copytree(media_root, media)
        os.remove(os.path.join(media, 'media', victim))
        for name in ('trishot-media.data', 'trishot-media.js'):
            os.remove(os.path.join(copy, name))
        if self.opts.pack_media:
            pack = [self.opts.pack_media, media, copy]
        else:
            # The package's .data name is written into its .js: it is made in the copy's folder.
            pack = shlex.split(self.opts.file_packager) + [
                'trishot-media.data', '--preload', os.path.join(media, 'media') + '@/media',
                os.path.join(media, 'fonts') + '@/fonts', '--js-output=trishot-media.js']
        packed = subprocess.run(pack, cwd=copy, capture_output=True)
        assert packed.returncode == 0 and os.path.exists(os.path.join(copy, 'trishot-media.js')), \
            'packing the media without %s failed: %s' % (victim, packed.stderr.decode()[-500:])
        results = []
        for mode, query in (('headless', 'headless&frames=3'), ('window', 'frames=3')):
            title = self.run_page('missing-media', query, SHORT_RUN_LIMIT_S)
            log = self.browser.text('log') or ''
            assert title == 'trishot exit 1', '%s without media/%s; log: %s' % (title, victim, log)
            assert victim in log, 'the log does not name media/%s: %s' % (victim, log)
            assert 'ファイル読み込みエラー' in log, 'no file-error message in the log: %s' % log
            shown = self.browser.js(
                'var l = document.getElementById("log"); var r = l.getBoundingClientRect();'
                'return l.classList.contains("error") && r.width > 0 && r.height > 0;')
            assert shown, 'the log is not shown as an error'
            results.append(mode)
        return 'without media/%s (%s): "trishot exit 1", the file named and the file-error ' \
               'message shown in #log' % (victim, ', '.join(results))

    def missing_input(self):
        title = self.run_page('game', 'headless&seed=1&frames=10&input=%s' %
                              urllib.parse.quote(self.base + 'e2e/no-such-input.txt', safe=''),
                              SHORT_RUN_LIMIT_S)
        log = self.browser.text('log') or ''
        started = self.browser.js('return window.trishotPage.state.started;')
        assert title == 'trishot exit 2', '%s; log: %s' % (title, log)
        assert '404' in log, 'the log gives no reason: %s' % log
        assert not started, 'the program started'
        return '"%s", the program not started; log: %s' % (title, log.strip())

    def window_mode(self):
        b = self.browser
        frames = 3600
        b.open(self.url('game', 'seed=1&frames=%d&dump' % frames))

        def lines():
            text = b.js('return window.trishotPage ? window.trishotPage.dumpSoFar() : "";') or ''
            return [json.loads(line) for line in text.split('\n')[:-1]]

        def wait_state(wanted, limit=60):
            end = time.monotonic() + limit
            while time.monotonic() < end:
                title = b.title()
                assert not title.startswith('trishot exit'), \
                    'the run ended (%s) before state %d; log: %s' % (title, wanted, b.text('log'))
                dump = lines()
                if dump and dump[-1]['state'] == wanted:
                    return dump
                time.sleep(0.05)
            raise AssertionError('state %d never came; the last line: %s' % (
                wanted, json.dumps(dump[-1]) if dump else 'none'))

        def hold(key, seconds):
            # The game reads held keys once a frame: a tap could fall between two reads.
            ActionChains(b.driver).key_down(key).pause(seconds).key_up(key).perform()

        canvas = b.driver.find_element(By.ID, 'canvas')
        wait_state(TITLE)
        times = b.times()
        load_to_title = times.get('firstDumpLine')
        time.sleep(0.5)  # the title drawn a few times over
        shot = os.path.join(self.opts.out, 'page-1280x720.png')
        b.driver.save_screenshot(shot)
        focused = b.js('return document.activeElement === arguments[0];', canvas)
        sizes = []
        for width, height, scale in ((1920, 1080, 2), (1280, 720, 1)):
            b.viewport(width, height)
            time.sleep(0.3)  # a resize event or two
            shown = b.js('var c = arguments[0], r = c.getBoundingClientRect();'
                         'return [r.width, r.height, c.width, c.height];', canvas)
            assert shown == [640 * scale, 480 * scale, 640, 480], \
                'at %dx%d the canvas shows at %sx%s with a %dx%d buffer, not %dx%d and 640x480' % (
                    width, height, shown[0], shown[1], shown[2], shown[3], 640 * scale,
                    480 * scale)
            sizes.append('%dx%d: %dx' % (width, height, scale))
        # A click on the canvas is the gesture that lets sound start; the keys follow.
        ActionChains(b.driver).click(canvas).perform()
        assert b.js('return document.getElementById("press").hidden;'), \
            '"press any key" still shows after a click'
        sound = b.js('return window.trishotPage.soundStates();')
        end = time.monotonic() + 10
        while 'suspended' in sound and time.monotonic() < end:
            time.sleep(0.1)
            sound = b.js('return window.trishotPage.soundStates();')
        assert 'suspended' not in sound, 'sound still suspended after the gesture: %s' % sound
        hold('z', 0.3)
        wait_state(PROLOGUE)
        hold('c', 0.3)
        dump = wait_state(STAGE)
        before = dump[-1]['player']['x']
        hold(Keys.ARROW_RIGHT, 0.5)
        time.sleep(0.2)
        dump = lines()
        after = dump[-1]['player']['x']
        assert after > before, 'the player did not move right: x %s, then %s' % (before, after)
        held = len(dump)
        hold(Keys.ESCAPE, 0.3)
        title = b.wait_exit(60)
        progress = 'the title, Z, C and Right worked (player x %s -> %s), but ' % (before, after)
        if title is None:
            still = len(lines())
            raise AssertionError(progress + 'no end within 60 s of Escape (the dump %s at %d '
                                 'lines; %d when Escape was pressed)' % (
                                     'stopped' if still < held + 30 else 'went on', still, held))
        assert title == 'trishot exit 0', progress + 'Escape gave %s; log: %s' % (
            title, b.text('log'))
        final = b.text('dump').split('\n')[:-1]
        assert held <= len(final) < frames, \
            'the final dump has %d lines (%d seen while playing, %d frames asked)' % (
                len(final), held, frames)
        replay = b.js('var a = document.getElementById("replay");'
                      'return a.hidden ? null : a.download;')
        assert replay, 'no replay offered for download after the run'
        self.replay = replay
        figure = ('load to title %.0f ms' % load_to_title) if load_to_title else 'no load figure'
        return ('title reached (%s); the canvas at %s, its buffer 640x480; '
                'Z, C and Right reached the game: player x %s -> %s; '
                'Escape: "%s" after %d iterations; canvas focused at start: %s; sound: %s; '
                'replay offered: %s; page screenshot %s' % (
                    figure, ', '.join(sizes), before, after, title, len(final), focused,
                    sound or 'no context',
                    replay, shot))

    def wait_synced(self):
        end = time.monotonic() + 60
        while self.browser.js('return window.trishotPage.state.syncing;'):
            assert time.monotonic() < end, 'a sync to IndexedDB never ended'
            time.sleep(0.05)

    def sync_calls(self):
        """Three persist calls in a row, the run over: one sync, one more after it, never two
        at once."""
        b = self.browser
        self.wait_synced()
        b.js('''
            var real = Module.FS.syncfs, c = window.trishotSyncs = {calls: 0, now: 0, most: 0};
            Module.FS.syncfs = function (populate, callback) {
              c.calls++; c.now++; c.most = Math.max(c.most, c.now);
              real.call(Module.FS, populate, function (err) { c.now--; callback(err); });
            };
            Module.trishotPersist(); Module.trishotPersist(); Module.trishotPersist();''')
        self.wait_synced()
        counts = b.js('return window.trishotSyncs;')
        assert counts['most'] == 1 and counts['calls'] == 2, \
            'three persist calls in a row gave %d syncs, %d at once at most' % (
                counts['calls'], counts['most'])

    def persistence(self):
        b = self.browser
        assert self.replay, 'the window run left no replay to look for'
        # Still on the page of the window run, which has ended.
        self.sync_calls()
        # A line of ours in the settings: the game keeps comments, so the next visit must see it.
        self.marker = '; web-test %d' % time.time_ns()
        kept = b.js('''
            var path = arguments[0], text;
            try { text = new TextDecoder().decode(Module.FS.readFile(path)); }
            catch (e) { return false; }
            Module.FS.writeFile(path, text + arguments[1] + '\\n');
            Module.trishotPersist();
            return true;''', SETTINGS, self.marker)
        assert kept, 'the run left no %s' % SETTINGS
        self.wait_synced()
        b.open(self.url('game', 'frames=36000'))
        end = time.monotonic() + 60
        while not b.js('return window.trishotPage.state.persistent;'):
            assert time.monotonic() < end, 'IndexedDB was never read back; log: %s' % b.text('log')
            time.sleep(0.05)
        offered = b.js('var a = document.getElementById("replay");'
                       'return a.hidden ? null : a.download;')
        assert offered == self.replay, 'the next visit offers %s, not the replay %s' % (
            offered, self.replay)
        text = b.js('try { return new TextDecoder().decode(Module.FS.readFile(arguments[0])); }'
                    'catch (e) { return null; }', SETTINGS)
        assert text is not None, 'no %s on the next visit' % SETTINGS
        assert self.marker in text, 'the line written into %s is gone on the next visit' % SETTINGS
        return ('three persist calls in a row gave two syncs, one at a time; the next visit '
                'offers %s and reads back the line written into settings.ini' % offered)

    def headless_memory_only(self):
        b = self.browser
        title = self.run_page('game', 'headless&seed=1&frames=2', SHORT_RUN_LIMIT_S)
        assert title == 'trishot exit 0', '%s; log: %s' % (title, b.text('log'))
        seen = b.js('''
            var found = [];
            ['/home/web_user/.config/trishot', '/home/web_user/.local/share/trishot/replays']
              .forEach(function (dir) {
                try { Module.FS.readdir(dir).forEach(function (n) {
                  if (n !== '.' && n !== '..') found.push(dir + '/' + n); }); } catch (e) {}
              });
            return {found: found, persist: typeof Module.trishotPersist};''')
        assert not seen['found'], 'a headless run sees files of earlier visits: %s' % seen['found']
        assert seen['persist'] == 'undefined', 'Module.trishotPersist is defined in headless mode'
        return 'after window runs in this profile, a headless run sees no settings or replays'

    def first_frame(self):
        """Opens a window run and waits for its first dump line."""
        b = self.browser
        b.open(self.url('game', 'seed=1&frames=3600&dump'))
        end = time.monotonic() + 60
        while not b.js('return window.trishotPage.dumpSoFar().length > 0;'):
            title = b.title()
            assert not title.startswith('trishot exit'), \
                'the run ended (%s) before its first frame; log: %s' % (title, b.text('log'))
            assert time.monotonic() < end, 'the run never began; log: %s' % b.text('log')
            time.sleep(0.05)

    def fullscreen_button(self):
        b = self.browser
        self.first_frame()
        b.driver.find_element(By.ID, 'fullscreen').click()
        end = time.monotonic() + 10
        while b.js('return document.fullscreenElement === null;'):
            assert time.monotonic() < end, 'the button made nothing fullscreen; log: %s' % (
                b.text('log'))
            time.sleep(0.05)
        seen = b.js('var c = document.getElementById("canvas"), r = c.getBoundingClientRect();'
                    'return [document.fullscreenElement.id, c.width, c.height, r.width, r.height,'
                    'window.trishotPage.dumpSoFar().split("\\n").length];')
        assert seen[0] == 'stage', 'the fullscreen element is #%s, not #stage' % seen[0]
        assert seen[1:3] == [640, 480], 'in fullscreen the buffer is %dx%d' % tuple(seen[1:3])
        time.sleep(0.5)
        lines = b.js('return window.trishotPage.dumpSoFar().split("\\n").length;')
        assert lines > seen[5], 'the game stopped in fullscreen'
        b.js('return document.exitFullscreen();')
        return 'the stage fullscreen, the canvas %dx%d over a 640x480 buffer, the game going on' % (
            seen[3], seen[4])

    def crash(self):
        b = self.browser
        self.first_frame()
        try:
            b.js('abort("web-test: a crash on purpose");')
        except Exception:
            pass  # abort throws, as it does inside the program
        title = b.wait_exit(60)
        log = b.text('log') or ''
        assert title == 'trishot exit crash', '%s after an abort; log: %s' % (title, log)
        assert 'a crash on purpose' in log, 'the abort is not in the log: %s' % log
        lines = (b.text('dump') or '').count('\n')
        assert lines > 0, 'no dump kept after the crash'
        return '"%s", the abort in the log, %d dump lines kept' % (title, lines)

    # ---- Watching a replay: replay=URL, start-at=N. ----
    def watch_replay(self):
        replay = os.path.join(self.root, 'watch-seed1.tsreplay')
        self.linux('--headless', '--seed', '1', '--frames', '600', '--input',
                   os.path.join(self.opts.e2e, 'play_through_seed1.txt'), '--record', replay)
        expected = os.path.join(self.work, 'watch-linux.jsonl')
        self.linux('--headless', '--replay', replay, '--dump', expected)
        want = open(expected, 'rb').read()
        url = urllib.parse.quote(self.base + 'watch-seed1.tsreplay', safe='')
        title = self.run_page('game', 'headless&replay=%s&dump' % url)
        args = self.browser.js('return window.trishotPage.arguments;')
        wanted = ['--headless', '--replay', '/trishot/in/watch.tsreplay', '--dump',
                  '/trishot/out/dump.jsonl']
        assert args == wanted, 'the command line is %s, not %s' % (args, wanted)
        assert title == 'trishot exit 0', '%s; log: %s' % (title, self.browser.text('log'))
        got = self.browser.text('dump').encode('utf-8')
        assert got == want, 'the replay\'s dump differs (%d lines in the browser, %d on Linux)' % (
            got.count(b'\n'), want.count(b'\n'))
        # In a window the theatre opens paused at start-at, having played the run up to there.
        start_at = 300
        b = self.browser
        b.open(self.url('game', 'replay=%s&start-at=%d&dump' % (url, start_at)))
        end = time.monotonic() + SHORT_RUN_LIMIT_S
        while True:
            text = b.js('return window.trishotPage.dumpSoFar();') or ''
            if text.count('\n') >= start_at:
                break
            assert not b.title().startswith('trishot exit'), '%s; log: %s' % (
                b.title(), b.text('log'))
            assert time.monotonic() < end, 'the theatre reached %d of %d iterations' % (
                text.count('\n'), start_at)
            time.sleep(0.05)
        args = b.js('return window.trishotPage.arguments;')
        assert args[:4] == ['--replay', '/trishot/in/watch.tsreplay', '--start-at', str(start_at)], \
            'the command line is %s' % args
        lines = text.encode('utf-8').split(b'\n')[:-1]
        assert lines == want.split(b'\n')[:len(lines)], 'the theatre\'s dump differs from Linux\'s'
        # A replay that cannot be fetched ends the run before it starts, as an input script does.
        title = self.run_page('game', 'headless&replay=%s' % urllib.parse.quote(
            self.base + 'no-such.tsreplay', safe=''), SHORT_RUN_LIMIT_S)
        assert title == 'trishot exit 2' and '404' in self.browser.text('log'), '%s; log: %s' % (
            title, self.browser.text('log'))
        assert not self.browser.js('return window.trishotPage.state.started;'), \
            'the program started without its replay'
        return ('headless: the command line, %d dump lines identical; in a window from start-at=%d: '
                '%d lines the same; a 404 replay: exit 2' % (want.count(b'\n'), start_at, len(lines)))

    def run(self):
        say('serving %s at %s' % (self.opts.page, self.base))
        version = self.browser.driver.capabilities.get('browserVersion', '?')
        say('Chromium %s' % version)
        self.check('play-through dump identical to the Linux build', self.play_through)
        self.check('title screenshot equal to the Linux build', self.title_screenshot)
        self.check('every query option reaches the program', self.every_option)
        self.check('a missing media file: exit 1 and the message shown', self.missing_media)
        self.check('an input URL that 404s: exit 2', self.missing_input)
        self.check('window mode: the title, keys reach the game', self.window_mode)
        self.check('settings and replays last to the next visit', self.persistence)
        self.check('the headless mode keeps nothing of earlier visits', self.headless_memory_only)
        self.check('the fullscreen button', self.fullscreen_button)
        self.check('an abort: exit crash', self.crash)
        self.run_phone()
        self.check('a replay watched: replay=URL and start-at=N', self.watch_replay)
        if self.opts.scores:
            board = web_test_board.BoardChecks(self, self.opts.scores)
            try:
                board.run()
            finally:
                board.close()

    def close(self):
        self.browser.quit()
        self.server.shutdown()


def main():
    # A CI timeout's TERM still closes Chromium (the finally below).
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--page', required=True, help='the page folder (trishot-<version>-web)')
    parser.add_argument('--media-root', required=True, help='media/ and fonts/ as packaged')
    parser.add_argument('--linux', required=True, help='the Linux trishot to compare with')
    parser.add_argument('--e2e', required=True, help='tests/e2e (the play-through script)')
    parser.add_argument('--out', required=True, help='where the page screenshot goes')
    parser.add_argument('--chromium', required=True)
    parser.add_argument('--chromedriver', required=True)
    parser.add_argument('--pack-media', help='the web build\'s packer: MEDIA_ROOT PAGE_DIR')
    parser.add_argument('--file-packager', default='/usr/share/emscripten/tools/file_packager.py',
                        help='without --pack-media: its command line, split as sh does')
    parser.add_argument('--keep', action='store_true', help='keep the work folder')
    parser.add_argument('--scores', help='a trishot-scores: the board\'s pages are tested too')
    parser.add_argument('--only', action='append', default=[],
                        help='run only the checks whose name has this text (may repeat)')
    opts = parser.parse_args()
    start = time.monotonic()
    test = Test(opts)
    try:
        test.run()
    finally:
        test.close()
    say('%.0f s in all; work folder %s' % (time.monotonic() - start, test.work))
    say('%d passed, %d failed' % (test.passed, len(test.failed)))
    if not opts.keep and not test.failed:
        shutil.rmtree(test.work, ignore_errors=True)
    return 1 if test.failed else 0


if __name__ == '__main__':
    sys.exit(main())
