#!/usr/bin/env python3
"""Plays the browser build in a real headless Chromium (software WebGL2 via
SwiftShader) on a phone-sized screen and checks what a player would get:
the autoplayed levels complete with coins, the same coins as the native
headless run with the same seed, a picture of the game in portrait, and the
saved level still there after a reload, the frame rate of the autoplayed
level, and a finger dragged across a level the player plays moving the
machine sideways. Drives Chromium through its DevTools protocol with the
standard library only. Run by scripts/web-test."""
import argparse
import base64
import gzip
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402


class DevTools:
    """A minimal WebSocket client (RFC 6455, text frames) for one DevTools target."""

    def __init__(self, ws_url, timeout=30.0):
        m = re.match(r"ws://([^/:]+):(\d+)(/.*)", ws_url)
        if not m:
            raise RuntimeError(f"unexpected DevTools address {ws_url}")
        self.sock = socket.create_connection((m.group(1), int(m.group(2))), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(
            (f"GET {m.group(3)} HTTP/1.1\r\nHost: {m.group(1)}:{m.group(2)}\r\nUpgrade: websocket\r\n"
             f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise RuntimeError("DevTools closed the connection during the handshake")
            head += chunk
        if b" 101 " not in head.split(b"\r\n", 1)[0]:
            raise RuntimeError(f"DevTools refused the WebSocket: {head[:200]!r}")
        self.buffer = head.split(b"\r\n\r\n", 1)[1]
        self.next_id = 0
        self.events = []

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise RuntimeError("DevTools closed the connection")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def _frame(self):
        message = b""
        while True:
            b0, b1 = self._read(2)
            length = b1 & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if b1 & 0x80 else None
            payload = self._read(length)
            if mask:
                payload = bytes(c ^ mask[i % 4] for i, c in enumerate(payload))
            opcode = b0 & 0x0F
            if opcode == 8:
                raise RuntimeError("DevTools closed the WebSocket")
            if opcode == 9:  # ping
                self._send(payload, 10)
                continue
            message += payload
            if b0 & 0x80:
                return message.decode("utf-8", "replace")

    def _send(self, data, opcode=1):
        mask = os.urandom(4)
        n = len(data)
        header = bytes([0x80 | opcode])
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        self.sock.sendall(header + mask + bytes(c ^ mask[i % 4] for i, c in enumerate(data)))

    def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self._send(json.dumps({"id": my_id, "method": method, "params": params}).encode())
        while True:
            msg = json.loads(self._frame())
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})
            if "method" in msg:
                self.events.append(msg)

    def pump(self, seconds):
        """Collects events for up to `seconds`."""
        self.sock.settimeout(seconds)
        try:
            while True:
                self.events.append(json.loads(self._frame()))
        except (socket.timeout, TimeoutError):
            pass
        finally:
            self.sock.settimeout(30.0)

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        return r.get("result", {}).get("value")


class Console:
    """The page's console, as the test reads it."""

    def __init__(self):
        self.lines = []

    def take(self, devtools):
        for ev in devtools.events:
            if ev.get("method") == "Runtime.consoleAPICalled":
                args = ev["params"].get("args", [])
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in args)
                self.lines.append(f"[{ev['params'].get('type')}] {text}")
            elif ev.get("method") == "Runtime.exceptionThrown":
                d = ev["params"]["exceptionDetails"]
                self.lines.append(f"[exception] {d.get('exception', {}).get('description', d.get('text'))}")
        devtools.events.clear()

    def report(self):
        for line in reversed(self.lines):
            m = re.search(r"CASHPRESS_REPORT (\{.*\})", line)
            if m:
                return json.loads(m.group(1))
        return None


