-- The user's settings: what is kept between two runs of the game, and how.
--
-- The game runs this file at start-up, then the user's settings file
-- ({AppPath}/conf/settings.lua, written by WriteSettings below) when there
-- is one, and calls:
--   LoadHardwareSettings()  before the resources load: display, volumes and
--                           gamma (the defaults below on a first start)
--   LoadSettings()          after the profiles load: game settings, player
--   WriteSettings(path)     at shutdown: writes the settings file
--   GetSettingsConst(name)  constants asked for by the program
--
-- The settings file only assigns one table, Settings. Every value in it is
-- written by Quote or Number, never pasted in as text, so any player name or
-- address reads back exactly as it was and can never become code.

Settings = Settings or {}

-- The table the settings file assigned, or an empty one when it assigned
-- something else.
local function Loaded()
  if type(Settings) == "table" then return Settings end
  return {}
end

-- Fields of theGame.m_Settings that are kept. Cheat mode is left out on
-- purpose: it is switched on for a session (console, level editor).
local GAME_FIELDS = { "fMouseSpeed", "iRenderInfo", "strLinkHiscores" }

-- Constants the program may ask for with GetSettingsConst.
SettingsConst = SettingsConst or {}

local function Quote(text)
  return string.format("%q", text)
end

local function Number(value)
  return string.format("%.17g", value)
end

-- A finite number: the written form of infinities and NaN ("inf", "nan")
-- is no Lua, so one of them would make the whole file fail to load.
local function IsNumber(value)
  return type(value) == "number" and value > -math.huge and value < math.huge
end

-- A value of the type that the field's name prefix asks for, or nil.
local function FieldValue(name, value)
  if IsString(name) then
    if type(value) == "string" then return value end
  elseif IsFloat(name) or IsInt(name) then
    if IsNumber(value) then return value end
  end
  return nil
end

local function Call(f, ...)
  local ok, a, b = pcall(f, ...)
  if ok then return a, b end
  return nil
end

-- What a first start uses, and what a settings file that lacks a value (or
-- failed to run) falls back to: the window the game opens in (a first
-- start never takes the whole screen) and the volumes.
local HARDWARE_DEFAULTS = { windowed = 1, width = 800, height = 600, sound = 0.4, music = 0.6 }

local function Hardware(key)
  local value = Loaded()[key]
  if IsNumber(value) then return value end
  return HARDWARE_DEFAULTS[key]
end

function LoadHardwareSettings()
  if display then
    display(Hardware("windowed") ~= 0, Hardware("width"), Hardware("height"), 0)
  end
  local gamma = Loaded().gamma
  if theEngine and IsNumber(gamma) then
    Call(function() theEngine:SetGamma(gamma) end)
  end
  if sound then
    sound(Hardware("sound"), Hardware("music"))
  end
end

function LoadSettings()
  local s = Loaded()
  if type(s.game) == "table" then
    for _, name in ipairs(GAME_FIELDS) do
      local value = FieldValue(name, s.game[name])
      if value ~= nil then theGame.m_Settings[name] = value end
    end
  end
  if IsNumber(s.counter) then theGame:SetPlayerCounter(s.counter) end
  if type(s.player) == "string" then theGame:ChangePlayer(s.player) end
end

-- The engine's current display and volumes; what cannot be read keeps the
-- value loaded at start-up.
local function EngineValues(out)
  if theEngine then
    local w, h = Call(function() return theEngine:GetClientSize() end)
    if IsNumber(w) and IsNumber(h) then out.width, out.height = w, h end
    local windowed = Call(function() return theEngine:IsWindowed() end)
    if windowed ~= nil then out.windowed = windowed and 1 or 0 end
    local gamma = Call(function() return theEngine:GetGamma() end)
    if IsNumber(gamma) then out.gamma = gamma end
  end
  if GetSound then
    local volume = Call(function() return GetSound():GetVolume(1) end)
    if IsNumber(volume) then out.sound = volume end
    volume = Call(function() return GetSound():GetVolume(2) end)
    if IsNumber(volume) then out.music = volume end
  end
end

local function GameValues(out)
  out.game = {}
  for _, name in ipairs(GAME_FIELDS) do
    out.game[name] = FieldValue(name, theGame.m_Settings[name])
  end
  out.counter = theGame:GetPlayerCounter()
  out.player = theGame:GetPlayerName()
end

local ENGINE_KEYS = { "windowed", "width", "height", "gamma", "sound", "music" }

local function Format(s)
  local lines = { "-- Written by the game at exit.", "Settings = {" }
  for _, key in ipairs(ENGINE_KEYS) do
    if IsNumber(s[key]) then lines[#lines + 1] = "  " .. key .. " = " .. Number(s[key]) .. "," end
  end
  if IsNumber(s.counter) then lines[#lines + 1] = "  counter = " .. Number(s.counter) .. "," end
  if type(s.player) == "string" then lines[#lines + 1] = "  player = " .. Quote(s.player) .. "," end
  lines[#lines + 1] = "  game = {"
  for _, name in ipairs(GAME_FIELDS) do
    local value = s.game[name]
    if type(value) == "string" then
      lines[#lines + 1] = "    [" .. Quote(name) .. "] = " .. Quote(value) .. ","
    elseif IsNumber(value) then
      lines[#lines + 1] = "    [" .. Quote(name) .. "] = " .. Number(value) .. ","
    end
  end
  lines[#lines + 1] = "  },"
  lines[#lines + 1] = "}"
  return table.concat(lines, "\n") .. "\n"
end

function WriteSettings(path)
  local s = {}
  local loaded = Loaded()
  for _, key in ipairs(ENGINE_KEYS) do s[key] = loaded[key] end
  EngineValues(s)
  GameValues(s)
  -- SaveTextFile replaces the file only once the new text is safely on disk.
  return SaveTextFile(path, Format(s))
end

function GetSettingsConst(name)
  local value = SettingsConst[name]
  if type(value) == "string" then return value end
  return ""
end
