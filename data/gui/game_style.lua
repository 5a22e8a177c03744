-- The look shared by the game's screens: panels, titles, texts and buttons
-- on the generated interface skin. Every screen script loads this file
-- first and builds its window with these helpers, so that all screens
-- share one style. Written in the subset shared by Lua 5.0 to 5.2.

Style = {}

-- Colours of the texts.
Style.white = { 1, 1, 1 }
Style.text = { 0.86, 0.91, 1 }
Style.accent = { 1, 0.84, 0.32 }
Style.dim = { 0.6, 0.68, 0.82 }

local centred = cAlign.Center + cAlign.Middle

function Style.Window(w, modal)
  w:SetActive(true)
  w:SetModal(modal)
end

function Style.Panel(w, name, x, y, width, height)
  local p = cFrameCtrl(w, name)
  p:SetTexture("gui_panel")
  p:SetUVSize(16 / 128, 16 / 128, cCtrl.e_frmBorder)
  p:SetPos(x, y)
  p:SetSize(width, height)
  p:SetSize(16, 16, cCtrl.e_frmBorder)
  return p
end

-- A line of text; cell is the letter size, align defaults to centred.
function Style.Label(w, name, x, y, width, height, cell, text, colour, align)
  local l = cLabelSysCtrl(w, name)
  local c = colour or Style.text
  l:SetTexture("gui_font0")
  l:SetFontPrt("gui")
  l:SetSizePrt(cell, cell, 0)
  l:SetPos(x, y)
  l:SetSize(width, height)
  l:SetAlign(align or centred)
  l:SetColor(c[1], c[2], c[3])
  l:SetText(text or "")
  return l
end

function Style.Button(w, name, x, y, width, text)
  local b = cButtonSysCtrl(w, name)
  b:SetTexture("gui_button", cCtrl.e_btnNormal + cCtrl.e_btnPush)
  b:SetTexture("gui_font0", cCtrl.e_btnFont)
  b:SetUVSize(0.5, 1, cCtrl.e_btnNormal + cCtrl.e_btnPush)
  b:SetUVPos(0.5, 0, cCtrl.e_btnPush)
  b:SetUVSize(14 / 256, 14 / 64, cCtrl.e_btnNormal + cCtrl.e_btnPush + cCtrl.e_frmBorder)
  b:SetPos(x, y)
  b:SetSize(width, 46)
  b:SetSize(14, 14, cCtrl.e_frmBorder)
  b:SetFontPrt("gui")
  b:SetSizePrt(20, 20, 0)
  b:SetText(text)
  return b
end

function Style.Image(w, name, texture, x, y, width, height)
  local i = cImageCtrl(w, name)
  i:SetTexture(texture)
  i:SetPos(x, y)
  i:SetSize(width, height)
  return i
end

-- A dark veil over the whole screen, under a dialog: the middle of the
-- panel picture stretched.
function Style.Veil(w, name)
  local v = cImageCtrl(w, name)
  v:SetTexture("gui_panel")
  v:SetUVPos(0.45, 0.45)
  v:SetUVSize(0.1, 0.1)
  v:SetPos(0, 0)
  v:SetSize(800, 600)
  return v
end
