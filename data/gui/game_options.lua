-- The options: volumes of sounds and music, the window size and whether
-- the game runs in a window. Every change applies at once.
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")

local function slider(w, name, y)
  local s = Style.Slider(w, name, 330, y, 300)
  s:SetMinMax(0, 1)
  return s
end

function FillWindow(w)
  Style.Window(w, true)
  Style.Veil(w, "imgVeil")
  Style.Panel(w, "frmOptionsBack", 130, 70, 540, 460)
  Style.Panel(w, "frmOptions", 130, 70, 540, 460)
  Style.Label(w, "lbTitle", 146, 462, 508, 50, 32, "Options", Style.white)
  local left = cAlign.Left + cAlign.Middle
  Style.Label(w, "lbSound", 170, 392, 150, 30, 20, "Sounds", Style.text, left)
  slider(w, "slSound", 399)
  Style.Label(w, "lbMusic", 170, 342, 150, 30, 20, "Music", Style.text, left)
  slider(w, "slMusic", 349)
  Style.Label(w, "lbDisplay", 170, 284, 150, 30, 20, "Display", Style.text, left)
  Style.List(w, "lstResolution", 330, 150, 200, 160, 18, 32)
  Style.CheckBox(w, "cbWindowed", 170, 236, 140, 18, "Window")
  Style.Button(w, "btBack", 290, 90, 220, "Back")
end