def start_chromium(profile, width, height):
    exe = shutil.which("chromium") or shutil.which("chromium-browser")
    if not exe:
        raise RuntimeError("chromium is not installed: run scripts/setup-deps --web")
    flags = [
        "--headless=new", "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1",
        f"--user-data-dir={profile}", f"--window-size={width},{height}",
        # Software WebGL2: ANGLE on SwiftShader.
        "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
        # Nothing but the page: no updates, sync, extensions or first-run screens.
        "--disable-background-networking", "--disable-component-update", "--disable-default-apps",
        "--disable-extensions", "--disable-sync", "--no-first-run", "--no-default-browser-check",
        "--metrics-recording-only", "--disable-breakpad", "--disable-domain-reliability",
        "--disable-features=Translate,MediaRouter,OptimizationHints,AutofillServerCommunication",
        "--disable-client-side-phishing-detection", "--password-store=basic", "--use-mock-keychain",
        # A page in the background still gets its frames; sound may start without a touch.
        "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
        "--disable-backgrounding-occluded-windows", "--autoplay-policy=no-user-gesture-required",
        "--mute-audio", "--disable-dev-shm-usage",
    ]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
    proc = subprocess.Popen([exe, *flags, "about:blank"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)
    deadline = time.time() + 30
    ws = None
    seen = []
    while time.time() < deadline:
        line = proc.stderr.readline()
        if not line:
            if proc.poll() is not None:
                break
            continue
        seen.append(line.rstrip())
        m = re.search(r"DevTools listening on (ws://\S+)", line)
        if m:
            ws = m.group(1)
            break
    if not ws:
        proc.kill()
        raise RuntimeError("chromium did not start its DevTools server:\n" + "\n".join(seen[-20:]))
    # Keep draining stderr so chromium never blocks on a full pipe.
    threading.Thread(target=lambda: [None for _ in proc.stderr], daemon=True).start()
    return proc, ws


def page_target(browser_ws):
    port = re.match(r"ws://[^:]+:(\d+)/", browser_ws).group(1)
    with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10) as r:
        targets = json.load(r)
    for t in targets:
        if t.get("type") == "page":
            return t["webSocketDebuggerUrl"]
    raise RuntimeError("chromium has no page target")


def open_page(dt, console, url, width, height, scale):
    dt.call("Runtime.enable")
    dt.call("Page.enable")
    # A phone: portrait, device scale 3, touch screen, mobile viewport.
    dt.call("Emulation.setDeviceMetricsOverride", width=width // scale, height=height // scale,
            deviceScaleFactor=scale, mobile=True, screenOrientation={"type": "portraitPrimary", "angle": 0})
    dt.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    dt.call("Page.navigate", url=url)


def wait_title(dt, console, wanted, timeout, on_tick=None):
    start = time.time()
    title = ""
    while time.time() - start < timeout:
        dt.pump(0.5)
        console.take(dt)
        try:
            title = dt.evaluate("document.title") or ""
        except (socket.timeout, TimeoutError):
            console.lines.append("[test] the page did not answer for 30 s (its script is stuck)")
            return title
        if on_tick:
            on_tick(time.time() - start)
        if title in wanted:
            return title
        if any(line.startswith("[exception]") for line in console.lines):
            return title  # the page's script died: waiting longer shows nothing
    return title


# The autopilot's stages inside a level (from the start of the run to its end track).
LEVEL_STAGES = ("run", "milestone", "level_end")


def level_frame_rate(samples):
    """Frames per second while a level is played: the page's own frame counter
    over the page's clock, between samples that both fall inside a level."""
    frames = 0
    ms = 0.0
    canvases = []
    for (t0, f0, s0, _), (t1, f1, s1, c1) in zip(samples, samples[1:]):
        if s0 in LEVEL_STAGES and s1 in LEVEL_STAGES and t1 > t0:
            frames += f1 - f0
            ms += t1 - t0
            if tuple(c1) not in canvases:
                canvases.append(tuple(c1))
    if ms < 5000.0:
        return None, canvases  # too short a stretch to say anything
    return frames * 1000.0 / ms, canvases


def touch(dt, kind, x=None, y=None):
    points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
    dt.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)


def state(dt):
    return dt.evaluate("window.cashpressState ? window.cashpressState() : null")


