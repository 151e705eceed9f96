#pragma once
// The career path a save names. No rule of the game chooses or reads one;
// the field is carried so that a save holding one keeps it. A path is a
// name. A hand-edited save may hold anything else there: that is kept as it
// stands and written back unchanged, so loading and saving never alter it.

#include <string>
#include <utility>
#include <variant>

#include "core/base/field_list.hpp"
#include "core/base/json_io.hpp"

namespace tv {

class CareerPath {
public:
    CareerPath() = default;  // none
    explicit CareerPath(std::string name) : value_(std::move(name)) {}

    // Null is none, a text a path's name, any other value is held as it is.
    static CareerPath from_saved(const Json& saved);
    Json to_saved() const;

    bool operator==(const CareerPath&) const = default;

private:
    std::variant<std::monostate, std::string, Json> value_;
};

}  // namespace tv

namespace tv::rec {

// Saved as the bare value, not as a record of named fields; every value
// stands for some path, so reading never fails.
template <>
struct Codec<CareerPath> {
    static Json write(const CareerPath& v) { return v.to_saved(); }
    static bool read(const Json& j, CareerPath& out) {
        out = CareerPath::from_saved(j);
        return true;
    }
};

}  // namespace tv::rec
