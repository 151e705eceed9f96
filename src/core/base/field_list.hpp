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
//         v("copies", rec::non_negative(s.copies)); // a negative one counts as wrong
//     }
//     TV_SAVED_RECORD(ActiveLoan)          // in the header
//     TV_SAVED_RECORD_DEFINE(ActiveLoan)   // in its source file
//
// and to_dict/from_dict come from that list. S is the record, const when
// writing. Reading follows the rules of record_fields.hpp: a missing key or
// one of the wrong kind leaves the field at its default (or the given
// fallback), whole numbers keep their whole part, and a whole number beyond
// what its field takes (+-1,000,000,000 for an int, +-10^15 for a wider
// one, nothing negative for a `non_negative` field) counts as wrong. Only
// `required` fields throw, with the key in the message; a record that is
// not an object reads as all defaults. No other exception leaves a reader.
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
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/base/json_text.hpp"
#include "core/base/named_format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/record_fields.hpp"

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

// A field the game never makes negative (a count, a capacity, a fee, a week,
// a number of copies): a negative saved value counts as wrong, so the field
// keeps its default. Written as it stands.
template <class T>
struct NonNegative {
    T& value;
};
template <class T>
NonNegative<T> non_negative(T& v) {
    return NonNegative<T>{v};
}

// A text field that a hand-edited file often holds as a number ("year":
// 2019): a number reads as its text. Written as the text. Held as an
// optional text, a missing (or null) value stays missing and is not
// written, apart from an empty one.
template <class T>
struct TextOrNumber {
    T& value;
};
template <class T>
TextOrNumber<T> text_or_number(T& v) {
    return TextOrNumber<T>{v};
}

// A count that usually stays 0 and was added to a saved record late (weeks
// of promotion left): written only when above 0, so older readers and files
// see the record unchanged; read like a non-negative field, missing = 0.
template <class T>
struct SavedWhenPositive {
    T& value;
};
template <class T>
SavedWhenPositive<T> saved_when_positive(T& v) {
    return SavedWhenPositive<T>{v};
}

// Names with a number each, in their order (a market's popularity per
// genre): saved as an object. An object holding anything but finite numbers
// counts as wrong.
struct NamedNumbers {
    std::vector<std::pair<std::string, double>>& value;
};
inline NamedNumbers named_numbers(std::vector<std::pair<std::string, double>>& v) { return NamedNumbers{v}; }
struct ConstNamedNumbers {
    const std::vector<std::pair<std::string, double>>& value;
};
inline ConstNamedNumbers named_numbers(const std::vector<std::pair<std::string, double>>& v) {
    return ConstNamedNumbers{v};
}

template <class W>
struct IsWrapper : std::false_type {};
template <>
struct IsWrapper<NamedNumbers> : std::true_type {};
template <>
struct IsWrapper<ConstNamedNumbers> : std::true_type {};
template <class T>
struct IsWrapper<TextOrNumber<T>> : std::true_type {};
template <class T>
struct IsWrapper<WholeValued<T>> : std::true_type {};
template <class T>
struct IsWrapper<NonNegative<T>> : std::true_type {};
template <class T>
struct IsWrapper<SavedWhenPositive<T>> : std::true_type {};
template <class W>
inline constexpr bool is_wrapper_v = IsWrapper<W>::value;

// Reads and writes one kind of value. `read` returns false when the JSON
// value cannot stand for the kind; the field then keeps its default. A codec
// marked `streamed` has a TextCodec below that writes the same text without
// the tree; a codec of a particular list or map (replacing the general one)
// is written through its tree.
template <class T, class Enable = void>
struct Codec;

template <>
struct Codec<bool> {
    static constexpr bool streamed = true;
    static Json write(bool v) { return Json(v); }
    static bool read(const Json& j, bool& out) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    }
};

