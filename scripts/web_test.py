#!/usr/bin/python3
"""KELVORAN in a real browser: the page of build-web/ in headless Chromium.

  web_test.py BUILD_WEB_DIR KELVORAN [screens|reload|input ...] [--keep DIR]

runs the checks named (default all three); --keep DIR keeps the pictures.

1. The scripts of tests/web/screens.txt run in the headless program and in
   the page (index.html?script=...); the page reads its canvas back at every
   `snap` and posts the pixels here. Each picture, mapped back through the
   headless snapshot's 16-colour palette, must equal that snapshot colour
   number for colour number.
2. A reload keeps the work: bank-save.txt saves a person to a bank in one
   browser run; bank-list.txt, in a second run on the same profile, lists the
   banks and the bank's records as the headless program does in the
   directory the save left.
3. The browser's own input reaches the program: the page without a script,
   driven through the DevTools protocol (over a pipe) by key and mouse
   events, shows each screen of tests/web/input.txt as the headless program
   does (each awaited until it appears, within PAGE_SECONDS); G then saves
   SHOT.BMP, and the browser's download has the headless program's bytes.

Exits 77 (skipped) when BUILD_WEB_DIR holds no web build. Prints the time
from page load to the first chart and the size of the build.
"""
import base64
import http.server
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
SCRIPTS = os.path.join(ROOT, "tests", "web")
CLOCK = "2026-12-23T12:00:00"
SKIPPED = 77
PAGE_SECONDS = 120  # a page that never reports is a failure, not a hang


class Reports:
    """What the page posts: the snapshots and the end of a run."""

    def __init__(self):
        self.lock = threading.Condition()
        self.snaps = {}
        self.done = None

    def reset(self):
        with self.lock:
            self.snaps = {}
            self.done = None


def make_handler(web_dir, reports):
    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=web_dir, **kwargs)

        def log_message(self, *args):
            pass

        def do_GET(self):
            path = urllib.parse.urlparse(self.path).path
            if path.startswith("/scripts/"):
                name = os.path.basename(urllib.parse.unquote(path))
                try:
                    with open(os.path.join(SCRIPTS, name), "rb") as f:
                        body = f.read()
                except OSError:
                    self.send_error(404)
                    return
                self.send_response(200)
                self.send_header("Content-Type", "text/plain; charset=utf-8")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
            super().do_GET()

        def do_POST(self):
            path = urllib.parse.unquote(urllib.parse.urlparse(self.path).path)
            body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            with reports.lock:
                if path.startswith("/report/snap/"):
                    reports.snaps[path[len("/report/snap/"):]] = body
                elif path == "/report/done":
                    reports.done = json.loads(body)
                reports.lock.notify_all()
            self.send_response(204)
            self.end_headers()

    return Handler


def run_headless(program, script, workdir, snapdir):
    os.makedirs(workdir, exist_ok=True)
    os.makedirs(snapdir, exist_ok=True)
    env = dict(os.environ, KELVORAN_DATA_DIR=os.path.join(ROOT, "data"))
    env.pop("DISPLAY", None)
    result = subprocess.run([program, "--headless", "--script", os.path.join(SCRIPTS, script),
                             "--workdir", workdir, "--snapshot-dir", snapdir, "--clock", CLOCK],
                            env=env, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"web_test: headless {script} ended with {result.returncode}: {result.stderr}")


def run_page(port, script, profile, reports, log):
    """One browser run of the page with a script; returns what the page reported."""
    reports.reset()
    query = urllib.parse.urlencode({"script": "/scripts/" + script, "clock": CLOCK,
                                    "report": f"http://127.0.0.1:{port}/report"})
    command = ["chromium", "--headless=new", f"--user-data-dir={profile}", "--no-first-run",
               "--no-default-browser-check", "--disable-gpu", "--disable-dev-shm-usage", "--enable-logging=stderr", "--v=0",
               "--window-size=700,560", f"http://127.0.0.1:{port}/index.html?{query}"]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    started = time.monotonic()
    browser = subprocess.Popen(command, stdout=log, stderr=log, start_new_session=True)
    try:
        with reports.lock:
            while reports.done is None and browser.poll() is None:
                left = PAGE_SECONDS - (time.monotonic() - started)
                if left <= 0:
                    break
                reports.lock.wait(min(left, 1.0))
            done = reports.done
            snaps = dict(reports.snaps)
    finally:
        # The storage is saved before the page reports; a polite end lets
        # the browser write it out.
        if browser.poll() is None:
            os.killpg(browser.pid, signal.SIGTERM)
            try:
                browser.wait(20)
            except subprocess.TimeoutExpired:
                os.killpg(browser.pid, signal.SIGKILL)
                browser.wait()
    if done is None:
        sys.exit(f"web_test: the page never finished {script} (browser log: {log.name})")
    return done, snaps


