-- The texts of the game and of the engine, in English. A translation
-- replaces this file. Blank lines (" ") in message texts keep a gap; empty
-- lines are dropped.

locale.Easy = "Easy"
locale.Medium = "Medium"
locale.Hard = "Hard"
locale.CongratulationsHeader = "A winner!"
locale.CongratulationsText = "Congratulations!\nYou have played every\nlevel of this theme.\nTry the next one!"
locale.GameOverHeader = "Oops!"
locale.GameOverText = " \nGame over!\nTry again."
locale.GameSaved = " \nThe game has\nbeen saved."
locale.ErrorEmptyPlayerName = " \nCan't create a player\nwith no name!"
locale.ErrorPlayerExist = " \nA player with this\nname already exists!"
locale.ErrorOnePlayer = " \nCan't delete the\nonly player!"
locale.QuitHeader = "Quit"
locale.QuitText = " \nDo you really want\nto quit the game?"
locale.TipHeader = "Tip"

vok_locale.Ok = "Ok"
vok_locale.Cancel = "Cancel"
vok_locale.Yes = "Yes"
vok_locale.No = "No"
vok_locale.Information = "Information"
vok_locale.Warning = "Warning"
vok_locale.Error = "Error"
vok_locale.TransferWait = "Fetching the online table..."
vok_locale.TransferFailed = "The online table could not be reached."
