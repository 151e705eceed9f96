// The catalogue file: its own fast reader against the general JSON reader.
// Whatever one accepts the other must accept, with equal values, so the
// catalogue never counts as missing where any other file of the game would
// read (a byte-order mark, a number too small for a double) nor reads what
// they refuse. The check a restored catalogue passes must pass exactly what
// the reader reads as a catalogue. Then every entry goes through the track
// reader and the charts that are built from the catalogue.

#include <filesystem>
#include <string>

#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "core/economy/charts.hpp"
#include "core/music/catalog_check.hpp"
#include "core/music/music_catalog.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tvfuzz::isolate(tvfuzz::project_dir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(tvfuzz::text_of(data, size));
    const std::optional<tv::Json> doc = tv::parse_catalog_text(text);
    const tv::Json general = tv::parse_json(text, tv::Json::value_t::discarded);
    const bool general_reads = !general.is_discarded();

    if (doc.has_value() != general_reads)
        tvfuzz::fail(doc ? "the catalogue reader takes what the JSON reader refuses"
                         : "the catalogue reader refuses what the JSON reader takes");
    static const std::filesystem::path file = tv::home_dir() / "checked_catalog.json";
    tvfuzz::put_file(file, text);
    const bool passes = tv::check_catalog_file(file) == tv::CatalogFault::none;
    if (passes != (doc && (doc->is_object() || doc->is_array())))
        tvfuzz::fail(passes ? "the catalogue check passes what the reader does not read"
                            : "the catalogue check refuses what the reader reads");
    if (!doc) return 0;
    // A bare list comes back wrapped as a catalogue object.
    const tv::Json& same = general.is_array() ? doc->at("entries") : *doc;
    if (same != general) tvfuzz::fail("the two readers read different values");

    (void)tv::dump_json(*doc);
    if (doc->is_object()) {
        auto entries = doc->find("entries");
        if (entries != doc->end() && entries->is_array())
            for (const tv::Json& e : *entries) (void)tv::dump_json(tv::CatalogTrack::from_dict(e).to_dict());
    }
    tv::ChartSystem charts;
    charts.build_from_library(*doc, 2024);
    for (const auto& entry : charts.entries) (void)entry.to_dict();
    return 0;
}
