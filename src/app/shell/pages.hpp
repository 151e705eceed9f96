#pragma once
// The game's pages: every page library's rows in the one page table.

namespace tv::ui {

// Registers the rows of every linked page library (once per process).
void compose_pages();

}  // namespace tv::ui
