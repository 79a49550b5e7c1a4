#!/usr/bin/env python3
"""Serves the browser build (build/web) over HTTP: the page, the .js, the .wasm
with the type browsers compile it by, and the .data package. Standard library
only. Used by scripts/web and scripts/web-test."""
import argparse
import functools
import http.server
import os
import socket
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    }
    quiet = False

    def end_headers(self):
        # A rebuilt game is picked up on the next reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if not self.quiet:
            super().log_message(fmt, *args)


def make_server(directory, host, port, quiet=False):
    handler = functools.partial(type("QuietHandler", (Handler,), {"quiet": quiet}), directory=directory)
    server = http.server.ThreadingHTTPServer((host, port), handler)
    server.daemon_threads = True
    return server


def lan_addresses():
    """This machine's addresses a phone on the same network could reach."""
    try:
        found = socket.gethostbyname_ex(socket.gethostname())[2]
    except OSError:
        found = []
    return [a for a in found if not a.startswith("127.")]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dir", default="build/web")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        print(f"serve: no index.html in {args.dir}; build it with scripts/web", file=sys.stderr)
        return 1
    try:
        server = make_server(args.dir, args.host, args.port)
    except OSError as e:
        print(f"serve: cannot listen on {args.host}:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    port = server.server_address[1]
    shown = "127.0.0.1" if args.host in ("0.0.0.0", "") else args.host
    print(f"scripts/web: serving {args.dir} at http://{shown}:{port}/", flush=True)
    print(f"scripts/web: autoplay: http://{shown}:{port}/?autoplay=1&levels=2&seed=3", flush=True)
    if args.host in ("0.0.0.0", ""):
        found = lan_addresses()
        for a in found:
            print(f"scripts/web: on a phone on the same network: http://{a}:{port}/", flush=True)
        if not found:
            print(f"scripts/web: on a phone on the same network: http://<this machine's address>:{port}/",
                  flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
