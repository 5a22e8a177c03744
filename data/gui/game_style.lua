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

-- A slider on the skin: the track from (x, y), 16 high, the thumb 24 square.
function Style.Slider(w, name, x, y, width)
  local s = cSliderSysCtrl(w, name)
  s:SetTexture("gui_slider", 0)
  s:SetTexture("gui_slider_thumb", cCtrl.e_sldImage)
  s:SetUVPos(0, 8 / 32)
  s:SetUVSize(1, 16 / 32)
  s:SetUVSize(8 / 128, 8 / 32, cCtrl.e_frmBorder)
  s:SetPos(x, y)
  s:SetSize(width, 16)
  s:SetSize(8, 8, cCtrl.e_frmBorder)
  s:SetSize(24, 24, cCtrl.e_sldImage)
  return s
end

-- A check box 28 high with its caption in letters of `cell` units.
function Style.CheckBox(w, name, x, y, width, cell, text)
  local c = cCheckBoxSysCtrl(w, name)
  c:SetTexture("gui_checkbox", cCtrl.e_cbNormal + cCtrl.e_cbPush)
  c:SetTexture("gui_font0", cCtrl.e_cbFont)
  c:SetUVSize(56 / 128, 56 / 64, cCtrl.e_cbNormal + cCtrl.e_cbPush)
  c:SetUVPos(4 / 128, 4 / 64, cCtrl.e_cbNormal)
  c:SetUVPos(68 / 128, 4 / 64, cCtrl.e_cbPush)
  c:SetFontPrt("gui")
  c:SetSizePrt(cell, cell, 0)
  c:SetPos(x, y)
  c:SetSize(width, 28)
  c:SetText(text)
  return c
end

-- A list of text rows `row` units high, letters of `cell` units, the
-- selected row framed.
function Style.List(w, name, x, y, width, height, cell, row)
  local l = cListSysCtrl(w, name)
  l:SetTexture("gui_font0", cCtrl.e_lstItems)
  l:SetTexture("gui_selection", cCtrl.e_lstSelection)
  l:SetUVSize(8 / 128, 8 / 32, cCtrl.e_frmBorder)
  l:SetColor(0.85, 0.9, 1, cCtrl.e_lstNormal)
  l:SetColor(1, 0.85, 0.2, cCtrl.e_lstHighlight)
  l:SetSizePrt(cell, cell, 0)
  l:SetFontPrt("gui")
  l:SetPos(x, y)
  l:SetSize(width, height)
  l:SetSize(0, row, cCtrl.e_lstItems)
  l:SetSize(8, 8, cCtrl.e_lstSelection + cCtrl.e_frmBorder)
  l:SetAlign(cAlign.Left + cAlign.Middle)
  return l
end

-- An edit field with its text in letters of `cell` units.
function Style.Edit(w, name, x, y, width, height, cell, text)
  local e = cEditSysCtrl(w, name)
  e:SetTexture("gui_edit", 0)
  e:SetTexture("gui_font0", cCtrl.e_edtFont)
  e:SetUVSize(8 / 128, 8 / 32, cCtrl.e_frmBorder)
  e:SetPos(x, y)
  e:SetSize(width, height)
  e:SetSize(10, 8, cCtrl.e_frmBorder)
  e:SetFontPrt("gui")
  e:SetSizePrt(cell, cell, 0)
  e:SetText(text or "")
  return e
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

-- A grid of pictures to choose from, squares of `item` units, with their
-- numbers in the lower left corner and the lock over disabled ones.
function Style.Pictures(w, name, x, y, width, height, item, numbered)
  local l = cImageListCtrl(w, name)
  l:SetPos(x, y)
  l:SetSize(width, height)
  l:SetSize(0, item, cCtrl.e_lstItems)
  if numbered then
    l:SetFontTexture("gui_font0", "gui", 16, 16, 0)
  end
  l:SetBlockTexture("gui_lock", 0, 0, 1, 1)
  return l
end

-- A bar that fills from the left, in a dark trough a little larger (unless
-- `trough` is false: the bar lies on a frame of its own).
function Style.Bar(w, name, x, y, width, height, trough)
  if trough ~= false then
    local t = cFrameCtrl(w, name .. "Trough")
    t:SetTexture("gui_edit")
    t:SetUVSize(8 / 128, 8 / 32, cCtrl.e_frmBorder)
    t:SetPos(x - 4, y - 4)
    t:SetSize(width + 8, height + 8)
    t:SetSize(6, 6, cCtrl.e_frmBorder)
  end
  local b = cProgressBarSysCtrl(w, name)
  b:SetTexture("gui_progress")
  b:SetPos(x, y)
  b:SetSize(width, height)
  b:SetValue(0)
  return b
end