class DevTools:
    """Chromium driven by the DevTools protocol over --remote-debugging-pipe:
    JSON messages ended by NUL, the browser reading fd 3 and writing fd 4."""

    def __init__(self, profile, log):
        to_browser, self.out = os.pipe()
        self.inp, from_browser = os.pipe()

        def on_fds_3_and_4():
            reading, writing = os.dup(to_browser), os.dup(from_browser)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        command = ["chromium", "--headless=new", f"--user-data-dir={profile}", "--no-first-run",
                   "--no-default-browser-check", "--disable-gpu", "--disable-dev-shm-usage", "--remote-debugging-pipe",
                   "--window-size=700,560", "about:blank"]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        self.browser = subprocess.Popen(command, stdout=log, stderr=log, close_fds=False,
                                        preexec_fn=on_fds_3_and_4, start_new_session=True)
        os.close(to_browser)
        os.close(from_browser)
        self.buffer = b""
        self.next_id = 0
        self.session = None
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": page["targetId"], "flatten": True})["sessionId"]

    def call(self, method, params=None, of_browser=False):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if self.session and not of_browser:
            message["sessionId"] = self.session
        os.write(self.out, json.dumps(message).encode() + b"\0")
        while True:
            while b"\0" not in self.buffer:
                chunk = os.read(self.inp, 1 << 20)
                if not chunk:
                    raise RuntimeError(f"the browser went away during {method}")
                self.buffer += chunk
            text, self.buffer = self.buffer.split(b"\0", 1)
            reply = json.loads(text)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply["result"]

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        return result["result"].get("value")

    def canvas(self):
        text = self.evaluate(
            "(() => { const c = document.getElementById('canvas');"
            " const d = c.getContext('2d').getImageData(0, 0, 640, 480).data; let s = '';"
            " for (let i = 0; i < d.length; i += 0x8000)"
            " s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));"
            " return btoa(s); })()")
        return base64.b64decode(text)

    def key(self, key, code, key_code, text=None):
        down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": key_code}
        if text:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", down)
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                             "windowsVirtualKeyCode": key_code})

    def move_mouse(self, x, y):
        """To the plane's pixel (x, y), wherever the page shows the canvas."""
        box = self.evaluate("(() => { const r = document.getElementById('canvas')"
                            ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
        left, top, width, height = box
        self.call("Input.dispatchMouseEvent", {"type": "mouseMoved",
                                               "x": left + (x + 0.5) * width / 640,
                                               "y": top + (y + 0.5) * height / 480})

    def alt_code(self, number):
        """Alt held while the digits of `number` are typed on the keypad."""
        alt = 1  # the modifier bit of Alt
        self.call("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Alt", "code": "AltLeft",
                                             "windowsVirtualKeyCode": 18, "modifiers": alt})
        for digit in str(number):
            for kind in ("keyDown", "keyUp"):
                self.call("Input.dispatchKeyEvent", {"type": kind, "key": digit, "code": "Numpad" + digit,
                                                     "windowsVirtualKeyCode": 96 + int(digit),
                                                     "location": 3, "modifiers": alt})
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Alt", "code": "AltLeft",
                                             "windowsVirtualKeyCode": 18})

    def type(self, text):
        for c in text:
            code = f"Key{c.upper()}" if c.isalpha() else ("Period" if c == "." else f"Digit{c}")
            self.key(c, code, ord(c.upper()) if c.isalnum() else 190, c)

    def close(self):
        try:
            self.call("Browser.close", of_browser=True)
        except RuntimeError:
            pass
        try:
            self.browser.wait(20)
        except subprocess.TimeoutExpired:
            os.killpg(self.browser.pid, signal.SIGKILL)
            self.browser.wait()
        os.close(self.out)
        os.close(self.inp)


def await_screen(tools, name, png_path, keep):
    """Polls the canvas until it shows the headless snapshot: no failures and
    when the page put that picture there (ms since page load), or the
    failures if it never does."""
    from PIL import Image

    started = time.monotonic()
    # Quick look at every poll: the same colours; the colour numbers once they are.
    expected = Image.open(png_path).convert("RGB").tobytes()
    while True:
        shown = tools.evaluate("kelvoranPage.frameShown")
        rgba = tools.canvas()
        if Image.frombytes("RGBA", (640, 480), rgba).convert("RGB").tobytes() == expected:
            return compare(name, rgba, png_path, keep), shown
        if time.monotonic() - started > PAGE_SECONDS:
            return compare(name, rgba, png_path, keep), None
        time.sleep(0.25)  # reading the canvas takes the page's time: not too often


