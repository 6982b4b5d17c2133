#!/usr/bin/env python3
"""Serves the web build on a loopback port and prints its address (make serve-web).

    web/serve.py build-web [PORT]     (PORT 0 or none: the first free of 8080 and up)

A phone on the same network reaches the game only through a secure address (https, or a tunnel
to this loopback port): browsers keep service workers and home-screen installs to those and to
localhost.
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        # The service worker decides what is kept; the browser's own cache must not keep an old one.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build-web"
    wanted = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    handler = functools.partial(Handler, directory=folder)
    for port in ([wanted] if wanted else range(8080, 8180)):
        try:
            server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
            break
        except OSError:
            continue
    else:
        sys.exit("serve.py: no free port")
    print(f"serving {folder} at http://127.0.0.1:{server.server_port}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
