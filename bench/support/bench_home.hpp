#pragma once
// A benchmark never touches the real home: it gets a temporary one, gone at
// exit, and, where it runs over a catalogue, one the size of a big record
// collection as the scanner writes it.

#include <cstdint>
#include <string>
#include <vector>

namespace tvbench {

// Makes <base>/tonvelar-<tag>-bench-XXXXXX, removed at exit. The base is
// /tmp, or the folder named by `base_env` when that variable is set (say
// /dev/shm, to tell the disk's waits from the work). Made once per program;
// later calls return the same folder.
const char* make_work_dir(const char* tag, const char* base_env = nullptr);

// The same folder, and HOME set to it.
const char* make_home(const char* tag, const char* base_env = nullptr);

// A record-shop price: every seventh track free, the rest 7.99 to 23.99.
double shop_price(int i);

// Where the catalogues of the benchmarks differ. The defaults are the rivals'
// catalogue: the profiles' own genres among the styles, so every profile
// finds records of its preferred style, and shop prices.
struct CatalogOptions {
    uint32_t cover_seed = 4242u;
    std::vector<std::string> styles = {"Techno",     "Deep House",     "Minimal Techno", "Hard Techno", "Tech House",
                                       "Dub Techno", "Melodic Techno", "Afro House",     "Acid Techno", "House"};
    bool keys = false;                   // "8A" on two tracks in three
    double (*price)(int i) = shop_price;  // the track's price by its index
    // Characters of each cover text: 6,000 make a file of about 64 MB, 13,400
    // one of about 134 MB, the size of a real collection's scan.
    int cover_chars = 6000;
    int tracks = 10000;
    // Covers that decode (bench_covers), taken in turn instead of the made-up
    // texts above.
    const std::vector<std::string>* covers = nullptr;
};

// Writes a catalogue of `tracks` tracks into the home as the scanner writes
// it, every track with a cover (300 distinct ones unless given), piece by
// piece (a big one is never held whole), and dates it an hour back so the
// catalogue module keeps its index.
void write_catalog(const CatalogOptions& options);

}  // namespace tvbench
