# A copy of the generated data folder with faults the game would not report
# but silently mis-load: the checker must name each one.
# Variables: DATACHECK, DATA (the generated data folder), WORK.
set(required sound,music,theme,loading,texture,model,scene,script)

function(check_run name expected)
  execute_process(COMMAND ${DATACHECK} --require ${required} ${WORK}/data
    RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${name}: datacheck passed a broken data folder:\n${out}")
  endif()
  string(STRIP "${expected}" expected)
  string(REPLACE "\n" ";" expected "${expected}")
  foreach(line ${expected})
    string(FIND "${out}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: datacheck did not report \"${line}\":\n${out}")
    endif()
  endforeach()
endfunction()

function(fresh_copy)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  file(COPY ${DATA} DESTINATION ${WORK})
endfunction()

# 1. A queued bat whose file is missing (it would become an empty, selectable
#    bat); a method the brick mesh item does not have (the script stops);
#    a laser script without the "fire" clip that moves a surface the mesh lacks.
fresh_copy()
file(APPEND ${WORK}/data/conf/loading.lua
  "cLoadMesh(\"{StaticPath}/model/bat/bat09.3ds\")\n"
  "cLoadBrickMesh(\"{StaticPath}/model/bricks/tile.3ds\"):SetParameters(1)\n")
file(WRITE ${WORK}/data/model/shots/laser.lua
  "local set = cAnimations(\"laser\", false)\nset:AddNode(\"shoot\", 15):AddSurface(\"barrel\", 0)\n")
check_run("faults" [[
error: model: missing file model/bat/bat09.3ds (queued in conf/loading.lua)
attempt to call method 'SetParameters' (a nil value)
error: clip 'shoot' of animation set 'laser': the mesh has no surface 'barrel'
error: script: missing clip 'fire' of animation set 'laser'
]])

# 2. A sound item without its second argument fits no form of the constructor;
#    a font script that writes past the 256 character codes and lacks the
#    font of the floating letters.
fresh_copy()
file(APPEND ${WORK}/data/conf/loading.lua "cLoadSound(\"{StaticPath}/sound/gun.wav\")\n")
file(WRITE ${WORK}/data/conf/sys_font.lua "local f = cFont(\"gui\")\nf:SetWidth(300, 0.5)\n")
check_run("arguments" [[
cLoadSound: no form takes these arguments
SetWidth: character code 300
error: conf/sys_font.lua: does not define the font "game32x32a"
]])

# 3. A missing brick skin picture and a missing model texture.
fresh_copy()
file(REMOVE ${WORK}/data/texture/bricks/jade.png ${WORK}/data/model/ball/ball.png)
check_run("pictures" [[
error: texture: missing brick material file texture/bricks/jade.png
error: texture: missing file model/ball/ball.png (texture of model/ball/ball.3ds)
]])
# 4. Special bricks whose set lacks what the kind plays or turns: a one-way
#    set without its "open" clip, a turret mesh that is a plain block.
fresh_copy()
file(WRITE ${WORK}/data/model/bricks/oneway.lua
  "local set = cAnimations(\"oneway\", false)\nset:AddNode(\"lift\", 10):AddSurface(\"flap\", 0)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy ${WORK}/data/model/bricks/oneway.3ds
  ${WORK}/data/model/bricks/flak.3ds)
check_run("special bricks" [[
missing clip 'open' of animation set 'oneway' for brick kind 5
turret surface 'gun' of brick mesh set 'flak'
]])
# 5. A theme naming a background and a music entry no item loads, and the
#    overlay as a background.
fresh_copy()
file(READ ${WORK}/data/theme/reef.lvs reef)
string(REGEX REPLACE "background=[^\n]*" "background=back00 back99" reef "${reef}")
string(REGEX REPLACE "music=[^\n]*" "music=music099" reef "${reef}")
file(WRITE ${WORK}/data/theme/reef.lvs "${reef}")
check_run("theme look" [[
error: texture: missing level background 'back00' (reef.lvs)
error: texture: missing level background 'back99' (reef.lvs)
error: music: missing music entry 'music099' (reef.lvs)
]])
file(REMOVE_RECURSE ${WORK})
