#pragma once
// No exception may unwind through Qt: every slot, timer callback and event
// handler runs its body through guard(), which writes the crash-log entry,
// prints the report and lets play go on.

#include <cstdint>
#include <filesystem>
#include <string>
#include <type_traits>
#include <utility>

namespace tv::ui {

// `tonvelarwerkhof_crash.log` in the home folder.
std::filesystem::path crash_log_path();

// A report is a few kilobytes: a log this large is no longer added to.
inline constexpr std::uintmax_t kMaxCrashLogBytes = 16ull << 20;

// Appends one entry (a blank line, "=== CRASH <time> ===", the report) to the
// crash log and prints the report to the error stream. Never throws; a log
// that cannot be written stays as it was, and the error stream says why.
void report_unhandled(const std::string& where, const std::string& type, const std::string& what);

// Reports the exception in flight; call only inside a catch block.
void report_current_exception(const char* where) noexcept;

// Runs `f`; an escaping exception is reported and swallowed.
template <class F>
void guard(const char* where, F&& f) noexcept {
    try {
        std::forward<F>(f)();
    } catch (...) {
        report_current_exception(where);
    }
}

namespace detail {
// Calls `f` with the arguments when it takes them, else with none.
template <class F, class... A>
void call_dropping(F& f, A&&... args) {
    if constexpr (std::is_invocable_v<F&, A...>)
        f(std::forward<A>(args)...);
    else
        f();
}
}  // namespace detail

// A callable for connect(): the same body, guarded. Signal arguments the
// body does not take are dropped. The constraint and the stated return type
// let connect() ask which argument counts it takes without compiling the
// body for one it does not.
template <class F>
auto guarded(const char* where, F f) {
    return [where, f = std::move(f)]<class... A>(A&&... args) mutable noexcept -> void
        requires(std::is_invocable_v<F&, A...> || std::is_invocable_v<F&>)
    {
        guard(where, [&] { detail::call_dropping(f, std::forward<A>(args)...); });
    };
}

}  // namespace tv::ui
