# Tests of the layering check on a small tree of its own (tests/data/layers):
# each case names a list of libraries and what the check must say.
set(VOK_LAYERS ${PROJECT_SOURCE_DIR}/tests/data/layers)

# expect: a pattern the output must show (the exit code then does not
# count), or "" for a clean pass that says nothing.
function(vok_layers_test name list expect)
  add_test(NAME layers_${name}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${VOK_LAYERS} -DMODULES=${VOK_LAYERS}/${list}.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/check_modules.cmake)
  if(expect)
    set_tests_properties(layers_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expect}")
  else()
    set_tests_properties(layers_${name} PROPERTIES FAIL_REGULAR_EXPRESSION "check_modules")
  endif()
  set_tests_properties(layers_${name} PROPERTIES LABELS unit)
endfunction()

vok_layers_test(engine_cycle_fails engine_cycle
  "libraries in a circle: engine_low, engine_high.*layering problem")
vok_layers_test(undeclared_include_fails undeclared
  "engine_user includes engine/clean but does not list engine_clean.*layering problem")
vok_layers_test(dependency_through_deps_passes layered "")
vok_layers_test(game_cycle_fails game_cycle
  "libraries in a circle: game_one, game_two.*layering problem")
