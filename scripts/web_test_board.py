"""The score board's pages in headless Chromium: scripts/web_test.py runs these checks with
--scores, in its own browser, against a real trishot-scores on 127.0.0.1 with a fresh SQLite
folder serving the page's folder under /play/.

Each check's steps wait for what the page shows; none asserts how fast anything is.
"""
import json
import os
import socket
import subprocess
import tempfile
import threading
import time
import urllib.error
import urllib.parse
import urllib.request

from selenium.webdriver.common.by import By

SERVER_START_LIMIT_S = 30
VERIFY_LIMIT_S = 60
# Three runs of the committed play-through, cut at these iterations: scores 70, 200 and 400.
CUTS = (600, 1500, 3000)
WATCHED = 600  # the shortest: watched in the theatre at its own pace


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


class Board:
    """One trishot-scores for all the checks, stopped at the end."""

    def __init__(self, binary, page, work):
        self.data = tempfile.mkdtemp(prefix='board-data.', dir=work)
        self.port = free_port()
        self.base = 'http://127.0.0.1:%d' % self.port
        self.log = open(os.path.join(work, 'trishot-scores.log'), 'wb')
        env = dict(os.environ)
        for name in ('XDG_RUNTIME_DIR', 'XDG_CONFIG_HOME', 'XDG_DATA_HOME'):
            env[name] = tempfile.mkdtemp(prefix=name.lower() + '.', dir=work)
        self.process = subprocess.Popen(
            [binary, '--data', self.data, '--listen', '127.0.0.1:%d' % self.port,
             '--web', os.path.abspath(page)], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            env=env)
        # Through a pipe, as a service manager's journal takes it, copied into the log file.
        threading.Thread(target=self.copy_log, daemon=True).start()
        end = time.monotonic() + SERVER_START_LIMIT_S
        while True:
            assert self.process.poll() is None, 'trishot-scores ended with status %d' % (
                self.process.returncode)
            try:
                self.get('/api/runs?order=score&limit=1')
                return
            except (urllib.error.URLError, ConnectionError):
                assert time.monotonic() < end, 'trishot-scores never answered'
                time.sleep(0.1)

    def copy_log(self):
        for line in self.process.stdout:
            self.log.write(line)
            self.log.flush()

    def request(self, method, path, body=None, headers=None):
        req = urllib.request.Request(self.base + path, data=body, method=method,
                                     headers=headers or {})
        try:
            with urllib.request.urlopen(req, timeout=30) as response:
                return response.status, response.read()
        except urllib.error.HTTPError as e:
            return e.code, e.read()

    def get(self, path):
        status, body = self.request('GET', path)
        assert status == 200, 'GET %s: %d %s' % (path, status, body[:300])
        return json.loads(body)

    def upload(self, name, data):
        status, body = self.request('POST', '/api/runs?name=' + urllib.parse.quote(name), data,
                                    {'Content-Type': 'application/octet-stream'})
        assert status == 202, 'upload %s: %d %s' % (name, status, body[:300])
        return json.loads(body)['id']

    def settled(self, run_id):
        """The run's record once the board has played it again."""
        end = time.monotonic() + VERIFY_LIMIT_S
        while True:
            run = self.get('/api/runs/%s' % run_id)
            if run['status'] not in ('queued', 'checking'):
                return run
            assert time.monotonic() < end, 'run %s still %s' % (run_id, run['status'])
            time.sleep(0.1)

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()
        self.log.close()


