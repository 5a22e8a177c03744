// Screenshots: the window's picture as a numbered PNG file.
//
// Shot saves the finished frame (read from the back buffer, so call it after
// the frame is drawn and before it is presented) as the first free name of
// "vok00.png" .. "vok99.png" in "{AppPath}/shot/". The folder is made by the
// game at start-up; Shot never creates it. Every failure is a warning in the
// log (sender "COM") and the result is always true.
#pragma once

namespace vok {

bool Shot();

}  // namespace vok