// Whole numbers: an integer as it stands, a float by its whole part; a value
// beyond the field's limit (record_fields.hpp) or its type counts as wrong.
template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr bool streamed = true;
    static Json write(T v) { return Json(v); }
    static bool read(const Json& j, T& out) {
        constexpr long long limit = sizeof(T) <= sizeof(int) ? kIntFieldLimit : kWideFieldLimit;
        const std::optional<long long> w = whole_within(j, limit);
        if (!w || !std::in_range<T>(*w)) return false;
        out = static_cast<T>(*w);
        return true;
    }
};

template <>
struct Codec<double> {
    static constexpr bool streamed = true;
    static Json write(double v) { return Json(v); }
    static bool read(const Json& j, double& out) {
        if (!j.is_number()) return false;
        out = j.get<double>();
        return true;
    }
};

template <class T>
struct Codec<WholeValued<T>> {
    static constexpr bool streamed = true;
    static Json write(const WholeValued<T>& v) {
        const double x = v.value;
        if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 1e15)
            return Json(static_cast<long long>(x));
        return Json(x);
    }
    static bool read(const Json& j, std::remove_const_t<T>& out) {
        return Codec<std::remove_const_t<T>>::read(j, out);
    }
};

template <>
struct Codec<std::string> {
    static constexpr bool streamed = true;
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
    static constexpr bool streamed = true;
    static Json write(const Json& v) { return v; }
    static bool read(const Json& j, Json& out) {
        out = j;
        return true;
    }
};

template <class T>
struct Codec<std::optional<T>> {
    static constexpr bool streamed = true;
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
    static constexpr bool streamed = true;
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
    static constexpr bool streamed = true;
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
    static constexpr bool streamed = true;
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
bool is_negative(const T& v) {
    return v < 0;
}
template <class T>
bool is_negative(const std::optional<T>& v) {
    return v && *v < 0;
}
}  // namespace detail

template <class T>
struct Codec<NonNegative<T>> {
    static constexpr bool streamed = true;
    using Bare = std::remove_const_t<T>;
    static Json write(const NonNegative<T>& v) { return Codec<Bare>::write(v.value); }
    static bool read(const Json& j, Bare& out) {
        Bare parsed = out;
        if (!Codec<Bare>::read(j, parsed) || detail::is_negative(parsed)) return false;
        out = std::move(parsed);
        return true;
    }
};

template <class T>
struct Codec<SavedWhenPositive<T>> {
    static constexpr bool streamed = true;
    using Bare = std::remove_const_t<T>;
    static Json write(const SavedWhenPositive<T>& v) { return Codec<Bare>::write(v.value); }
    static bool read(const Json& j, Bare& out) { return Codec<NonNegative<T>>::read(j, out); }
};

template <class T>
inline constexpr bool is_optional_text_v = std::is_same_v<std::remove_const_t<T>, std::optional<std::string>>;

template <class T>
struct Codec<TextOrNumber<T>> {
    static constexpr bool streamed = true;
    static Json write(const TextOrNumber<T>& v) {
        if constexpr (is_optional_text_v<T>)
            return v.value ? Json(*v.value) : Json(nullptr);
        else
            return Json(v.value);
    }
    static bool read(const Json& j, std::optional<std::string>& out) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        std::string text;
        if (!read(j, text)) return false;
        out = std::move(text);
        return true;
    }
    static bool read(const Json& j, std::string& out) {
        if (j.is_string()) {
            out = j.get<std::string>();
        } else if (j.is_number_integer()) {
            out = j.dump();
        } else if (j.is_number_float()) {
            out = float_repr(j.get<double>());
        } else {
            return false;
        }
        return true;
    }
};

template <>
struct Codec<ConstNamedNumbers> {
    static constexpr bool streamed = false;
    static Json write(const ConstNamedNumbers& v) {
        Json o = Json::object();
        for (const auto& [name, number] : v.value) o[name] = number;
        return o;
    }
};

template <>
struct Codec<NamedNumbers> {
    static constexpr bool streamed = false;
    static Json write(const NamedNumbers& v) { return Codec<ConstNamedNumbers>::write(ConstNamedNumbers{v.value}); }
    static bool read(const Json& j, std::vector<std::pair<std::string, double>>& out) {
        if (!j.is_object()) return false;
        std::vector<std::pair<std::string, double>> read;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!it->is_number() || !std::isfinite(it->get<double>())) return false;
            read.emplace_back(it.key(), it->get<double>());
        }
        out = std::move(read);
        return true;
    }
};