def await_download(path, expected_path):
    """Failures unless the browser saves a file with the bytes of expected_path."""
    with open(expected_path, "rb") as f:
        expected = f.read()
    started = time.monotonic()
    while time.monotonic() - started < PAGE_SECONDS:
        if os.path.isfile(path):
            with open(path, "rb") as f:
                if f.read() == expected:
                    return []
        time.sleep(0.1)
    if not os.path.isfile(path):
        return [f"download: the page offered no {os.path.basename(path)}"]
    return [f"download: {os.path.basename(path)} differs from the headless program's"]


def compare(name, rgba, png_path, keep):
    """Failures for one snapshot: the page's RGBA against the headless PNG."""
    from PIL import Image

    expected = Image.open(png_path)
    if expected.mode != "P":
        return [f"{name}: the headless snapshot is not a palette picture"]
    width, height = expected.size
    if len(rgba) != width * height * 4:
        return [f"{name}: the page sent {len(rgba)} bytes, not {width}x{height} RGBA"]
    palette = expected.getpalette()[: 16 * 3]
    colour_of = {}
    for n in range(16):
        colour_of.setdefault(tuple(palette[3 * n: 3 * n + 3]), n)
    numbers = expected.tobytes()
    got = bytearray(width * height)
    first = None
    differing = 0
    for i in range(width * height):
        rgb = (rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2])
        n = colour_of.get(rgb, 255)
        got[i] = n
        # Two colour numbers of one colour cannot be told apart on a canvas.
        same = n == numbers[i] or (n != 255 and tuple(palette[3 * numbers[i]: 3 * numbers[i] + 3]) == rgb)
        if not same:
            differing += 1
            if first is None:
                first = (i % width, i // width, numbers[i], rgb)
    if keep:
        picture = Image.frombytes("P", (width, height), bytes(got))
        picture.putpalette(palette + [255, 0, 255] * 240)
        picture.save(os.path.join(keep, f"page-{name}.png"))
    if differing:
        x, y, number, rgb = first
        return [f"{name}: {differing} pixels differ, the first at ({x},{y}): headless colour "
                f"{number}, page RGB {rgb}"]
    return []


def check_screens(port, program, work, reports, log, keep, notes):
    """1. The screens of one script, page against headless."""
    headless = os.path.join(work, "headless")
    run_headless(program, "screens.txt", os.path.join(work, "screens-work"), headless)
    done, snaps = run_page(port, "screens.txt", os.path.join(work, "profile-screens"), reports, log)
    failures = []
    for png in sorted(os.listdir(headless)):
        name = png[: -len(".png")]
        if name not in snaps:
            failures.append(f"{name}: the page sent no snapshot")
            continue
        failures += compare(name, snaps[name], os.path.join(headless, png), keep)
    times = done["snaps"]
    if "main" in times and "european" in times:
        notes.append(f"scripted (the title's waits not waited for), the first chart (the main "
                     f"screen) {times['main']:.0f} ms after page load, the typed person's wheel "
                     f"{times['european']:.0f} ms")
    return failures


def check_reload(port, program, work, reports, log, keep, notes):
    """2. A reload keeps the work: the same profile, a second run."""
    saved = os.path.join(work, "bank-work")
    run_headless(program, "bank-save.txt", saved, os.path.join(work, "bank-save"))
    listed = os.path.join(work, "bank-list")
    run_headless(program, "bank-list.txt", saved, listed)
    profile = os.path.join(work, "profile-bank")
    run_page(port, "bank-save.txt", profile, reports, log)
    _, snaps = run_page(port, "bank-list.txt", profile, reports, log)
    failures = []
    for name in ("banks", "records"):
        if name not in snaps:
            failures.append(f"reload {name}: the page sent no snapshot")
            continue
        failures += compare("reload-" + name, snaps[name], os.path.join(listed, name + ".png"), keep)
    return failures


def check_input(port, program, work, reports, log, keep, notes):
    """3. Keys and the mouse from the browser itself, and G's download."""
    typed = os.path.join(work, "input")
    run_headless(program, "input.txt", os.path.join(work, "input-work"), typed)
    failures = []
    tools = DevTools(os.path.join(work, "profile-input"), log)
    try:
        downloads = os.path.join(work, "downloads")
        tools.call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads},
                   of_browser=True)
        # The test hook takes addresses of the page's own site only: localhost
        # is another site than 127.0.0.1.
        foreign = urllib.parse.urlencode({"script": f"http://localhost:{port}/scripts/input.txt",
                                          "report": f"http://localhost:{port}/report"})
        tools.call("Page.navigate", {"url": f"http://127.0.0.1:{port}/index.html?{foreign}"})
        taken, deadline = "not loaded", time.monotonic() + 20
        while taken == "not loaded" and time.monotonic() < deadline:
            time.sleep(0.05)
            # Loaded once the program asked for its script (or found none).
            taken = tools.evaluate("typeof kelvoranPage === 'undefined' || "
                                   "kelvoranPage.frameShown === null ? 'not loaded' : "
                                   "JSON.stringify([kelvoranPage.report, "
                                   "kelvoranPage.texts.script === undefined])")
        if taken != '[null,true]':
            failures.append(f"a script and a report of another site were taken: {taken}")
        query = urllib.parse.urlencode({"clock": CLOCK})
        tools.call("Page.navigate", {"url": f"http://127.0.0.1:{port}/index.html?{query}"})
        steps = [("main", None),
                 ("european", lambda: tools.key("Escape", "Escape", 27)),
                 ("menu-again", lambda: tools.move_mouse(639, 240)),
                 ("menu-closed", lambda: tools.move_mouse(320, 240)),
                 ("western", lambda: tools.key("2", "Digit2", 50, "2")),
                 ("footer", lambda: tools.alt_code(142)),
                 ("save-form", lambda: tools.type("G"))]
        for name, action in steps:
            if action:
                action()
            found, shown = await_screen(tools, "input-" + name, os.path.join(typed, name + ".png"),
                                        keep)
            if found:
                return found
            if name == "main":
                notes.append(f"without a script (the title screen with its fades and its second), "
                             f"the first chart {shown:.0f} ms after page load")
        # G: the picture the program writes is offered as a download.
        tools.type("SHOT.BMP")
        tools.key("Enter", "Enter", 13, "\r")
        failures += await_download(os.path.join(downloads, "SHOT.BMP"),
                                   os.path.join(work, "input-work", "SHOT.BMP"))
    finally:
        tools.close()
    return failures