def wait_state(dt, console, ok, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        s = state(dt)
        if s and ok(s):
            return s
        dt.pump(0.25)
        console.take(dt)
        if any(line.startswith("[exception]") for line in console.lines):
            break
    return None


def drag(dt, console, x0, y, dx, steps=12):
    """Puts a finger down at (x0, y), slides it dx CSS pixels over `steps`
    moves, holds it there a moment and reads the machine's x before lifting it."""
    before = state(dt)["player_x"]
    touch(dt, "touchStart", x0, y)
    dt.pump(0.15)
    for i in range(1, steps + 1):
        touch(dt, "touchMove", x0 + dx * i / steps, y)
        dt.pump(0.04)
    dt.pump(0.3)
    after = state(dt)["player_x"]
    touch(dt, "touchEnd")
    dt.pump(0.2)
    console.take(dt)
    return after - before


def drag_steering(dt, console, check):
    """A level the player plays: a tap on "TAP TO PLAY" starts it, a finger
    dragged to the right moves the machine to the right (+x), one dragged to
    the left moves it back, and a finger held still leaves it where it is."""
    s = wait_state(dt, console, lambda s: s.get("in_game") and "player_x" in s, 120)
    if not s:
        for line in console.lines[-30:]:
            print(f"  console: {line[:300]}")
        check(False, "the played page shows the game with its machine")
        return
    dt.pump(1.5)  # the main menu has settled
    rect = dt.evaluate("(r => [r.left, r.top, r.width, r.height])(document.getElementById('canvas')"
                       ".getBoundingClientRect())")
    left, top, width, height = rect
    # "TAP TO PLAY" sits at three quarters of the screen's height.
    touch(dt, "touchStart", left + width * 0.5, top + height * 0.74)
    dt.pump(0.1)
    touch(dt, "touchEnd")
    s = wait_state(dt, console, lambda s: s.get("steering"), 20)
    check(s is not None, "a tap on the main menu starts the level (the machine may steer)")
    if not s:
        return
    dt.pump(0.5)
    y = top + height * 0.6
    start = s["player_x"]
    right = drag(dt, console, left + width * 0.3, y, width * 0.3)
    left_move = drag(dt, console, left + width * 0.7, y, -width * 0.3)
    x_still = state(dt)["player_x"]
    touch(dt, "touchStart", left + width * 0.5, y)
    dt.pump(0.6)
    still = state(dt)["player_x"] - x_still
    touch(dt, "touchEnd")
    dt.pump(0.1)
    print(f"web-test: drag steering from x {start:.2f}: right drag {right:+.2f}, left drag {left_move:+.2f}, "
          f"still finger {still:+.3f} (world units)")
    check(right > 0.5, f"a finger dragged right moves the machine right ({right:+.2f})")
    check(left_move < -0.5, f"a finger dragged left moves the machine left ({left_move:+.2f})")
    check(abs(still) < 0.01, f"a finger held still leaves the machine where it is ({still:+.3f})")


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--dir", default="build/web")
    ap.add_argument("--levels", type=int, default=2)
    ap.add_argument("--seed", type=int, default=3)
    ap.add_argument("--native-report", help="the native headless run's report to compare coins with")
    ap.add_argument("--timeout", type=float, default=900.0)
    ap.add_argument("--shot-after", type=float, default=8.0, help="seconds into the run for shot.png")
    # The frame rate depends on the machine's cores (SwiftShader draws on all of
    # them), so the test only reports it; bench/web_fps sets the 30 fps goal.
    ap.add_argument("--min-fps", type=float, default=float(os.environ.get("WEB_MIN_FPS", "0")),
                    help="fail when the autoplayed level draws fewer frames per second (WEB_MIN_FPS; "
                         "default 0: only report it)")
    args = ap.parse_args()

    failures = []

    def check(ok, what):
        print(f"web-test: {'ok  ' if ok else 'FAIL'} {what}", flush=True)
        if not ok:
            failures.append(what)

    # Sizes: what a phone downloads.
    sizes = {}
    for name in ("cashpress.wasm", "cashpress.data", "cashpress.js", "index.html"):
        path = os.path.join(args.dir, name)
        if not os.path.isfile(path):
            print(f"web-test: {path} is missing; build with scripts/web --build-only", file=sys.stderr)
            return 1
        with open(path, "rb") as f:
            raw = f.read()
        sizes[name] = (len(raw), len(gzip.compress(raw, 9)))
    for name, (raw, gz) in sizes.items():
        print(f"web-test: {name}: {raw / 1e6:.2f} MB ({gz / 1e6:.2f} MB gzip)")
    payload = sizes["cashpress.wasm"][0] + sizes["cashpress.data"][0]
    payload_gz = sizes["cashpress.wasm"][1] + sizes["cashpress.data"][1]
    check(payload <= 12e6, f".wasm + .data {payload / 1e6:.2f} MB <= 12 MB")
    check(payload_gz <= 5e6, f".wasm + .data gzip {payload_gz / 1e6:.2f} MB <= 5 MB")

    server = serve.make_server(args.dir, "127.0.0.1", 0, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    width, height, scale = 1080, 1920, 3
    profile = tempfile.mkdtemp(prefix="cashpress-chromium-")
    proc = None
    console = Console()
    try:
        proc, browser_ws = start_chromium(profile, width, height)
        dt = DevTools(page_target(browser_ws))
        url = f"{base}?autoplay=1&levels={args.levels}&seed={args.seed}"
        print(f"web-test: {url}", flush=True)
        open_page(dt, console, url, width, height, scale)

        shot = {"taken": False}
        samples = []  # (page clock ms, frames drawn, autopilot stage), twice a second

        def maybe_shoot(_elapsed):
            sample = dt.evaluate("window.cashpressState ? (s => [performance.now(), s.frames_drawn, s.stage || '', "
                                 "s.canvas])(window.cashpressState()) : null")
            if sample:
                samples.append(sample)
            started = dt.evaluate("window.cashpressStartedAt ? (performance.now() - window.cashpressStartedAt) / 1000 : -1")
            if not shot["taken"] and started is not None and started >= args.shot_after:
                data = dt.call("Page.captureScreenshot", format="png")["data"]
                with open(os.path.join(args.dir, "shot.png"), "wb") as f:
                    f.write(base64.b64decode(data))
                shot["taken"] = True
                shot["size"] = dt.evaluate("[innerWidth, innerHeight, devicePixelRatio, "
                                           "document.getElementById('canvas').width, "
                                           "document.getElementById('canvas').height]")

        title = wait_title(dt, console, ("cashpress: done", "cashpress: failed"), args.timeout, maybe_shoot)
        if console.lines and console.lines[-1].startswith("[test]"):
            for line in console.lines[-60:]:
                print(f"  console: {line[:300]}")
            check(False, "the page stayed responsive")
            return 1
        timing = dt.evaluate("[window.cashpressLoadingShownAt, window.cashpressStartedAt]") or [None, None]
        for line in console.lines:
            if "CASHPRESS_REPORT" not in line:
                print(f"  console: {line[:300]}")
        check(title == "cashpress: done", f"the page says it is done (title '{title}')")
        report = console.report()
        check(report is not None, "the page printed CASHPRESS_REPORT")
        if timing[0] is not None:
            check(timing[0] <= 3000, f"loading screen shown {timing[0] / 1000:.2f} s after navigation (<= 3 s)")
        if timing[1] is not None:
            print(f"web-test: game running {timing[1] / 1000:.2f} s after navigation")
        check(shot["taken"], f"screenshot saved to {os.path.join(args.dir, 'shot.png')}")
        if shot["taken"]:
            w, h, dpr, cw, ch = shot["size"]
            print(f"web-test: viewport {w}x{h} CSS px at scale {dpr}, canvas {cw}x{ch} px")
            check(ch > cw, "the canvas is portrait")
        for line in console.lines:
            m = re.search(r"frames drawn in ([\d.]+) s, ([\d.]+) frames per second", line)
            if m:
                print(f"web-test: {float(m.group(2)):.1f} frames per second over the whole page "
                      f"(menus, panels and the level)")
        level_fps, canvases = level_frame_rate(samples)
        if level_fps is None:
            check(False, "the page's frame counter was read during the level")
        else:
            sizes_seen = ", ".join(f"{w}x{h}" for w, h in canvases)
            what = f"{level_fps:.1f} frames per second in the autoplayed level on SwiftShader (canvas {sizes_seen})"
            if args.min_fps > 0:
                check(level_fps >= args.min_fps, f"{what} >= {args.min_fps:g}")
            else:
                print(f"web-test: {what} (the goal is 30: bench/web_fps)")
        if report:
            print("web-test: report " + json.dumps({k: report.get(k) for k in
                  ("levels_completed", "level_number", "coins", "frames", "simulated_seconds", "wall_seconds")}))
            check(report.get("levels_completed") == args.levels, f"{args.levels} levels completed "
                  f"(report: {report.get('levels_completed')})")
            check((report.get("coins") or 0) > 0, f"coins > 0 (report: {report.get('coins')})")
            if args.native_report:
                with open(args.native_report) as f:
                    native = json.load(f)
                check(report.get("coins") == native.get("coins"),
                      f"the same coins as the native headless run (web {report.get('coins')}, "
                      f"native {native.get('coins')})")
                check(report.get("level_number") == native.get("level_number"),
                      f"the same level as the native headless run (web {report.get('level_number')}, "
                      f"native {native.get('level_number')})")

            # A reload: the saved game comes back from IndexedDB.
            console.lines.clear()
            # A few seconds: the game has read the player's record by then.
            dt.call("Page.navigate", url=f"{base}?autoplay=1&seconds=4&seed={args.seed}")
            title = wait_title(dt, console, ("cashpress: done", "cashpress: failed"), 120)
            again = console.report()
            check(title == "cashpress: done" and again is not None, "the reloaded page ran and reported")
            if again:
                check(again.get("level_number") == report.get("level_number"),
                      f"the saved level survived the reload (before {report.get('level_number')}, "
                      f"after {again.get('level_number')})")

        # A player's finger: tap to play, then drag across the canvas.
        console.lines.clear()
        dt.call("Page.navigate", url=f"{base}?seed={args.seed}")
        drag_steering(dt, console, check)
    finally:
        if proc:
            proc.terminate()
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)

    if failures:
        print(f"web-test: {len(failures)} check(s) failed", file=sys.stderr)
        return 1
    print("web-test: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
