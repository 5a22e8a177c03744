-- Runs last at start-up, once every resource, theme and profile is loaded.
-- Balance changes belong here: the difficulty presets are applied before.

-- The console (the key left of 1) is open to players.
if theEngine then theEngine:EnableConsole(true) end