class BoardChecks:
    def __init__(self, test, binary):
        self.test = test
        self.binary = binary
        self.board = None
        self.runs = {}  # cut -> (id, replay path)
        self.refused = None

    @property
    def browser(self):
        return self.test.browser

    def record(self, cut):
        path = os.path.join(self.test.work, 'run-%d.tsreplay' % cut)
        self.test.linux('--headless', '--seed', '1', '--frames', str(cut), '--input',
                        os.path.join(self.test.opts.e2e, 'play_through_seed1.txt'),
                        '--record', path)
        return path

    def ranked_ids(self):
        return self.browser.js(
            'return Array.from(document.querySelectorAll("#ranked tbody tr"))'
            '.map(function (r) { return r.dataset.id; });')

    # ---- The checks. ----
    def listed_in_order(self):
        self.board = Board(self.binary, self.test.opts.page, self.test.work)
        for cut in CUTS:
            path = self.record(cut)
            self.runs[cut] = (self.board.upload('cut %d' % cut, open(path, 'rb').read()), path)
        # A damaged copy of the longest: its journal cut short.
        damaged = open(self.runs[CUTS[-1]][1], 'rb').read()
        self.refused = self.board.upload('damaged', damaged[:len(damaged) * 2 // 3])
        scores = {cut: self.board.settled(run_id) for cut, (run_id, _) in self.runs.items()}
        for cut, run in scores.items():
            assert run['status'] == 'verified', 'cut %d: %s' % (cut, run)
        refused = self.board.settled(self.refused)
        assert refused['status'] == 'refused', 'the damaged run: %s' % refused
        self.browser.open(self.board.base + '/')
        want = [str(self.runs[cut][0]) for cut in sorted(CUTS, key=lambda c: -scores[c]['score'])]
        got = self.ranked_ids()
        assert got == want, 'the ranked rows are %s, not %s' % (got, want)
        assert str(self.refused) not in got, 'the refused run is ranked'
        shown = self.browser.js('return document.querySelector("#refused") ? '
                                'document.querySelector("#refused").textContent : "";')
        return 'ids %s ranked by score (%s); the damaged run %d refused (%s), not ranked%s' % (
            ', '.join(got), ', '.join(str(scores[c]['score']) for c in sorted(
                CUTS, key=lambda c: -scores[c]['score'])), self.refused, refused.get('reason'),
            '; shown apart' if 'damaged' in shown else '')

    def watch(self):
        run_id, path = self.runs[WATCHED]
        b = self.browser
        b.open(self.board.base + '/')
        link = b.driver.find_element(By.CSS_SELECTOR, '#run-%d a.watch' % run_id)
        link.click()
        end = time.monotonic() + 60
        while not b.js('return !!(window.trishotPage && window.trishotPage.state.started);'):
            assert time.monotonic() < end, 'the theatre never started; log: %s' % b.text('log')
            time.sleep(0.05)
        args = b.js('return window.trishotPage.arguments;')
        assert '--replay' in args and '--headless' not in args, 'the command line: %s' % args
        watched = b.driver.current_url
        # The same address with the dump: the theatre plays it at its pace and stays at its end.
        expected = os.path.join(self.test.work, 'watched-linux.jsonl')
        self.test.linux('--headless', '--replay', path, '--dump', expected)
        want = open(expected, 'rb').read().decode()
        b.open(watched + '&dump')
        end = time.monotonic() + 120
        while True:
            got = b.js('return window.trishotPage.dumpSoFar();') or ''
            if got.count('\n') >= want.count('\n'):
                break
            title = b.title()
            assert not title.startswith('trishot exit') or title == 'trishot exit 0', \
                '%s; log: %s' % (title, b.text('log'))
            assert time.monotonic() < end, 'the theatre showed %d of %d iterations' % (
                got.count('\n'), want.count('\n'))
            time.sleep(0.1)
        assert got == want, 'the watched dump differs from the headless playback\'s'
        return '%s opened the theatre; its dump equals headless playback (%d lines)' % (
            urllib.parse.urlsplit(watched).path + '?' + urllib.parse.urlsplit(watched).query,
            want.count('\n'))

    def upload_form(self):
        b = self.browser
        path = self.record(900)
        b.open(self.board.base + '/')
        b.driver.find_element(By.CSS_SELECTOR, '#upload input[type=file]').send_keys(path)
        b.driver.find_element(By.CSS_SELECTOR, '#upload input[name=name]').send_keys('by form')
        b.driver.find_element(By.CSS_SELECTOR, '#upload button[type=submit]').click()
        end = time.monotonic() + VERIFY_LIMIT_S
        while True:
            runs = self.board.get('/api/runs?order=score&limit=100')
            items = runs['runs'] if isinstance(runs, dict) else runs
            mine = [r for r in items if r.get('name') == 'by form']
            if mine:
                break
            assert time.monotonic() < end, 'the form\'s run never ranked'
            time.sleep(0.1)
        answer = b.driver.find_element(By.TAG_NAME, 'body').text
        # The page is made again at most every second: it shows the run within that.
        while True:
            b.open(self.board.base + '/')
            if str(mine[0]['id']) in self.ranked_ids():
                break
            assert time.monotonic() < end, 'the form\'s run is not on the page'
            time.sleep(0.2)
        return 'run %s uploaded by the form, verified and ranked on the page; the answer: %s' % (
            mine[0]['id'], ' '.join(answer.split())[:200])

    def submit_this_run(self):
        b = self.browser
        b.open(self.board.base + '/play/?seed=1&frames=200')
        title = b.wait_exit(120)
        assert title == 'trishot exit 0', '%s; log: %s' % (title, b.text('log'))
        end = time.monotonic() + 30
        while not b.js('return !document.getElementById("submit").hidden;'):
            assert time.monotonic() < end, 'no "Submit this run" after the run'
            time.sleep(0.05)
        name = b.driver.find_element(By.ID, 'submit-name')
        name.clear()
        name.send_keys('from the page')
        b.driver.find_element(By.ID, 'submit-button').click()
        end = time.monotonic() + VERIFY_LIMIT_S
        while True:
            answers = b.js('return window.trishotPage.boardAnswers;')
            if answers and answers[-1] != 'queued':
                break
            assert time.monotonic() < end, 'the page showed %s; %s' % (
                answers, b.text('submit-answer'))
            time.sleep(0.1)
        shown = b.text('submit-answer')
        assert answers == ['queued', 'verified'], 'the page showed %s: %s' % (answers, shown)
        return 'the page showed %s: "%s"' % (' then '.join(answers), shown)

    def run(self):
        check = self.test.check
        check('board: three uploaded runs listed in order, a refused one not', self.listed_in_order)
        if self.board is None:
            return
        check('board: watch opens the theatre on the run', self.watch)
        check('board: the upload form', self.upload_form)
        check('board: Submit this run, queued then verified', self.submit_this_run)

    def close(self):
        if self.board:
            self.board.stop()
