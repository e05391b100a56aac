// Appended to the game's JavaScript: what the page asks of a running game.
//
// A game stopped by an error of its own (a trap, an abort) or by its picture
// lost leaves its listeners on the page and its callbacks due; the page
// silences it, as a normal exit would, so that nothing of it runs beside the
// next game.
Module['silence'] = function () {
  ABORT = true;
  Browser.mainLoop.pause();
  JSEvents.removeAllEventListeners();
};

// A hidden page stands still: its loop pauses where it is and carries on from
// there when the page is seen again. The paused loop's last scheduled call
// lets go of the runtime when it finds itself stale, and with nothing else
// holding the runtime it would exit, ending the game: the pause holds it
// first. (Play's own end exits whatever holds it.)
Module['hold'] = function () {
  runtimeKeepalivePush();
  Browser.mainLoop.pause();
};
Module['carryOn'] = function () {
  if (!ABORT) Browser.mainLoop.resume();
};
