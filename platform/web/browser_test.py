#!/usr/bin/env python3
"""Plays the browser build in a real headless Chromium (software WebGL2 via
SwiftShader) on a phone-sized screen and checks what a player would get:
the autoplayed levels complete with coins, the same coins as the native
headless run with the same seed, a picture of the game in portrait, and the
saved level still there after a reload. Drives Chromium through its DevTools
protocol with the standard library only. Run by scripts/web-test."""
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


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--dir", default="build/web")
    ap.add_argument("--levels", type=int, default=2)
    ap.add_argument("--seed", type=int, default=3)
    ap.add_argument("--native-report", help="the native headless run's report to compare coins with")
    ap.add_argument("--timeout", type=float, default=900.0)
    ap.add_argument("--shot-after", type=float, default=8.0, help="seconds into the run for shot.png")
    ap.add_argument("--min-fps", type=float, default=float(os.environ.get("WEB_MIN_FPS", "0")),
                    help="fail below this frame rate (WEB_MIN_FPS; the goal is 30, which this "
                         "renderer does not reach on SwiftShader yet, so by default it is only reported)")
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

        def maybe_shoot(_elapsed):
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
        fps = None
        for line in console.lines:
            m = re.search(r"frames drawn in ([\d.]+) s, ([\d.]+) frames per second", line)
            if m:
                fps = float(m.group(2))
        if fps is not None:
            if args.min_fps > 0:
                check(fps >= args.min_fps, f"{fps:.1f} frames per second on SwiftShader (>= {args.min_fps:g})")
            else:
                print(f"web-test: {fps:.1f} frames per second drawn on SwiftShader "
                      f"({'meets' if fps >= 30 else 'below'} the 30 fps goal; WEB_MIN_FPS=30 makes it a check)")
        else:
            check(False, "the page reported its frame rate")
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
