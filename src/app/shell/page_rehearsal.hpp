#pragma once
// Every game page built once, out of sight, over a game of its own while the
// start menu waits for the player. What a page pays on its first showing in
// a process and never again (the fonts at its sizes and their glyphs, the
// sizes of its texts, the first styling of widget kinds, its code brought
// into memory) is paid here, one page per turn of the event loop, so that a
// page's first visit in a game costs what a later one does. Nothing of the
// running game is read or changed, and the game's random numbers are left
// alone.

#include <QSize>

#include <functional>
#include <set>
#include <string>


namespace tv::ui {

class TonvelarApp;

// The pages left out: those that read the music catalogue or start work of
// their own when built.
const std::set<std::string>& pages_not_rehearsed();

// Rehearses the registered pages one per turn of the event loop from now
// on, at the page size of `window`; stops early when `window` goes or has a
// game running. `done` then gets the number of pages built.
void rehearse_pages(TonvelarApp* window, std::function<void(int built)> done = {});

// All of them at once, at `page_size` (benchmarks and tests). Returns the
// number of pages built.
int rehearse_pages_now(QSize page_size);

// The size a page of `window` has while a game runs: below the top bar,
// above the navigation and the footer (built for it when they are not yet).
QSize rehearsal_page_size(TonvelarApp& window);

}  // namespace tv::ui
