#!/usr/bin/python3
"""Figures of the browser build in headless Chromium, reported, never checked.

  bench/web_figures.py [PAGE_DIR] [TOUCHES]

- Load to the title's first frame (the page's times.firstDumpLine) over Chromium's network
  emulation at 10 Mbit/s and 40 ms round trip, the files sent gzip-compressed (-9): a first visit in a fresh profile, then a second
  one served by the service worker's copy (the network emulated offline, so nothing else can).
- Touch to screen, as bench/input_latency.sh measures keys: in stage 1 at 844x390 with touch
  emulated, drags on the stick's half sent each after a random phase of a non-whole number of
  milliseconds; for each, the milliseconds from the touch event (its timeStamp) to the first
  animation frame after the game wrote the dump line that shows the move (the frame the
  browser composites it in). Alternately right and left, so the player stays on screen. Then
  the arrow keys the same way (Input.dispatchKeyEvent), side by side.
"""
import gzip
import os
import random
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'scripts'))

import web_test  # noqa: E402

MBIT = 10
RTT_MS = 40


class Compressed(web_test.Quiet):
    """The test's server, sending files gzip-compressed as a web server would (-9, kept)."""
    packed = {}

    def do_GET(self):
        path = self.translate_path(self.path)
        if not os.path.isfile(path) or 'gzip' not in self.headers.get('Accept-Encoding', ''):
            return super().do_GET()
        if path not in self.packed:
            with open(path, 'rb') as f:
                self.packed[path] = gzip.compress(f.read(), 9)
        body = self.packed[path]
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)


web_test.Quiet = Compressed

# Every write to the dump, timed, and the next animation frame after each.
WATCH = r'''
var fs = Module.FS, real = fs.write, log = window.trishotWrites = [];
var decoder = new TextDecoder(), pending = '';
fs.write = function (stream, buffer, offset, length) {
  var r = real.apply(fs, arguments);
  if (stream.path === '/trishot/out/dump.jsonl') {
    // A window run's dump is flushed line by line; a long line comes in several writes.
    pending += decoder.decode(buffer.subarray(offset, offset + length));
    var end;
    while ((end = pending.indexOf('\n')) >= 0) {
      var line = pending.slice(0, end), x = null;
      pending = pending.slice(end + 1);
      try { x = JSON.parse(line).player.x; } catch (e) { /* no player */ }
      var entry = { at: performance.now(), frame: null, x: x };
      log.push(entry);
      (function (entry) {
        requestAnimationFrame(function (t) { entry.frame = t; });
      })(entry);
    }
  }
  return r;
};
window.trishotTouches = [];
window.addEventListener('touchstart', function (e) { trishotTouches.push(e.timeStamp); }, true);
window.addEventListener('keydown', function (e) { trishotTouches.push(e.timeStamp); }, true);
'''


def quantiles(values):
    values = sorted(values)
    pick = lambda q: values[min(len(values) - 1, int(q * len(values)))]
    return 'median %.1f ms, p10 %.1f, p90 %.1f, max %.1f (n=%d)' % (
        statistics.median(values), pick(0.1), pick(0.9), values[-1], len(values))


def main():
    version = open(os.path.join(HERE, '..', 'CMakeLists.txt')).read().split(
        'project(trishot VERSION ')[1].split()[0]
    page = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        HERE, '..', 'build-web', 'trishot-%s-web' % version)
    touches = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    opts = type('Options', (), dict(
        page=page, media_root=None, linux=None, e2e=os.path.join(HERE, '..', 'tests', 'e2e'),
        out='/tmp', chromium='/usr/bin/chromium', chromedriver='/usr/bin/chromedriver',
        pack_media=None, file_packager='', keep=False, only=[]))
    test = web_test.Test(opts)
    b, d = test.browser, test.browser.driver
    try:
        d.execute_cdp_cmd('Network.enable', {})
        throughput = MBIT * 1e6 / 8
        d.execute_cdp_cmd('Network.emulateNetworkConditions', {
            'offline': False, 'latency': RTT_MS, 'downloadThroughput': throughput,
            'uploadThroughput': throughput})
        query = 'seed=1&frames=36000&dump'

        def load(what):
            b.open(test.url('game', query))
            test.wait_for('return window.trishotPage && trishotPage.times.firstDumpLine;',
                          'the title', 120)
            ms = b.js('return trishotPage.times.firstDumpLine;')
            print('web-figures: load to the title, %s: %.0f ms' % (what, ms), flush=True)
            return ms

        load('first visit (%d Mbit/s, %d ms round trip)' % (MBIT, RTT_MS))
        test.wait_for('return trishotPage.state.offlineReady;', 'the offline copy', 120)
        time.sleep(3)  # the worker's copy complete (it fetches beside the running game)
        d.execute_cdp_cmd('Network.emulateNetworkConditions', {
            'offline': True, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
        load('second visit, from the offline copy')
        d.execute_cdp_cmd('Network.emulateNetworkConditions', {
            'offline': False, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})

        # Touch to screen, in stage 1.
        test.phone(844, 390)
        b.open(test.url('game', query + '&dump-detail'))
        test.wait_for('return window.trishotPage && trishotPage.dumpSoFar().indexOf('
                      '\'"state":1\') >= 0;', 'the title')
        c = test.controls()
        test.tap(c['fire'])
        time.sleep(1.5)
        c = test.controls()
        test.tap(c['third'])
        time.sleep(2.5)
        b.js(WATCH)
        sx, sy = c['stick']
        keys = {1: ('ArrowRight', 39), -1: ('ArrowLeft', 37)}

        def touch(sign):
            test.touch('touchStart', [(1, sx, sy)])
            test.touch('touchMove', [(1, sx + sign * 60, sy)])
            time.sleep(0.25)
            test.touch('touchEnd', [])

        def key(sign):
            name, code = keys[sign]
            event = {'key': name, 'code': name, 'windowsVirtualKeyCode': code,
                     'nativeVirtualKeyCode': code}
            d.execute_cdp_cmd('Input.dispatchKeyEvent', dict(event, type='rawKeyDown'))
            time.sleep(0.25)
            d.execute_cdp_cmd('Input.dispatchKeyEvent', dict(event, type='keyUp'))

        # Keys the same way, side by side: what touch adds over a key.
        for what, send in (('touch', touch), ('key (the arrows)', key)):
            rng = random.Random(7)
            found = []
            for i in range(touches):
                time.sleep(0.3 + rng.random() * 0.0167 + 0.000317)
                sign = 1 if i % 2 == 0 else -1
                start = b.js('return trishotWrites.length;')
                send(sign)
                got = b.js('''
                    var start = arguments[0], sign = arguments[1], writes = trishotWrites;
                    var touched = trishotTouches[trishotTouches.length - 1];
                    var x0 = writes[start - 1].x;
                    // The first line written after the input whose x moved its way.
                    for (var k = start; k < writes.length; k++) {
                      var w = writes[k];
                      if (w.at < touched || w.x === null || x0 === null) continue;
                      if ((w.x - x0) * sign > 0) return w.frame === null ? null : w.frame - touched;
                    }
                    return null;''', start, sign)
                if got is not None:
                    found.append(got)
            print('web-figures: %s to screen: %s; %d of %d seen' % (
                what, quantiles(found), len(found), touches), flush=True)
    finally:
        test.desk()
        test.close()


if __name__ == '__main__':
    main()
