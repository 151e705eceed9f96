// The save file. The input becomes a file in the save folder; the folder's
// listing reads it, and loading it gives a game or the stated refusal and
// nothing else. A game that loads then plays one week (its gigs, the weekly
// turn with the rivals and the close, autosave included), so no value a hand-edited
// save may hold makes a rule overflow.

#include <string>

#include "core/base/random.hpp"
#include "core/save/savegame.hpp"
#include "core/turn/end_week.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tvfuzz::isolate(tvfuzz::project_dir());
    tv::ensure_save_dir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The same draws for the same input, so a fault repeats.
    tv::ScopedRng seeded(std::make_shared<tv::SystemRandom>(size));
    std::error_code ec;
    std::filesystem::remove_all(tv::save_dir(), ec);
    tv::ensure_save_dir();
    tvfuzz::put_file(tv::save_dir() / "fuzz.json", tvfuzz::text_of(data, size));
    tv::clear_save_list_cache();
    (void)tv::list_saves();
    try {
        tv::LoadedGame loaded = tv::load_game(tv::save_dir() / "fuzz.json");
        tv::GameState& gs = loaded.game;
        if (gs.phase == "playing") (void)tv::end_week_core(gs);
    } catch (const tv::SaveLoadError&) {
        // refused with the message the load dialog shows
    }
    return 0;
}
