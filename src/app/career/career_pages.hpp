#pragma once
// The rows of the career pages: each page registers its builder with the page
// table here, so the window reaches it by navigation, letter key and badge.

namespace tv::ui {

// Registers every page of this library with the page table (idempotent).
void register_career_pages();

}  // namespace tv::ui
