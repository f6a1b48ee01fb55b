# The tests' temporary folder: ACTION=empty makes FOLDER new and empty; ACTION=check fails when
# anything is left in it, naming what, and then empties it.
file(GLOB leftovers LIST_DIRECTORIES true RELATIVE ${FOLDER} ${FOLDER}/*)
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
if(ACTION STREQUAL "check" AND leftovers)
  list(JOIN leftovers " " names)
  message(FATAL_ERROR "tests left these in ${FOLDER}: ${names}")
endif()
