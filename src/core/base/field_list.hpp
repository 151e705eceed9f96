#pragma once
// One field list per saved record. A record names each saved key once, in
// saved order, in a static member template
//
//     template <class S, class V> static void fields(S& s, V& v) {
//         v("id", s.id);
//         v("amount", s.amount);
//         v.required("title", s.title);            // a save without it is refused
//         v("hype", s.hype, [] { return 0.5; });   // default when missing or wrong
//         v("bpm", rec::whole_valued(s.bpm));       // a whole value is written whole
//     }
//     TV_SAVED_RECORD(ActiveLoan)          // in the header
//     TV_SAVED_RECORD_DEFINE(ActiveLoan)   // in its source file
//
// and to_dict/from_dict come from that list. S is the record, const when
// writing. Reading follows the rules of record_fields.hpp: a missing key or
// one of the wrong kind leaves the field at its default (or the given
// fallback), whole numbers keep their whole part, numbers that the field
// cannot hold count as wrong. Only `required` fields throw, with the key in
// the message; a record that is not an object reads as all defaults.
//
// A value kind the list does not know gets a `tv::rec::Codec<T>`
// specialisation beside its record.

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/base/numbers.hpp"

namespace tv::rec {

// A double that is written as a whole number when its value is whole (a
// tempo of 128 stays 128 in the file), read like any number.
template <class T>
struct WholeValued {
    T& value;
};
template <class T>
WholeValued<T> whole_valued(T& v) {
    return WholeValued<T>{v};
}

// Reads and writes one kind of value. `read` returns false when the JSON
// value cannot stand for the kind; the field then keeps its default.
template <class T, class Enable = void>
struct Codec;

template <>
struct Codec<bool> {
    static Json write(bool v) { return Json(v); }
    static bool read(const Json& j, bool& out) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    }
};

// Whole numbers: an integer as it stands, a float by its whole part; a value
// the field cannot hold counts as wrong.
template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json write(T v) { return Json(v); }
    static bool read(const Json& j, T& out) {
        if (!j.is_number()) return false;
        if (j.is_number_unsigned()) {
            const auto u = j.get<unsigned long long>();
            if (u > static_cast<unsigned long long>(std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(u);
            return true;
        }
        if (j.is_number_integer()) {
            const auto w = j.get<long long>();
            if (w < static_cast<long long>(std::numeric_limits<T>::min()) ||
                w > static_cast<long long>(std::numeric_limits<T>::max()))
                return false;
            out = static_cast<T>(w);
            return true;
        }
        const double x = j.get<double>();
        if (!std::isfinite(x)) return false;
        const double w = std::trunc(x);
        // 2^digits is the first whole value past the top; the bottom is exact.
        const double top = std::ldexp(1.0, std::numeric_limits<T>::digits);
        if (w < static_cast<double>(std::numeric_limits<T>::min()) || w >= top) return false;
        out = static_cast<T>(w);
        return true;
    }
};

template <>
struct Codec<double> {
    static Json write(double v) { return Json(v); }
    static bool read(const Json& j, double& out) {
        if (!j.is_number()) return false;
        out = j.get<double>();
        return true;
    }
};

template <class T>
struct Codec<WholeValued<T>> {
    static Json write(const WholeValued<T>& v) {
        const double x = v.value;
        if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 1e15)
            return Json(static_cast<long long>(x));
        return Json(x);
    }
};

template <>
struct Codec<std::string> {
    static Json write(const std::string& v) { return Json(v); }
    static bool read(const Json& j, std::string& out) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
};

// Raw JSON: kept as it stands (records that have no type of their own yet).
template <>
struct Codec<Json> {
    static Json write(const Json& v) { return v; }
    static bool read(const Json& j, Json& out) {
        out = j;
        return true;
    }
};

template <class T>
struct Codec<std::optional<T>> {
    static Json write(const std::optional<T>& v) { return v ? Codec<T>::write(*v) : Json(nullptr); }
    static bool read(const Json& j, std::optional<T>& out) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        T value{};
        if (!Codec<T>::read(j, value)) return false;
        out = std::move(value);
        return true;
    }
};

// Lists: elements that cannot stand for the kind are left out.
template <class T>
struct Codec<std::vector<T>> {
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(Codec<T>::write(e));
        return a;
    }
    static bool read(const Json& j, std::vector<T>& out) {
        if (!j.is_array()) return false;
        out.clear();
        out.reserve(j.size());
        for (const auto& e : j) {
            T value{};
            if (Codec<T>::read(e, value)) out.push_back(std::move(value));
        }
        return true;
    }
};

