# Key scripts for comparing builds, shared by same_screens.sh and tests/reference/regenerate.sh.
# Each function appends to the array `scripts`.

# The C string literals of the screen tests that hold keys for the menu or an entry, each also
# after every menu option.
add_literal_scripts() {  # TOP
  local literal text option
  while IFS= read -r literal; do
    text=$(printf '%b' "$literal")
    scripts+=("$text")
    if [[ $literal == *'\n'* ]]; then
      for option in 2 3 4 5 6 7 8; do scripts+=("$option$text"); done
    fi
  done < <(grep -rhoP '"(?:[^"\\]|\\.)*"' "$1"/tests/{calculators,divider,plot,shell} |
      sed -e 's/^"//' -e 's/"$//' | grep -P '^[0-9.\-x{]' | grep -P '\\n|\{Shot' | sort -u)
}

# Random scripts: menu options and the kinds of numbers people type, with keys that leave.
add_random_scripts() {  # COUNT
  local n i script
  local pieces=(1 2 3 4 5 6 7 8 0 10 100 1000 .5 .01 -3 1e30 1e-30 2.5 33 4.7 1e5 1E-7 R27 L50m
    C.01u R1k C10u L1 x '{Esc}' '{Bksp}' '{Enter}' ' ')
  RANDOM=13
  for ((n = 0; n < $1; ++n)); do
    script=$((RANDOM % 8 + 1))
    for ((i = RANDOM % 12; i >= 0; --i)); do
      script+=${pieces[RANDOM % ${#pieces[@]}]}
      ((RANDOM % 2)) && script+=$'\n'
    done
    scripts+=("$script{Shot s}x")
  done
}
