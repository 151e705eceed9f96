#pragma once
// A started game with the world pages registered, and the lookups its tests
// repeat.
#include <QPushButton>

#include <memory>

#include "../frame/frame_support.hpp"
#include "app/frame/footer_bar.hpp"
#include "app/frame/main_window.hpp"
#include "app/world/world_map_page.hpp"
#include "app/world/world_pages.hpp"
#include "core/base/lang.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace tvworld {

struct Game {
    std::unique_ptr<tv::ui::TonvelarApp> w = tvtest::make_window();
    Game() {
        tv::load_language("de");
        tv::ui::register_world_pages();
        tvtest::start_game(*w);
    }
    tv::Player& p() { return *w->gs()->current_player(); }
    int week() const { return w->gs()->current_week; }
    // Switches to a page and gives it by its object name.
    QWidget* page(const char* id, const char* name) {
        w->switch_tab(id);
        tvtest::flush_deletes();
        return w->findChild<QWidget*>(name);
    }
    tv::ui::WorldMapTab* map() { return static_cast<tv::ui::WorldMapTab*>(page("weltkarte", "weltkarte_tab")); }
    template <class T = QPushButton>
    T* find(const QString& name) {
        return w->findChild<T*>(name);
    }
    QString footer() const { return w->footer()->msg_lbl->text(); }
};

}  // namespace tvworld
