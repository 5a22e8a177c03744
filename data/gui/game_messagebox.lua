-- The message box: a header, four lines of text beside the box's picture,
-- and one or two buttons ("cancel" is hidden when the box has one).
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")

function FillWindow(w)
  Style.Window(w, true)
  Style.Veil(w, "imgVeil")
  -- Two layers of the panel: the screen behind stays out of the way.
  Style.Panel(w, "frmBoxBack", 170, 160, 460, 280)
  Style.Panel(w, "frmBox", 170, 160, 460, 280)
  Style.Label(w, "title", 186, 378, 428, 44, 26, "", Style.white)
  Style.Image(w, "image", "icon_info", 200, 262, 80, 80)
  Style.Image(w, "icon", "icon_head", 0, 0, 0, 0)
  local i
  for i = 0, 3 do
    Style.Label(w, "line" .. i, 300, 330 - 26 * i, 310, 26, 18, "", Style.text, cAlign.Left + cAlign.Middle)
  end
  Style.Button(w, "ok", 220, 186, 170, "Ok")
  Style.Button(w, "cancel", 410, 186, 170, "Cancel")
end
