#!/usr/bin/python3
"""KELVORAN in a real browser: the page of build-web/ in headless Chromium.

  web_test.py BUILD_WEB_DIR KELVORAN [--keep DIR]

1. The scripts of tests/web/screens.txt run in the headless program and in
   the page (index.html?script=...); the page reads its canvas back at every
   `snap` and posts the pixels here. Each picture, mapped back through the
   headless snapshot's 16-colour palette, must equal that snapshot colour
   number for colour number.
2. A reload keeps the work: bank-save.txt saves a person to a bank in one
   browser run; bank-list.txt, in a second run on the same profile, lists the
   banks and the bank's records as the headless program does in the
   directory the save left.

Exits 77 (skipped) when BUILD_WEB_DIR holds no web build. Prints the time
from page load to the first chart and the size of the build.
"""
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
               "--no-default-browser-check", "--disable-gpu", "--enable-logging=stderr", "--v=0",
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


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    web_dir, program = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    keep = None
    if len(sys.argv) >= 5 and sys.argv[3] == "--keep":
        keep = os.path.abspath(sys.argv[4])
        os.makedirs(keep, exist_ok=True)
    if not os.path.isfile(os.path.join(web_dir, "kelvoran.wasm")):
        print(f"web_test: skipped: no web build in {web_dir} (scripts/web.sh --build-only makes it)")
        return SKIPPED
    if shutil.which("chromium") is None:
        sys.exit("web_test: chromium is not installed (scripts/deps.sh installs it)")

    work = tempfile.mkdtemp(prefix="kelvoran-web-")
    reports = Reports()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(web_dir, reports))
    port = server.server_address[1]
    threading.Thread(target=server.serve_forever, daemon=True).start()
    failures = []
    try:
        with open(os.path.join(work, "browser.log"), "w") as log:
            # 1. The screens, page against headless.
            headless = os.path.join(work, "headless")
            run_headless(program, "screens.txt", os.path.join(work, "screens-work"), headless)
            done, snaps = run_page(port, "screens.txt", os.path.join(work, "profile-screens"),
                                   reports, log)
            for png in sorted(os.listdir(headless)):
                name = png[: -len(".png")]
                if name not in snaps:
                    failures.append(f"{name}: the page sent no snapshot")
                    continue
                failures += compare(name, snaps[name], os.path.join(headless, png), keep)
            times = done["snaps"]

            # 2. A reload keeps the work: the same profile, a second run.
            saved = os.path.join(work, "bank-work")
            run_headless(program, "bank-save.txt", saved, os.path.join(work, "bank-save"))
            listed = os.path.join(work, "bank-list")
            run_headless(program, "bank-list.txt", saved, listed)
            profile = os.path.join(work, "profile-bank")
            run_page(port, "bank-save.txt", profile, reports, log)
            _, snaps = run_page(port, "bank-list.txt", profile, reports, log)
            for name in ("banks", "records"):
                if name not in snaps:
                    failures.append(f"reload {name}: the page sent no snapshot")
                    continue
                failures += compare("reload-" + name, snaps[name],
                                    os.path.join(listed, name + ".png"), keep)
        if keep:
            for source in (headless, listed):
                for png in os.listdir(source):
                    shutil.copy(os.path.join(source, png), os.path.join(keep, "headless-" + png))
    finally:
        server.shutdown()
        if failures:
            print(f"web_test: the browser's log and pictures stay in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)

    sizes = {f: os.path.getsize(os.path.join(web_dir, f))
             for f in ("kelvoran.wasm", "kelvoran.data", "kelvoran.js", "index.html")}
    print("web_test: build " + ", ".join(f"{f} {n / 1024:.0f} KB" for f, n in sizes.items()))
    if "main" in times and "european" in times:
        print(f"web_test: after page load, the first chart (the main screen) in {times['main']:.0f} ms, "
              f"the typed person's wheel in {times['european']:.0f} ms")
    for failure in failures:
        print("web_test: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
