-- The loading queue: one item per resource, loaded in this order while the
-- loading screen shows the progress. Folders and names follow data/README.md.
-- Textures named by a model's material load with the model (from its own
-- folder) and need no item here.
-- Written in the subset shared by Lua 5.0 to 5.2.

local S = "{StaticPath}/"

local function textures(dir, names)
  for _, n in ipairs(names) do cLoadTexture(S .. dir .. "/" .. n) end
end

local function meshes(dir, names)
  for _, n in ipairs(names) do cLoadMesh(S .. dir .. "/" .. n .. ".3ds") end
end

-- Brick meshes take no parameters: each also makes a material named like
-- its file (without textures), so brick mesh names and brick skin names
-- never meet.
local function brickMeshes(names)
  for _, n in ipairs(names) do cLoadBrickMesh(S .. "model/bricks/" .. n .. ".3ds") end
end

-- Each skin: intact, three damage steps and the rim glow of effect shells.
local function brickSkins(names)
  for _, n in ipairs(names) do
    for _, step in ipairs({ "", "_1", "_2", "_3", "_e" }) do
      cLoadBrickMaterial(S .. "texture/bricks/" .. n .. step)
    end
  end
end

-- Sounds: the number is how many may play at once.
local function sounds(list)
  for _, s in ipairs(list) do
    local item = cLoadSound(S .. "sound/" .. s[1] .. ".wav", false)
    if s[2] then item:SetParameters(s[2]) end
  end
end

-- Interface pictures first: the menus need them as soon as loading ends.
textures("texture/gui", {
  "cursor_pointer", "cursor_hand",
  "icon_error", "icon_warning", "icon_info", "icon_kx2", "icon_head",
  "ilist_levels", "blist_progress", "blist_frame", "gui_font0", "gui_font1",
  "gui_panel", "gui_button", "gui_checkbox", "gui_slider", "gui_slider_thumb",
  "gui_edit", "gui_selection", "gui_progress", "gui_lock", "gui_life", "gui_life_effect",
})

-- Backgrounds: back00 is the overlay; the others take turns by level number.
textures("texture/back", { "back00", "back01", "back02", "back03", "back04", "back05", "back06", "back07", "back08", "back09", "back10" })

textures("texture/effect", {
  "effect_lpointer", "effect_lighting", "effect_yoyo", "effect_bosses", "effect_robots",
  "part_smoke", "part_shine", "part_firetail", "part_spark", "part_explosion", "part_tail", "part_bullet",
})

-- Capsule faces and bonus-list icons.
textures("texture/bonus", {
  "bonus_reflection", "bonus_unknown",
  "bonus_speed_down", "bonus_magnet", "bonus_triple", "bonus_enlarge_bat", "bonus_gun",
  "bonus_destroy_robots", "bonus_laser", "bonus_defence", "bonus_big_ball", "bonus_score",
  "bonus_life", "bonus_robot_score", "bonus_bricks", "bonus_explosive_ball", "bonus_reflector",
  "bonus_flamer", "bonus_bat_attraction", "bonus_cannon", "bonus_speed_up", "bonus_evil_guard",
  "bonus_small_ball", "bonus_repair_bricks", "bonus_bombing", "bonus_crazy_ball",
  "bonus_invisible_bricks", "bonus_blink_ball", "bonus_drunk_ball", "bonus_freeze_robots",
  "bonus_brick_lightning", "bonus_meteor", "bonus_help", "bonus_flaks_off", "bonus_jumping_bricks",
})

-- Ball, capsule and debris.
meshes("model/ball", { "ball", "ball_" })
meshes("model/bonus", { "bonus", "bonus_" })
meshes("model/break", { "break00", "break01" })

-- Bats: every mesh named bat* is a selectable bat, so only bats whose files
-- exist are listed (an item for a missing file still makes an empty mesh).
-- Each has its effect mesh, its preview scene (the same file) and its
-- picture for the upgrade screen.
local bats = { "bat01", "bat02", "bat03", "bat04" }
for _, b in ipairs(bats) do
  meshes("model/bat", { b, b .. "_" })
  cLoadScene(S .. "model/bat/" .. b .. ".3ds")
  textures("model/bat", { b .. "_shot" })
