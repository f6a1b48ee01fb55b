#!/usr/bin/env bash
# Serves the browser build (build-web/site, made by scripts/build-web.sh) until Ctrl+C.
#
#   scripts/serve-web.sh [--lan] [SITE_FOLDER]
#
# Without --lan only this machine can open the page: the server listens on 127.0.0.1. With --lan
# it listens on every network interface, so that the other machines of the classroom network
# open it at the address printed. Either way it takes the first free port from 8000 up.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: serve-web.sh [--lan] [SITE_FOLDER]" >&2
  exit 2
}
lan=no
site=build-web/site
while [ $# -gt 0 ]; do
  case $1 in
    --lan) lan=yes ;;
    -h | --help) usage ;;
    -*) echo "serve-web.sh: unknown option '$1'" >&2; usage ;;
    *) site=$1 ;;
  esac
  shift
done
if [ ! -f "$site/index.html" ]; then
  echo "error: $site/index.html is missing: build the site first with scripts/build-web.sh" >&2
  exit 1
fi
command -v python3 >/dev/null 2>&1 || {
  echo "error: serving the site needs python3 (sudo apt-get install python3)" >&2
  exit 1
}

exec python3 - "$site" "$lan" <<'EOF'
import functools
import http.server
import socket
import sys

site, lan = sys.argv[1], sys.argv[2] == "yes"


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}


def lan_address():
    """The address of the interface that leads to the network (no packet is sent)."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        try:
            probe.connect(("192.0.2.1", 9))
            return probe.getsockname()[0]
        except OSError:
            return None


handler = functools.partial(Handler, directory=site)
host = "0.0.0.0" if lan else "127.0.0.1"
for port in range(8000, 8100):
    try:
        server = http.server.ThreadingHTTPServer((host, port), handler)
        break
    except OSError:
        continue
else:
    sys.exit("error: no free port from 8000 to 8099")

if lan:
    address = lan_address()
    if address is None:
        print(f"Serving {site} on every interface, port {port}; this machine has no network"
              " address yet", flush=True)
    else:
        print(f"Serving {site} to the network: open http://{address}:{port}/", flush=True)
    print("Anyone on this network can open the page. Ctrl+C stops the server.", flush=True)
else:
    print(f"Serving {site} on this machine only: open http://127.0.0.1:{port}/", flush=True)
    print("Ctrl+C stops the server.", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
finally:
    server.server_close()
EOF
