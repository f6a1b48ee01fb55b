#!/usr/bin/env bash
# scripts/serve-web.sh on a small site: it listens on 127.0.0.1 only, on the first free port from
# 8000, prints the address that opens the page and serves the files with their types; --lan
# listens on every interface; a missing site is a clear error.
# Usage: serve_web.sh BUILD_DIR (unused: the script needs no build)
set -u
serve=$(cd "$(dirname "$0")/../../scripts" && pwd)/serve-web.sh
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
command -v python3 >/dev/null 2>&1 || { echo "SKIP: python3 is not installed"; exit 77; }

work=$(mktemp -d)
servers=()
cleanup() {
  local pid
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done
  wait
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/site"
echo '<p>the page</p>' >"$work/site/index.html"
printf '\0asm' >"$work/site/voltkit-web.wasm"

# start NAME OPTION...: starts a server and waits for the address it prints; sets $url.
start() {
  local name=$1
  shift
  bash "$serve" "$@" "$work/site" >"$work/$name.out" 2>"$work/$name.err" &
  servers+=($!)
  for _ in $(seq 100); do
    url=$(grep -o 'http://[0-9.]*:[0-9]*/' "$work/$name.out")
    [ -n "$url" ] && return 0
    sleep 0.1
  done
  fail "$name printed no address: $(cat "$work/$name.out" "$work/$name.err")"
  return 1
}
# fetch URL: prints the body, then the Content-Type.
fetch() {
  python3 -c 'import sys, urllib.request
with urllib.request.urlopen(sys.argv[1], timeout=5) as r:
    print(r.read().decode("latin-1").replace("\0", ""), r.headers["Content-Type"], sep="\n")' "$1"
}
# listening PORT: the addresses a socket listens on at PORT, from the kernel's table.
listening() {
  python3 -c 'import socket, struct, sys
for line in open("/proc/net/tcp").readlines()[1:]:
    local, state = line.split()[1], line.split()[3]
    address, port = local.split(":")
    if state == "0A" and int(port, 16) == int(sys.argv[1]):
        print(socket.inet_ntoa(struct.pack("<I", int(address, 16))) + ":" + sys.argv[1])' "$1"
}

if start first; then
  port=${url##*:}
  port=${port%/}
  [[ "$url" == http://127.0.0.1:* ]] || fail "not this machine's address: $url"
  [ "$port" -ge 8000 ] || fail "a port below 8000: $url"
  [ "$(listening "$port")" = "127.0.0.1:$port" ] || fail "listens on $(listening "$port")"
  out=$(fetch "$url")
  [[ "$out" == "<p>the page</p>"*"text/html"* ]] || fail "the page: $out"
  out=$(fetch "${url}voltkit-web.wasm")
  [[ "$out" == "asm"*"application/wasm" ]] || fail "the WebAssembly file: $out"
  # With that port taken, a second server takes another free one. (Not always a later one: on a
  # busy machine a lower port may come free in between.)
  if start second; then
    second=${url##*:}
    second=${second%/}
    [[ "$second" -ne "$port" && "$second" -ge 8000 ]] ||
      fail "a second server on port $second, the first on $port"
    [[ "$(fetch "$url")" == "<p>the page</p>"* ]] || fail "the second server: $url"
  fi
fi

if start lan --lan; then
  port=${url##*:}
  port=${port%/}
  [[ "$(listening "$port")" == "0.0.0.0:$port" ]] || fail "--lan listens on $(listening "$port")"
  grep -q "Anyone on this network can open the page" "$work/lan.out" ||
    fail "--lan does not say who can open the page: $(cat "$work/lan.out")"
  [[ "$(fetch "http://127.0.0.1:$port/")" == "<p>the page</p>"* ]] || fail "--lan serves nothing"
fi

out=$(bash "$serve" "$work/nothing" 2>&1)
[[ $? -eq 1 && "$out" == *"scripts/build-web.sh"* ]] || fail "a missing site: $out"
out=$(bash "$serve" --bogus 2>&1)
[[ $? -eq 2 && "$out" == *"--bogus"* ]] || fail "an unknown option: $out"

[ "$failures" -eq 0 ] && echo "ok: serve-web.sh"
exit $((failures > 0))
