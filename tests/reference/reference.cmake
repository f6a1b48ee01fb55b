# The same bits on every machine: key scripts played through this build's voltkit-script (under
# the cross build's emulator, if any) must give outputs whose hashes the x87 build recorded in
# outputs.tsv. regenerate.sh rewrites that file, from an x87 build only.
add_test(NAME reference.same_outputs
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
          $<TARGET_FILE:voltkit-script>)
set_tests_properties(reference.same_outputs PROPERTIES TIMEOUT 1200 SKIP_RETURN_CODE 77)
# The check itself fails on a difference: the first script with its hash changed.
add_test(NAME reference.notices_a_difference
  COMMAND bash -c "sed -n '1s/^[0-9a-f]*/0/p' \"$1\" | bash \"$2\" --table - \"\${@:3}\"; [ $? -eq 1 ]"
          _ ${CMAKE_CURRENT_LIST_DIR}/outputs.tsv ${CMAKE_CURRENT_LIST_DIR}/check.sh
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:voltkit-script>)
