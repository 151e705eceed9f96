#pragma once
// A seeded game in a window with the status pages registered, and the
// helpers their tests share: open a page and wait until it is on screen.

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>

#include "../frame/frame_support.hpp"
#include "app/frame/main_window.hpp"
#include "app/status/status_pages.hpp"
#include "core/base/lang.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace tvtest {

// A picture as a record's cover text.
inline std::string image_b64(const QImage& image, const char* format = "PNG") {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toBase64().toStdString();
}

struct StatusGame {
    std::unique_ptr<tv::ui::TonvelarApp> w = make_window();
    StatusGame() {
        tv::load_language("de");
        tv::ui::register_status_pages();
        start_game(*w);
    }
    tv::Player& p() { return *w->gs()->current_player(); }
    tv::GameState& gs() { return *w->gs(); }
    tv::Player& rival() {
        for (tv::Player& pl : w->gs()->players)
            if (!pl.is_human) return pl;
        throw std::logic_error("no rival");
    }
    // Opens a page through the window and waits for its widget.
    template <class W = QWidget>
    W* open(const std::string& tab_id, const char* object_name) {
        w->switch_tab(tab_id, true);
        W* found = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            flush_deletes();
            found = w->findChild<W*>(object_name);
            return found && found->isVisible();
        }, 3000);
        return shown ? found : nullptr;
    }
};

}  // namespace tvtest
