#!/usr/bin/env bash
# scripts/install-deps.sh against fake id, sudo, apt-get and dpkg-query on PATH: what each role
# asks for, how root, a sudo user and a user without sudo get on, that apt never meets a
# question, and that the console font comes from its package's archive alone.
# Usage: install_deps.sh BUILD_DIR (unused: the script needs no build)
set -u
script=$(cd "$(dirname "$0")/../../scripts" && pwd)/install-deps.sh
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
for tool in dpkg-deb setsid script gzip; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/deb/usr/share/consolefonts" "$work/deb/DEBIAN"
echo "the font's bytes" | gzip -n >"$work/deb/usr/share/consolefonts/Uni2-VGA8.psf.gz"
printf '%s\n' "Package: console-setup-linux" "Version: 1.0" "Architecture: all" \
  "Maintainer: t <t@t>" "Description: t" >"$work/deb/DEBIAN/control"
dpkg-deb --build --root-owner-group "$work/deb" "$work/font.deb" >/dev/null

# The fakes log each call to $FAKE_LOG, apt-get with the DEBIAN_FRONTEND it sees.
cat >"$work/bin/id" <<'EOF'
#!/bin/sh
case $1 in
  -u) echo "$FAKE_UID" ;;
  -un) echo "$FAKE_USER" ;;
  -nG) echo "$FAKE_USER $FAKE_GROUPS" ;;
esac
EOF
# Like sudo, it runs the command with a fresh environment (only the fakes' settings kept); it
# asks for the password, on the terminal, unless the user may run it without one.
cat >"$work/bin/sudo" <<'EOF'
#!/bin/bash
if [ "$1" = -n ]; then
  shift
  [ "$FAKE_SUDO" = nopasswd ] && exec "$@"
  echo "sudo: a password is required" >&2
  exit 1
fi
if [ "$FAKE_SUDO" != nopasswd ]; then
  echo "sudo asked for the password" >>"$FAKE_LOG"
  { : </dev/tty; } 2>/dev/null || { echo "sudo: a terminal is required" >&2; exit 1; }
  if [ "$FAKE_SUDO" = denied ]; then
    echo "$FAKE_USER is not in the sudoers file." >&2
    exit 1
  fi
fi
exec env -i PATH="$PATH" $(env | grep '^FAKE_') "$@"
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/bash
echo "apt-get [${DEBIAN_FRONTEND:-}] $*" >>"$FAKE_LOG"
case " $* " in
  *" --print-uris "*)
    echo "0 upgraded, 42 newly installed, 0 to remove and 0 not upgraded."
    echo "Need to get 12.3 MB of archives."
    echo "After this operation, 45.6 MB of additional disk space will be used." ;;
  *" download "*) cp "$FAKE_DEB" ./console-setup-linux_1.0_all.deb ;;
