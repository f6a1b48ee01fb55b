#!/usr/bin/env bash
# The Debian package of this build (cpack -G DEB): its file list, its control fields, no lintian
# error, and the programs extracted into a temporary root run from there.
# Usage: package_deb.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: package_deb.sh BUILD_DIR}" && pwd)
here=$(dirname "$0")
if [[ -n ${VOLTKIT_CROSS_TARGET-} ]]; then
  echo "SKIP: a cross build for $VOLTKIT_CROSS_TARGET is not installed or packaged here"
  exit 77
fi
source "$here/lib/installed_tree.sh"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if grep -q '^VOLTKIT_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "SKIP: a sanitizer build is not packaged"
  exit 77
fi
if grep -q '^VOLTKIT_SCRIPT_ONLY:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "SKIP: the script driver alone is not packaged (the package names every front end)"
  exit 77
fi
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"; exit 77; }
done

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
with_window=no
[[ -x "$build/voltkit-window" ]] && with_window=yes
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! out=$(cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" 2>&1); then
  echo "FAIL: cpack: $out"
  exit 1
fi
deb="$work/voltkit_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || { echo "FAIL: no $deb: $(ls "$work")"; exit 1; }

listed=$(dpkg-deb -c "$deb" | awk '{print $6}')
while read -r file; do
  grep -qx "./usr/$file" <<<"$listed" || fail "the package lacks /usr/$file"
done < <(installed_files "$with_window")

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == voltkit ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "Version: $(field Version), not $version"
depends=$(field Depends)
# Depends names the package of every shared library a packaged program loads, and no other.
# ldconfig is in sbin, which a user's PATH may lack.
ldconfig=$(PATH="$PATH:/usr/sbin:/sbin" command -v ldconfig) ||
  { echo "FAIL: ldconfig is not installed"; exit 1; }
programs=(voltkit voltkit-script)
[[ $with_window == yes ]] && programs+=(voltkit-window)
needed=()
for program in "${programs[@]}"; do
  while read -r library; do
    path=$("$ldconfig" -p | awk -v lib="$library" '$1 == lib { print $NF; exit }')
    owner=$({ dpkg -S "$path" || dpkg -S "$(readlink -f "$path")"; } 2>/dev/null | head -1 | cut -d: -f1)
    [[ -n "$owner" ]] && needed+=("$owner")
  done < <(objdump -p "$build/$program" | awk '$1 == "NEEDED" { print $2 }')
done
for package in $(printf '%s\n' "${needed[@]}" | sort -u); do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "Depends lacks $package: $depends"
done
for package in $(sed 's/ *([^)]*)//g; s/,/ /g' <<<"$depends"); do
  printf '%s\n' "${needed[@]}" | grep -qx "$package" || fail "Depends names $package, which no program loads"
done
description=$(field Description)
[[ "$description" == "electronics calculator"*$'\n'" VOLT_KIT is "* ]] ||
  fail "Description: $description"

# lintian leaves a folder of its own in TMPDIR: it goes with $work.
report=$(TMPDIR="$work" lintian --display-info "$deb" 2>&1 | grep -v '^running with root privileges')
errors=$(grep -c '^E: ' <<<"$report")
warnings=$(grep -c '^W: ' <<<"$report")
[[ $errors -eq 0 ]] || fail "lintian reports $errors errors:"$'\n'"$report"
echo "lintian: $errors errors, $warnings warnings, $(grep -c '^I: ' <<<"$report") notes"
[[ -n "$report" ]] && echo "$report"

dpkg-deb -x "$deb" "$work/root"
check_installed_tree "$work/root/usr" "$version" "$with_window"

[[ $failures -eq 0 ]] && echo "ok: $(basename "$deb")"
exit $((failures > 0))
