# Checks of an installed VOLT_KIT under a prefix, shared by the install and package tests.
# Source it, then call check_installed_tree PREFIX VERSION WITH_WINDOW [WITH_TERMINAL] (yes|no,
# the terminal front end by default; the script driver alone has none); failures are counted in
# $failures through fail().

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)

# The files an installation must hold, relative to its prefix.
installed_files() {
  local with_window=$1 with_terminal=${2:-yes}
  [[ $with_terminal == yes ]] && printf '%s\n' bin/voltkit share/man/man1/voltkit.1.gz
  printf '%s\n' bin/voltkit-script share/man/man1/voltkit-script.1.gz \
    share/doc/voltkit/README.md share/doc/voltkit/copyright share/doc/voltkit/changelog.gz \
    share/doc/voltkit/docs/voltkit-script.md share/doc/voltkit/docs/divider.png
  if [[ $with_window == yes ]]; then
    printf '%s\n' bin/voltkit-window share/man/man1/voltkit-window.1.gz \
      share/applications/voltkit-window.desktop share/pixmaps/voltkit-window.png
  fi
}

check_installed_tree() {
  local prefix=$1 version=$2 with_window=$3 with_terminal=${4:-yes}
  local file program page out
  while read -r file; do
    [[ -f "$prefix/$file" ]] || fail "missing $file"
  done < <(installed_files "$with_window" "$with_terminal")
  # Nothing lands outside the places a Debian package may use.
  while read -r file; do
    [[ "$file" =~ ^(bin/voltkit(-window|-script)?|share/man/man1/voltkit[a-z-]*\.1\.gz|share/doc/voltkit/.+|share/applications/voltkit-window\.desktop|share/pixmaps/voltkit-window\.png|share/lintian/overrides/voltkit)$ ]] ||
      fail "unexpected file $file"
  done < <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||')

  local programs=(voltkit-script)
  [[ $with_terminal == yes ]] && programs+=(voltkit)
  [[ $with_window == yes ]] && programs+=(voltkit-window)
  for program in "${programs[@]}"; do
    out=$("$prefix/bin/$program" --version 2>&1) || fail "$program --version: $out"
    [[ "$out" == "$program $version" ]] || fail "$program --version says '$out'"
    page="$prefix/share/man/man1/$program.1.gz"
    [[ -f "$page" ]] || continue
    # The page renders without a warning, carries the version and names every option the
    # program's help lists.
    out=$(LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -l "$page" 2>&1 >/dev/null)
    [[ -z "$out" ]] || fail "man page of $program: $out"
    out=$(LC_ALL=C.UTF-8 MANWIDTH=100 man -l "$page" 2>/dev/null)
    [[ "$out" == *"voltkit $version"* ]] || fail "man page of $program lacks the version"
    local option
    for option in $("$prefix/bin/$program" --help | sed -n 's/^  \(-., \)\{0,1\}\(--[a-z-]*\).*/\2/p'); do
      [[ "$out" == *"$option"* ]] || fail "man page of $program does not describe $option"
    done
  done

  # The copyright file in Debian's machine-readable form, with the licence of LICENSE word for word.
  local copyright="$prefix/share/doc/voltkit/copyright" licence
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$copyright" || fail "the copyright file is not in Debian's machine-readable form"
  licence=$(awk '/^License: Expat$/ { body = ""; next } { body = body $0 "\n" } END { printf "%s", body }' \
    "$copyright" | sed 's/^ //; s/^\.$//')
  [[ "$licence" == "$(sed -n '/^Permission/,$p' "$source_dir/LICENSE")" ]] ||
    fail "the copyright file does not hold LICENSE's terms: $licence"

  # The driver plays a script from its installed place.
  out=$(printf '212\n2\n{Shot ohm}' | "$prefix/bin/voltkit-script" 2>&1)
  [[ "$out" == *"--- ohm text 80x25 cursor "*"Resistance (Ohms) =          6.0000"* ]] ||
    fail "installed voltkit-script: ${out:0:300}"

  if [[ $with_window == yes ]]; then
    local desktop="$prefix/share/applications/voltkit-window.desktop"
    grep -qx 'Exec=voltkit-window' "$desktop" || fail "the desktop entry does not start voltkit-window"
    grep -qx 'Icon=voltkit-window' "$desktop" || fail "the desktop entry names another icon"
    if command -v desktop-file-validate >/dev/null; then
      out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop entry: $out"
    fi
    # A PNG of the response plot: the signature, then a 320 x 200 header.
    out=$(od -An -tx1 -N24 "$prefix/share/pixmaps/voltkit-window.png" | tr -d ' \n')
    [[ "$out" == 89504e470d0a1a0a0000000d49484452000001400000*00c8 ]] ||
      fail "the icon is not a 320 x 200 PNG: $out"
  fi
}
