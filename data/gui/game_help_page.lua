-- What the help pages share: each page is a window of its own that shows
-- over the help screen's frame (the frame holds the title and the buttons)
-- and takes no input. A page has a heading, lines of text, and entries of
-- a picture with a name and a line beside it.
GetScript():LoadFile("{StaticPath}/gui/game_style.lua")

HelpPage = {}

local left = cAlign.Left + cAlign.Middle

function HelpPage.Window(w, heading)
  w:SetActive(false)
  w:SetModal(false)
  Style.Label(w, "lbHeading", 60, 464, 680, 40, 26, heading, Style.accent)
end

-- Lines of text from the top (y) down, `step` units apart.
function HelpPage.Text(w, name, x, y, width, lines, cell, step, colour)
  for i, line in ipairs(lines) do
    Style.Label(w, name .. i, x, y - (i - 1) * step, width, step, cell or 17, line, colour or Style.text, left)
  end
end

-- A picture (size units square, or the texture rectangle given) with a
-- name and a line of explanation to its right.
function HelpPage.Entry(w, name, texture, x, y, title, text, size, uv)
  local s = size or 44
  local image = Style.Image(w, name .. "Image", texture, x, y, s, s)
  if uv then
    image:SetUVPos(uv[1], uv[2])
    image:SetUVSize(uv[3], uv[4])
  end
  Style.Label(w, name .. "Name", x + s + 10, y + s / 2, 300, 22, 16, title, Style.white, left)
  Style.Label(w, name .. "Text", x + s + 10, y + s / 2 - 22, 300, 22, 14, text, Style.text, left)
end

-- Entries in two columns, filled top down, `step` units apart.
function HelpPage.Grid(w, entries, top, step)
  local perColumn = math.ceil(#entries / 2)
  for i, e in ipairs(entries) do
    local column = math.floor((i - 1) / perColumn)
    local row = (i - 1) - column * perColumn
    HelpPage.Entry(w, "e" .. i, e[1], 70 + column * 340, top - row * step, e[2], e[3])
  end
end