// Builds the saved object from the field list.
class FieldWriter {
public:
    explicit FieldWriter(Json& out) : out_(out) {}

    template <class T>
    void operator()(const char* key, const T& value) {
        out_[key] = Codec<std::remove_const_t<T>>::write(value);
    }
    template <class W>
        requires is_wrapper_v<W>
    void operator()(const char* key, const W& value) {
        out_[key] = Codec<W>::write(value);
    }
    template <class T>
    void operator()(const char* key, const SavedWhenPositive<T>& value) {
        if (value.value > 0) out_[key] = Codec<SavedWhenPositive<T>>::write(value);
    }
    template <class T>
    void operator()(const char* key, const TextOrNumber<T>& value) {
        if constexpr (is_optional_text_v<T>)
            if (!value.value) return;
        out_[key] = Codec<TextOrNumber<T>>::write(value);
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
        read<Codec<T>>(key, value);
    }
    template <class W>
        requires is_wrapper_v<W>
    void operator()(const char* key, W wrapped) {
        read<Codec<W>>(key, wrapped.value);
    }
    template <class T, class Fallback>
    void operator()(const char* key, T& value, Fallback&& fallback) {
        if (!read<Codec<T>>(key, value)) value = fallback();
    }
    template <class W, class Fallback>
        requires is_wrapper_v<W>
    void operator()(const char* key, W wrapped, Fallback&& fallback) {
        if (!read<Codec<W>>(key, wrapped.value)) wrapped.value = fallback();
    }
    template <class T>
    void required(const char* key, T& value) {
        if (!read<Codec<T>>(key, value)) missing(key);
    }
    template <class W>
        requires is_wrapper_v<W>
    void required(const char* key, W wrapped) {
        if (!read<Codec<W>>(key, wrapped.value)) missing(key);
    }

private:
    [[noreturn]] static void missing(const char* key) {
        throw std::invalid_argument(std::string("missing or invalid field: ") + key);
    }

    // The codec reads into a copy, so a value it refuses half-way leaves
    // the field as it was.
    template <class C, class T>
    bool read(const char* key, T& value) {
        if (!in_.is_object()) return false;
        // By view: each member's name is told apart by its length first, not
        // measured and compared byte by byte.
        auto it = in_.find(std::string_view(key));
        if (it == in_.end()) return false;
        T parsed = value;
        if (!C::read(*it, parsed)) return false;
        value = std::move(parsed);
        return true;
    }

    const Json& in_;
};

// Counts the fields of a list without touching them.
class FieldCounter {
public:
    template <class... A>
    void operator()(const char*, A&&...) {
        ++count;
    }
    template <class... A>
    void required(const char*, A&&...) {
        ++count;
    }
    std::size_t count = 0;
};

template <class R>
Json write_fields(const R& record) {
    // Sized once up front: an object grown key by key copies every value
    // written before (its keys are const, so moving one is a copy), and a
    // player's later fields follow lists of megabytes.
    FieldCounter counted;
    R::fields(record, counted);
    Json d = Json::object();
    d.get_ref<Json::object_t&>().reserve(counted.count);
    FieldWriter w(d);
    R::fields(record, w);
    return d;
}


// ---------------------------------------------------------------------------
// Writing a record's field list straight into a file's text: the same bytes
// as dumping the object write_fields builds, without building it. A save of
// a late game is megabytes; the tree alone cost more than writing its text.

// Where the next value goes: how far it is indented and how deep it lies
// below the value the depth is counted from. A value deeper than
// `depth_limit` is written as null, as make_safe_depth does to a tree.
// With a spill, the text so far is handed to the file's writer whenever it
// has grown past a piece, between two values.
struct TextOut {
    std::string& out;
    int indent = 0;
    int depth = 0;
    int depth_limit = std::numeric_limits<int>::max();
    TextSpill* spill = nullptr;

