// Where the host runs the event loop itself (a browser tab), the program must
// hand it back between frames, or nothing is drawn, heard or read. Elsewhere
// these do nothing but sleep.
#pragma once

// Sleeps about `ms` (never less): natively a plain sleep; in a browser the
// tab's events run meanwhile (whole milliseconds there).
void SleepLettingTheHostRun(double ms);

// After a window's present: in a browser, returns at the tab's next display
// frame (its vsync), the present shown by then; at once elsewhere.
void WaitForTheHostsNextFrame();

// After a flip that waits for nothing (headless): in a browser, gives the tab a
// turn every so often, so a long run neither freezes it nor is killed as hung.
void GiveTheHostATurnNowAndThen();

// After a file that must last was written (settings, replays): in a browser,
// asks the page to write its stored folders back. Nothing elsewhere.
void KeepWrittenFiles();

// main's end, with its exit status: returns it natively. In a browser the tab's
// own callbacks (SDL's event handlers) keep the runtime alive, so a plain return
// never reaches the page's end; there the runtime is made to exit.
int LeaveMain(int status);
