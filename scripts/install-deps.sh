#!/usr/bin/env bash
# Installs the Debian packages one use of VOLT_KIT needs, when any are missing.
#
#   scripts/install-deps.sh [ROLE...]     (no role: run)
#
#   run        build and start the programs (scripts/run.sh)
#   test       build and run every native test, and build the Debian package (scripts/test.sh,
#              scripts/package.sh)
#   web-build  build the browser page (scripts/build-web.sh)
#   web-test   test the page in Node and headless Chromium (scripts/test-web.sh)
#
# A role brings the roles it builds on (test brings run). Nothing installed asks a question: apt
# runs with DEBIAN_FRONTEND=noninteractive, through sudo too, and keeps every changed
# configuration file. The one console font Debian ships only in console-setup-linux (which would
# set up the machine's keyboard) is taken from that package's archive alone and put in
# /usr/local/share/consolefonts. VOLTKIT_CONSOLEFONT_DIRS replaces the folders searched for it
# (the last one is where it goes).
set -euo pipefail

# The packages of each role, beyond those of the roles it includes.
packages_run=(
  cmake g++ make pkg-config
  libncurses-dev libpng-dev zlib1g-dev libsdl2-dev
  console-data
)
packages_test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  tmux locales strace
  dpkg-dev lintian man-db desktop-file-utils
  g++-riscv64-linux-gnu g++-arm-linux-gnueabihf g++-s390x-linux-gnu qemu-user
)
packages_web_build=(
  emscripten node-acorn
  python3
)
packages_web_test=(
  chromium hyperfine
)
# Debian's nodejs comes without npm; other builds of Node bring their own.
command -v npm >/dev/null 2>&1 || packages_web_test+=(npm)

declare -A includes=([run]="" [test]="run" [web-build]="run" [web-test]="test web-build")

# The 8x8 font with a Unicode table the console font converter reads next to console-data's.
font_name=Uni2-VGA8.psf.gz
font_package=console-setup-linux
read -r -a font_dirs \
  <<<"${VOLTKIT_CONSOLEFONT_DIRS:-/usr/share/consolefonts /usr/local/share/consolefonts}"

usage() {
  cat <<'EOF'
usage: scripts/install-deps.sh [ROLE...]   installs the Debian packages these roles need
  run        build and start the programs (the default)
  test       build and run every native test, and build the Debian package
  web-build  build the browser page
  web-test   test the page in Node and headless Chromium
EOF
}

# Every package of the roles asked for, each role after those it includes, each package once.
declare -A seen_role=() seen_package=()
wanted=()
add_role() {
  local role=$1 included package
  if [[ ! -v "includes[$role]" ]]; then
    echo "install-deps.sh: unknown role '$role'" >&2
    usage >&2
    exit 2
  fi
  [[ -v "seen_role[$role]" ]] && return
  seen_role[$role]=1
  for included in ${includes[$role]}; do add_role "$included"; done
  local -n list="packages_${role//-/_}"
  for package in "${list[@]}"; do
    [[ -v "seen_package[$package]" ]] || { seen_package[$package]=1; wanted+=("$package"); }
  done
}
[ $# -eq 0 ] && set -- run
for role in "$@"; do
  case $role in
    --web) add_role web-build; add_role web-test ;;  # the former spelling
    -h | --help) usage; exit 0 ;;
    *) add_role "$role" ;;
  esac
done

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
need_font=no
if [[ -v "seen_role[run]" ]]; then
  need_font=yes
  for dir in "${font_dirs[@]}"; do
    [ -f "$dir/$font_name" ] && need_font=no
  done
fi
[ ${#missing[@]} -eq 0 ] && [ $need_font = no ] && exit 0

# How this user can run apt-get: directly as root, or through sudo when sudo will let it (asking
# for the password needs a terminal). Found out before anything asks, so that a user who cannot
# gets one clear message instead of a password prompt that leads nowhere.
reason= terminal_helps=no
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif ! command -v sudo >/dev/null 2>&1; then
  reason="sudo is not installed and $(id -un) is not root"
elif sudo -n true 2>/dev/null; then
  run=(sudo)
elif ! id -nG | tr ' ' '\n' | grep -qxE 'sudo|admin|wheel' ||
     LC_ALL=C sudo -n -l 2>&1 | grep -q 'may not run sudo'; then
  reason="$(id -un) may not use sudo on this machine"
elif ! { : </dev/tty; } 2>/dev/null; then
  reason="sudo needs $(id -un)'s password and there is no terminal to ask for it"
  terminal_helps=yes
else
  run=(sudo)
fi

if [ -n "$reason" ]; then
  {
    echo "error: VOLT_KIT needs software that is not installed, and $reason."
    if [ "$terminal_helps" = yes ]; then
      echo "Run this again at a terminal, where sudo can ask, or ask an administrator to run:"
    else
      echo "Ask an administrator to run:"
    fi
    [ ${#missing[@]} -gt 0 ] &&
      echo "  sudo apt-get install --no-install-recommends ${missing[*]}"
    [ $need_font = yes ] &&
      echo "  sudo $(cd "$(dirname "$0")" && pwd)/install-deps.sh run   # the font $font_name"
  } >&2
  exit 1
fi

[ ${#missing[@]} -gt 0 ] && echo "Missing Debian packages: ${missing[*]}"
[ $need_font = yes ] && echo "Missing the console font $font_name"
echo "Updating apt's package lists${run[*]:+ (through sudo)}"
apt=("${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q)
"${apt[@]}" update

if [ ${#missing[@]} -gt 0 ]; then
  # apt's own figures for the packages and all they depend on, before anything is fetched.
  if ! plan=$(LC_ALL=C apt-get install --print-uris --no-install-recommends "${missing[@]}" 2>&1)
  then
    echo "$plan" >&2
    echo "error: apt cannot install ${missing[*]}" >&2
    exit 1
  fi
  count=$(sed -n 's/.* \([0-9][0-9]*\) newly installed.*/\1/p' <<<"$plan")
  download=$(sed -n 's/^Need to get \(.*\) of archives\.$/\1/p' <<<"$plan")
  disk=$(sed -n 's/^After this operation, \(.*\) of additional disk space.*/\1/p' <<<"$plan")
  echo "Installing them with what they depend on: ${count:-?} packages," \
       "${download:-?} to download, ${disk:-?} of disk space"
  "${apt[@]}" install -y --no-install-recommends \
    -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold \
    "${missing[@]}" </dev/null
fi

if [ $need_font = yes ]; then
  destination=${font_dirs[${#font_dirs[@]} - 1]}
  echo "Taking the console font $font_name from $font_package into $destination"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # As root, apt fetches as its own user _apt, which must be able to write here.
  [ ${#run[@]} -eq 0 ] && { chown _apt "$work" 2>/dev/null || true; }
  # apt checks the archive against the signed package lists; nothing of it is installed.
  (cd "$work" && apt-get download -q "$font_package" >/dev/null)
  deb=("$work"/*.deb)
  dpkg-deb --fsys-tarfile "${deb[0]}" | tar -xOf - "./usr/share/consolefonts/$font_name" \
    >"$work/$font_name"
  [ -s "$work/$font_name" ] || { echo "error: $font_package has no $font_name" >&2; exit 1; }
  "${run[@]}" install -D -m 644 "$work/$font_name" "$destination/$font_name"
fi