end
-- The reflector is a body only: no mesh, no material.
cLoadMesh(S .. "model/bat/reflector.3ds"):SetParameters(3)

-- Robots with their glow layers, bosses, and projectiles.
meshes("model/robots", { "rob01", "rob02", "rob03", "rob04", "_rob01", "_rob02", "_rob03", "_rob04" })
meshes("model/boss", { "boss01", "boss02", "boss03", "boss04", "boss05" })
meshes("model/shots", { "s300", "bomb", "meteor", "core", "laser" })

-- Bricks: box_ before the skins that fall back to it.
cLoadTexture(S .. "texture/bricks/box_")
brickMeshes({
  "brick", "brick_1",
  "block", "block_1", "block_2", "block_3", "block_e",
  "tile", "tile_1",
  "steel", "frame", "gate",
  "pipe", "pipe_1",
  "oneway", "transmitter", "transmitter_e", "receiver", "receiver_e", "flak", "flak_e",
  "pebble", "pebble_1", "pebble_e",
})
brickSkins({ "pearl", "ruby", "amber", "citrine", "jade", "azure", "violet", "metal",
  "copper", "brass", "iron", "rust", "ember", "cobalt",
  "seaglass", "coral", "kelp", "nacre", "abyss", "basalt" })

-- Level scenes.
cLoadScene(S .. "scene/field01.3ds")
cLoadScene(S .. "scene/field02.3ds")
cLoadScene(S .. "scene/field03.3ds")
cLoadScene(S .. "scene/field04.3ds")
cLoadScene(S .. "scene/field05.3ds")

-- The menu hall: its panels wear the "iron" brick skin loaded above; the
-- projection plane and the projector show the preview target "rt_menu".
meshes("model/gui", { "gui00", "gui01", "gui02" })
cLoadScene(S .. "scene/gui00.3ds")

sounds({
  { "ball_bat", 4 }, { "ball_wall", 6 },
  { "ball_brick_death0", 3 }, { "ball_brick_death1", 3 }, { "ball_brick_death2", 3 },
  { "ball_brick_death3", 3 }, { "ball_brick_death4", 3 },
  { "ball_brick", 6 }, { "ball_brick_lock", 3 }, { "ball_robot0", 2 }, { "ball_robot1", 2 },
  { "ball_magnet" }, { "ball_reflector", 2 }, { "ball_speed_down" }, { "ball_triple" },
  { "ball_defence" }, { "ball_explosive" }, { "ball_speed_up" }, { "ball_blinking", 2 },
  { "weapon" }, { "gun", 8 }, { "laser", 3 }, { "attraction" }, { "cannon", 2 },
  { "brick_prize" }, { "brick_invisible" }, { "brick_jump", 3 }, { "magnetto" }, { "teleport", 2 },
  { "robot_evil" }, { "robot_death", 3 }, { "kamikaze_start", 2 }, { "kamikaze", 2 }, { "gate", 2 },
  { "explosion0", 4 }, { "explosion1", 4 }, { "explosion2", 4 }, { "s300", 4 }, { "jetfly" },
  { "bonus_good", 2 }, { "bonus_bad", 2 }, { "breakage", 2 }, { "big" }, { "small" }, { "score", 2 },
  { "life" }, { "life_dec" }, { "bomb", 3 }, { "drunk" }, { "crazy" }, { "freeze" },
  { "lighting", 3 }, { "meteor", 2 }, { "repair0", 2 }, { "repair1", 2 },
  { "level_success" }, { "level_fail" }, { "number_add", 4 }, { "score_add", 4 },
  { "click", 3 }, { "typing", 4 },
})

-- One module per entry; each loops back to its start by itself.
for _, m in ipairs({ "music000", "music001", "music002", "music003", "music004", "music005", "music006" }) do
  cLoadMusic(S .. "music/" .. m .. ".mod", false)
end