CHECKS = {"screens": check_screens, "reload": check_reload, "input": check_input}


def main():
    arguments = sys.argv[1:]
    keep = None
    if "--keep" in arguments:
        at = arguments.index("--keep")
        keep = os.path.abspath(arguments[at + 1])
        del arguments[at: at + 2]
        os.makedirs(keep, exist_ok=True)
    if len(arguments) < 2 or any(name not in CHECKS for name in arguments[2:]):
        sys.exit(__doc__)
    web_dir, program = os.path.abspath(arguments[0]), os.path.abspath(arguments[1])
    checks = arguments[2:] or list(CHECKS)
    if not os.path.isfile(os.path.join(web_dir, "kelvoran.wasm")):
        print(f"web_test: skipped: no web build in {web_dir} (scripts/web.sh --build-only makes it)")
        return SKIPPED
    built = os.path.getmtime(os.path.join(web_dir, "kelvoran.wasm"))
    for top in ("src", "web", "data"):
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for f in files:
                if os.path.getmtime(os.path.join(folder, f)) > built:
                    sys.exit(f"web_test: the web build in {web_dir} is older than "
                             f"{os.path.relpath(os.path.join(folder, f), ROOT)}: "
                             "scripts/web.sh --build-only makes it again")
    if shutil.which("chromium") is None:
        sys.exit("web_test: chromium is not installed (scripts/deps.sh installs it)")

    work = tempfile.mkdtemp(prefix="kelvoran-web-")
    reports = Reports()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(web_dir, reports))
    port = server.server_address[1]
    threading.Thread(target=server.serve_forever, daemon=True).start()
    failures, notes = [], []
    try:
        with open(os.path.join(work, "browser.log"), "w") as log:
            for name in checks:
                failures += CHECKS[name](port, program, work, reports, log, keep, notes)
    finally:
        server.shutdown()
        if failures:
            print(f"web_test: the browser's log and the pictures stay in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)

    sizes = {f: os.path.getsize(os.path.join(web_dir, f))
             for f in ("kelvoran.wasm", "kelvoran.data", "kelvoran.js", "index.html")}
    print("web_test: build " + ", ".join(f"{f} {n / 1024:.0f} KB" for f, n in sizes.items()))
    for note in notes:
        print("web_test: " + note)
    for failure in failures:
        print("web_test: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
