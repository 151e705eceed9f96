#pragma once
// The rows of record deals and the own label: each page registers its builder with the page
// table here, so the window reaches it by navigation, letter key and badge.

namespace tv::ui {

// Registers every page of this library with the page table (idempotent).
void register_label_pages();

}  // namespace tv::ui
