-- The debug window "dump": frames per second, primitives and draw calls of
-- the last frame, and the frame times, in a corner over everything. It
-- takes no input; a console line shows it: theGUI:ShowWindow("dump").
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")

function FillWindow(w)
  w:SetActive(false)
  w:SetModal(false)
  Style.Panel(w, "frmDump", 4, 508, 230, 88)
  local left = cAlign.Left + cAlign.Middle
  local rows = { { "fps", "FPS" }, { "poly", "Prims:calls" }, { "timer", "Frame:avg" } }
  for i, r in ipairs(rows) do
    local y = 568 - (i - 1) * 24
    local caption = Style.Label(w, "lb" .. r[1], 14, y, 100, 22, 14, r[2], Style.dim, left)
    caption:SetTexture("font_system")
    caption:SetFontPrt("system")
    local value = Style.Label(w, r[1], 118, y, 110, 22, 14, "", Style.white, left)
    value:SetTexture("font_system")
    value:SetFontPrt("system")
  end
end
