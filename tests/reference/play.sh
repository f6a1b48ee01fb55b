# The output of one script as the reference table hashes it, for check.sh and regenerate.sh.
# Expects the array `driver` (the command that runs voltkit-script).

# play_hash KEYS OPTIONS...: the sha256 of standard output, "exit STATUS" and standard error.
play_hash() {
  local keys=$1 status
  shift
  "${driver[@]}" "$@" <"$keys" >"$keys.out" 2>"$keys.err"
  status=$?
  echo "exit $status" >>"$keys.out"
  cat "$keys.err" >>"$keys.out"
  sha256sum <"$keys.out" | cut -d' ' -f1
}