// Sets are saved as sorted lists.
template <class T>
struct Codec<std::set<T>> {
    static Json write(const std::set<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(Codec<T>::write(e));
        return a;
    }
    static bool read(const Json& j, std::set<T>& out) {
        if (!j.is_array()) return false;
        out.clear();
        for (const auto& e : j) {
            T value{};
            if (Codec<T>::read(e, value)) out.insert(std::move(value));
        }
        return true;
    }
};

template <class T>
struct Codec<std::map<std::string, T>> {
    static Json write(const std::map<std::string, T>& v) {
        Json o = Json::object();
        for (const auto& [k, e] : v) o[k] = Codec<T>::write(e);
        return o;
    }
    static bool read(const Json& j, std::map<std::string, T>& out) {
        if (!j.is_object()) return false;
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            T value{};
            if (Codec<T>::read(it.value(), value)) out.emplace(it.key(), std::move(value));
        }
        return true;
    }
};

// Nested records: anything with to_dict/from_dict. A nested record that is
// not an object counts as wrong; one whose required field is missing too.
template <class T>
struct Codec<T, std::void_t<decltype(std::declval<const T&>().to_dict()),
                            decltype(T::from_dict(std::declval<const Json&>()))>> {
    static Json write(const T& v) { return v.to_dict(); }
    static bool read(const Json& j, T& out) {
        if (!j.is_object()) return false;
        try {
            out = T::from_dict(j);
        } catch (const std::invalid_argument&) {
            return false;
        }
        return true;
    }
};

namespace detail {
template <class T>
struct Bare {
    using type = std::remove_const_t<T>;
};
template <class T>
struct Bare<WholeValued<T>> {
    using type = std::remove_const_t<T>;
};
}  // namespace detail

// Builds the saved object from the field list.
class FieldWriter {
public:
    explicit FieldWriter(Json& out) : out_(out) {}

    template <class T>
    void operator()(const char* key, const T& value) {
        out_[key] = Codec<std::remove_const_t<T>>::write(value);
    }
    template <class T>
    void operator()(const char* key, const WholeValued<T>& value) {
        out_[key] = Codec<WholeValued<T>>::write(value);
    }
    template <class T, class Fallback>
    void operator()(const char* key, const T& value, Fallback&&) {
        (*this)(key, value);
    }
    template <class T>
    void required(const char* key, const T& value) {
        (*this)(key, value);
    }

private:
    Json& out_;
};

// Fills a record from a saved object, field by field in list order, so a
// fallback may use the fields read before it.
class FieldReader {
public:
    explicit FieldReader(const Json& in) : in_(in) {}

    template <class T>
    void operator()(const char* key, T& value) {
        read(key, value);
    }
    template <class T>
    void operator()(const char* key, WholeValued<T> value) {
        read(key, value.value);
    }
    template <class T, class Fallback>
    void operator()(const char* key, T& value, Fallback&& fallback) {
        if (!read(key, value)) value = fallback();
    }
    template <class T, class Fallback>
    void operator()(const char* key, WholeValued<T> value, Fallback&& fallback) {
        if (!read(key, value.value)) value.value = fallback();
    }
    template <class T>
    void required(const char* key, T& value) {
        if (!read(key, value)) throw std::invalid_argument(std::string("missing or invalid field: ") + key);
    }
    template <class T>
    void required(const char* key, WholeValued<T> value) {
        required(key, value.value);
    }

private:
    template <class T>
    bool read(const char* key, T& value) {
        if (!in_.is_object()) return false;
        auto it = in_.find(key);
        if (it == in_.end()) return false;
        T parsed = value;
        if (!Codec<T>::read(*it, parsed)) return false;
        value = std::move(parsed);
        return true;
    }

    const Json& in_;
};

template <class R>
Json write_fields(const R& record) {
    Json d = Json::object();
    FieldWriter w(d);
    R::fields(record, w);
    return d;
}

template <class R>
void read_fields_into(const Json& d, R& record) {
    FieldReader r(d);
    R::fields(record, r);
}

template <class R>
R read_fields(const Json& d) {
    R record{};
    read_fields_into(d, record);
    return record;
}

}  // namespace tv::rec

// to_dict/from_dict of a record from its `fields` list: the record's header
// declares them with TV_SAVED_RECORD(Type), its source file defines them
// with TV_SAVED_RECORD_DEFINE(Type), so only that file needs the JSON library.
#define TV_SAVED_RECORD(Type)  \
    ::tv::Json to_dict() const; \
    static Type from_dict(const ::tv::Json& d);

#define TV_SAVED_RECORD_DEFINE(Type)                                                  \
    ::tv::Json Type::to_dict() const { return ::tv::rec::write_fields(*this); }      \
    Type Type::from_dict(const ::tv::Json& d) { return ::tv::rec::read_fields<Type>(d); }
