#pragma once
// The rows of tours, travel and the world map: each page registers its builder with the page
// table here, so the window reaches it by navigation, letter key and badge.

namespace tv::ui {

// Registers every page of this library with the page table (idempotent).
void register_world_pages();

}  // namespace tv::ui
