// Appended to the game's JavaScript. A game stopped by an error of its own (a
// trap, an abort) leaves its listeners on the page and its callbacks due; the
// page silences it, as a normal exit would, so that nothing of it runs beside
// the next game.
Module['silence'] = function () {
  ABORT = true;
  Browser.mainLoop.pause();
  JSEvents.removeAllEventListeners();
};
