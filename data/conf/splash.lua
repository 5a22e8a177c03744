-- The splash screen: the pictures of texture/splash/ shown before loading.
-- Coordinates in the 800 x 600 screen, origin at the bottom left.

function FillSplash(w)
  w:SetBackColor(0, 0, 0)
  local n = w:AddNode(2.5)
  n:AddImage("logo", 144, 172, 512, 256)
end