    TextOut child() const { return TextOut{out, indent + 2, depth + 1, depth_limit, spill}; }
};

// Anything nested more than `limit` levels below `depth` becomes null, as
// does what JSON text cannot hold. Works in place.
inline void make_safe_depth(Json& v, int depth, int limit) {
    if (depth > limit || v.is_binary() || v.is_discarded()) {
        v = nullptr;
        return;
    }
    if (v.is_array() || v.is_object())
        for (Json& e : v) make_safe_depth(e, depth + 1, limit);
}

inline bool safe_as_is(const Json& v, int depth, int limit) {
    if (depth > limit || v.is_binary() || v.is_discarded()) return false;
    if (v.is_array() || v.is_object())
        for (const Json& e : v)
            if (!safe_as_is(e, depth + 1, limit)) return false;
    return true;
}

// A kind written without a tree gets a TextCodec; any other is written
// through its Codec's tree.
template <class T, class Enable = void>
struct TextCodec;

template <class T>
concept HasTextCodec = Codec<T>::streamed && requires(TextOut& o, const T& v) { TextCodec<T>::write(o, v); };

template <class T>
concept HasRecordText = requires(TextOut& o, const T& v) { v.write_text(o); };

template <class T>
void write_text_value(TextOut& o, const T& v);

inline void write_json_text(TextOut& o, const Json& v) {
    if (o.depth_limit == std::numeric_limits<int>::max() || safe_as_is(v, o.depth, o.depth_limit)) {
        append_json_text(o.out, v, o.indent);
        return;
    }
    Json copy = v;
    make_safe_depth(copy, o.depth, o.depth_limit);
    append_json_text(o.out, copy, o.indent);
}

template <class T>
void write_text_value(TextOut& o, const T& v) {
    if (o.depth > o.depth_limit) {
        o.out += "null";
    } else if constexpr (HasTextCodec<T>) {
        TextCodec<T>::write(o, v);
    } else if constexpr (HasRecordText<T>) {
        v.write_text(o);
    } else {
        write_json_text(o, Codec<T>::write(v));
    }
}

// An object or a list written member by member: "{}" or "[]" when nothing
// comes, else one member a line, as the general writer lays them out.
class ContainerText {
public:
    ContainerText(TextOut& o, char open, char close) : o_(o), open_(open), close_(close) {}

    // The place of the next element of a list.
    TextOut next() {
        if (o_.spill && o_.out.size() >= kTextPiece) o_.spill->spill(o_.out);
        if (first_) {
            o_.out += open_;
            o_.out += '\n';
            first_ = false;
        } else {
            o_.out += ",\n";
        }
        append_json_indent(o_.out, o_.indent + 2);
        return o_.child();
    }
    // The place of the next member of an object.
    // A view: a field list's names are written without a string made of each.
    TextOut key(std::string_view k) {
        TextOut at = next();
        append_json_string(o_.out, k);
        o_.out += ": ";
        return at;
    }
    void close() {
        if (first_) {
            o_.out += open_;
        } else {
            o_.out += '\n';
            append_json_indent(o_.out, o_.indent);
        }
        o_.out += close_;
    }

private:
    TextOut& o_;
    char open_, close_;
    bool first_ = true;
};

template <class List>
void write_list_text(TextOut& o, const List& list) {
    ContainerText a(o, '[', ']');
    for (const auto& e : list) {
        TextOut at = a.next();
        write_text_value(at, e);
    }
    a.close();
}

template <>
struct TextCodec<bool> {
    static void write(TextOut& o, bool v) { o.out += v ? "true" : "false"; }
};

template <class T>
struct TextCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void write(TextOut& o, T v) {
        if constexpr (std::is_unsigned_v<T>) append_json_number(o.out, static_cast<std::uint64_t>(v));
        else append_json_number(o.out, static_cast<std::int64_t>(v));
    }
};

template <>
struct TextCodec<double> {
    static void write(TextOut& o, double v) { append_json_number(o.out, v); }
};

template <>
struct TextCodec<std::string> {
    static void write(TextOut& o, const std::string& v) { append_json_string(o.out, v); }
};