esac
EOF
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/bash
package=${!#}
[[ " $FAKE_INSTALLED " == *" $package "* || $FAKE_INSTALLED == all ]] &&
  printf 'install ok installed'
exit 0
EOF
chmod +x "$work/bin"/*

export FAKE_LOG="$work/log" FAKE_DEB="$work/font.deb"
fonts="$work/debian-fonts $work/local-fonts"
# run_as UID GROUPS SUDO_MODE INSTALLED TERMINAL(yes|no) ROLE...: runs the script, sets $out,
# $status and $log.
run_as() {
  local uid=$1 groups=$2 sudo_mode=$3 installed=$4 terminal=$5
  shift 5
  rm -rf "$FAKE_LOG" "$work/local-fonts" "$work/debian-fonts"
  mkdir -p "$work/debian-fonts"
  local command=(env PATH="$work/bin:$PATH" FAKE_UID="$uid" FAKE_USER=ann FAKE_GROUPS="$groups"
    FAKE_SUDO="$sudo_mode" FAKE_INSTALLED="$installed" VOLTKIT_CONSOLEFONT_DIRS="$fonts"
    bash "$script" "$@")
  if [ "$terminal" = yes ]; then
    # script ends the terminal once its input ends: it reads from a pipe held open meanwhile.
    local hold holder
    exec {hold}< <(exec sleep 600)
    holder=$!
    out=$(setsid -w script -qec "$(printf '%q ' "${command[@]}")" /dev/null <&"$hold" 2>&1)
    status=$?
    kill "$holder"
    exec {hold}<&-
  else
    out=$(setsid -w "${command[@]}" </dev/null 2>&1)
    status=$?
  fi
  log=$(cat "$FAKE_LOG" 2>/dev/null)
}
installs() { grep '^apt-get .* install -y' <<<"$log"; }

# Each role asks for its own packages and those of the roles it builds on, and no others.
roles=(
  "run|cmake libsdl2-dev console-data|libgtest-dev clang emscripten chromium"
  "test|cmake libgtest-dev clang tmux locales lintian|emscripten chromium"
  "web-build|cmake emscripten node-acorn|libgtest-dev chromium"
  "web-test|cmake libgtest-dev emscripten chromium|"
)
for row in "${roles[@]}"; do
  IFS='|' read -r role wanted unwanted <<<"$row"
  run_as 0 "" nopasswd "" no "$role"
  line=$(installs)
  [ "$status" -eq 0 ] || fail "$role: status $status: $out"
  for package in $wanted; do
    [[ " $line " == *" $package "* ]] || fail "$role does not install $package: $line"
  done
  for package in $unwanted; do
    [[ " $line " == *" $package "* ]] && fail "$role installs $package: $line"
  done
done
run_as 0 "" nopasswd "" no run
[[ "$(installs)" == *" cmake "* ]] || fail "no role is not the run role: $log"
run_as 0 "" nopasswd "" no bogus
[[ $status -eq 2 && "$out" == *"unknown role 'bogus'"* && -z "$log" ]] ||
  fail "an unknown role ($status): $out"

# Root and a sudo user: apt runs without a question, the figures come first, the font is taken
# from the archive into the last font folder.
for who in "0||nopasswd|no" "1000|sudo|nopasswd|no" "1000|sudo|password|yes"; do
  IFS='|' read -r uid groups sudo_mode terminal <<<"$who"
  run_as "$uid" "$groups" "$sudo_mode" "" "$terminal" run
  [ "$status" -eq 0 ] || fail "$who: status $status: $out"
  while read -r line; do
    [[ "$line" == "apt-get [noninteractive] "* || "$line" == *"--print-uris"* ||
       "$line" == *" download "* || "$line" == "sudo asked"* ]] ||
      fail "$who: apt-get runs where it may ask: $line"
  done <<<"$log"
  [[ "$(installs)" == *"--force-confold"* ]] || fail "$who: dpkg may ask about a changed file"
  [[ "$out" == *"Missing Debian packages: cmake g++ "*"42 packages, 12.3 MB to download,"* &&
     "$out" == *"45.6 MB of disk space"* ]] ||
    fail "$who: no figures before the install: $out"
  [[ "$(zcat "$work/local-fonts/Uni2-VGA8.psf.gz" 2>/dev/null)" == "the font's bytes" ]] ||
    fail "$who: the console font is not in place: $out"
  grep -q 'install -y.* console-setup-linux' <<<"$log" && fail "$who: installs console-setup-linux"
done
run_as 1000 sudo password "" yes run
[[ "$log" == "sudo asked for the password"* ]] ||
  fail "a sudo user at a terminal is not asked: $out $log"

# Users who cannot install: one clear message with the administrator's command, and no prompt.
for who in "|password|yes|may not use sudo" "users|denied|yes|may not use sudo" \
           "sudo|password|no|no terminal to ask for it.*Run this again at a terminal"; do
  IFS='|' read -r groups sudo_mode terminal reason <<<"$who"
  run_as 1000 "$groups" "$sudo_mode" "cmake" "$terminal" run
  [ "$status" -eq 1 ] || fail "$who: status $status"
  [[ "$out" =~ $reason ]] || fail "$who: the message lacks '$reason': $out"
  [[ "$out" == *"sudo apt-get install --no-install-recommends g++ make "* ]] ||
    fail "$who: no apt-get line for an administrator: $out"
  [[ "$out" == *"$script run"* ]] || fail "$who: no command for the console font: $out"
  [[ "$out" == *"cmake"* ]] && fail "$who: asks for the installed cmake: $out"
  [ -z "$log" ] || fail "$who: went on to sudo or apt-get: $log"
done

# Nothing missing: nothing runs.
rm -f "$FAKE_LOG"
mkdir -p "$work/debian-fonts" && : >"$work/debian-fonts/Uni2-VGA8.psf.gz"
out=$(env PATH="$work/bin:$PATH" FAKE_UID=1000 FAKE_USER=ann FAKE_GROUPS= FAKE_SUDO=denied \
  FAKE_INSTALLED=all VOLTKIT_CONSOLEFONT_DIRS="$fonts" bash "$script" run test 2>&1)
[[ $? -eq 0 && -z "$out" && ! -e "$FAKE_LOG" ]] ||
  fail "all installed: $out $(cat "$FAKE_LOG" 2>/dev/null)"

[ "$failures" -eq 0 ] && echo "ok: install-deps.sh"
exit $((failures > 0))
