-- The loading screen: the title picture with a bar that fills while the
-- game's pictures, models, sounds and music load. It is made before any of
-- them, so it uses only the start-up pictures (the loading picture, its
-- bar, the system sheet) and the system font. The bar is the control
-- "progress"; a control "label" would show each file by name, and would
-- hold every load long enough to be read, so the screen has none.
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")

function FillWindow(w)
  w:SetActive(false)
  w:SetModal(false)
  Style.Image(w, "imgBack", "gui_loading", 0, 0, 800, 600)

  -- The bar's trough: the edit field of the system sheet, a dark inset.
  local trough = cFrameCtrl(w, "frmProgress")
  trough:SetTexture("gui_system")
  trough:SetUVPos(0.5, 0.625)
  trough:SetUVSize(0.5, 0.125)
  trough:SetUVSize(8 / 256, 8 / 256, cCtrl.e_frmBorder)
  trough:SetPos(144, 96)
  trough:SetSize(512, 34)
  trough:SetSize(8, 8, cCtrl.e_frmBorder)

  local bar = cProgressBarSysCtrl(w, "progress")
  bar:SetTexture("gui_loading_progress")
  bar:SetPos(152, 104)
  bar:SetSize(496, 18)
  bar:SetValue(0)

  local hint = Style.Label(w, "lbHint", 100, 50, 600, 26, 16,
    "Tip: the mouse steers the paddle, the left button launches the ball",
    Style.text)
  hint:SetTexture("font_system")
  hint:SetFontPrt("system")
end
