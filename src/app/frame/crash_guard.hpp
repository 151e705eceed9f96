#pragma once
// No exception may unwind through Qt: every slot, timer callback and event
// handler runs its body through guard(), which writes the crash-log entry,
// prints the report and lets play go on.

#include <filesystem>
#include <string>
#include <type_traits>
#include <utility>

namespace tv::ui {

// `tonvelarwerkhof_crash.log` in the home folder.
std::filesystem::path crash_log_path();

// Appends one entry (a blank line, "=== CRASH <time> ===", the report) to the
// crash log and prints the report to the error stream. Never throws; a log
// that cannot be written is skipped.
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

// A callable for connect(): the same body, guarded. Signal arguments the
// body does not take are dropped.
template <class F>
auto guarded(const char* where, F f) {
    return [where, f = std::move(f)](auto&&... args) mutable noexcept {
        guard(where, [&] {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                f(std::forward<decltype(args)>(args)...);
            else
                f();
        });
    };
}

}  // namespace tv::ui
