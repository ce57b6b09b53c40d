// Xlib's compose table, which SDL's X11 video start loads for text input.
#pragma once

// Opening the X input method parses the locale's whole compose table (about
// 6,000 sequences for UTF-8 locales): some 20 ms of every start in a window.
// The game reads keys, never text, so when the player has not chosen a
// compose file (XCOMPOSEFILE) this names an empty one. Does nothing off Linux.
// Call it before any thread starts: it changes the environment.
void LeaveTheComposeTableUnread();