template <>
struct TextCodec<Json> {
    static void write(TextOut& o, const Json& v) { write_json_text(o, v); }
};

template <class T>
struct TextCodec<std::optional<T>> {
    static void write(TextOut& o, const std::optional<T>& v) {
        if (v) write_text_value(o, *v);
        else o.out += "null";
    }
};

template <class T>
struct TextCodec<std::vector<T>> {
    static void write(TextOut& o, const std::vector<T>& v) { write_list_text(o, v); }
};

template <class T>
struct TextCodec<std::set<T>> {
    static void write(TextOut& o, const std::set<T>& v) { write_list_text(o, v); }
};

template <class T>
struct TextCodec<std::map<std::string, T>> {
    static void write(TextOut& o, const std::map<std::string, T>& v) {
        ContainerText obj(o, '{', '}');
        for (const auto& [k, e] : v) {
            TextOut at = obj.key(k);
            write_text_value(at, e);
        }
        obj.close();
    }
};

template <class T>
struct TextCodec<WholeValued<T>> {
    static void write(TextOut& o, const WholeValued<T>& v) {
        const double x = v.value;
        if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 1e15)
            append_json_number(o.out, static_cast<std::int64_t>(x));
        else
            append_json_number(o.out, x);
    }
};

template <class T>
struct TextCodec<NonNegative<T>> {
    static void write(TextOut& o, const NonNegative<T>& v) { write_text_value(o, v.value); }
};

template <class T>
struct TextCodec<SavedWhenPositive<T>> {
    static void write(TextOut& o, const SavedWhenPositive<T>& v) { write_text_value(o, v.value); }
};

template <class T>
struct TextCodec<TextOrNumber<T>> {
    static void write(TextOut& o, const TextOrNumber<T>& v) {
        if constexpr (is_optional_text_v<T>) {
            if (v.value) append_json_string(o.out, *v.value);
            else o.out += "null";
        } else {
            append_json_string(o.out, v.value);
        }
    }
};

// The field list's visitor that writes each field as a member of the
// record's object, in list order.
class FieldTextWriter {
public:
    explicit FieldTextWriter(TextOut& o) : object_(o, '{', '}') {}

    template <class T>
    void operator()(const char* key, const T& value) {
        TextOut at = object_.key(key);
        write_text_value(at, value);
    }
    template <class T>
    void operator()(const char* key, const SavedWhenPositive<T>& value) {
        if (value.value > 0) (*this)(key, value.value);
    }
    template <class T>
    void operator()(const char* key, const TextOrNumber<T>& value) {
        if constexpr (is_optional_text_v<T>)
            if (!value.value) return;
        TextOut at = object_.key(key);
        write_text_value(at, value);
    }
    template <class T, class Fallback>
    void operator()(const char* key, const T& value, Fallback&&) {
        (*this)(key, value);
    }
    template <class T>
    void required(const char* key, const T& value) {
        (*this)(key, value);
    }
    void close() { object_.close(); }

private:
    ContainerText object_;
};

template <class R>
void write_fields_text(const R& record, TextOut& o) {
    FieldTextWriter w(o);
    R::fields(record, w);
    w.close();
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

// to_dict/write_text/from_dict of a record from its `fields` list: the record's header
// declares them with TV_SAVED_RECORD(Type), its source file defines them
// with TV_SAVED_RECORD_DEFINE(Type), so only that file needs the JSON library.
#define TV_SAVED_RECORD(Type)                        \
    ::tv::Json to_dict() const;                       \
    void write_text(::tv::rec::TextOut& out) const;   \
    static Type from_dict(const ::tv::Json& d);

#define TV_SAVED_RECORD_DEFINE(Type)                                                     \
    ::tv::Json Type::to_dict() const { return ::tv::rec::write_fields(*this); }         \
    void Type::write_text(::tv::rec::TextOut& out) const { ::tv::rec::write_fields_text(*this, out); } \
    Type Type::from_dict(const ::tv::Json& d) { return ::tv::rec::read_fields<Type>(d); }
