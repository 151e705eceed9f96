#pragma once
// The rows of the studio and the shops: each page registers its builder with the page
// table here, so the window reaches it by navigation, letter key and badge.

namespace tv::ui {

// Registers every page of this library with the page table (idempotent).
void register_studio_pages();

}  // namespace tv::ui
