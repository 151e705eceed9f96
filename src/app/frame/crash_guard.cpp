#include "app/frame/crash_guard.hpp"

#include <cxxabi.h>
#include <execinfo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <memory>
#include <typeinfo>

#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"

namespace tv::ui {

namespace {

std::string demangle(const char* name) {
    if (!name) return "unknown exception";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// Local time as YYYY-MM-DD HH:MM:SS.ffffff.
std::string stamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const long micros = static_cast<long>(duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000);
    std::tm tm{};
    localtime_r(&secs, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    char out[80];
    std::snprintf(out, sizeof out, "%s.%06ld", buf, micros);
    return out;
}

// The calls that led to the handler; C++ keeps no trace of the throw site,
// so the handler's own stack and its name stand in for it.
std::string call_trace() {
    void* frames[48];
    const int n = ::backtrace(frames, 48);
    std::unique_ptr<char*, void (*)(void*)> names(::backtrace_symbols(frames, n), std::free);
    std::string out;
    for (int i = 2; i < n && names; ++i) {
        std::string line = names.get()[i];
        // "binary(mangled+0x12) [0x...]": demangle the part in brackets.
        const size_t open = line.find('('), plus = line.find('+', open == std::string::npos ? 0 : open);
        if (open != std::string::npos && plus != std::string::npos && plus > open + 1)
            line = line.substr(0, open + 1) + demangle(line.substr(open + 1, plus - open - 1).c_str()) +
                   line.substr(plus);
        out += "  " + line + "\n";
    }
    return out;
}

}  // namespace

std::filesystem::path crash_log_path() { return home_dir() / "tonvelarwerkhof_crash.log"; }

void report_unhandled(const std::string& where, const std::string& type, const std::string& what) {
    std::string report;
    std::string unlogged;
    try {
        report = "Traceback (handler " + where + "):\n" + call_trace() + type + ": " + what + "\n";
        // Rewritten whole, as every file of the game, so a crash while writing
        // never leaves a torn entry behind; never over a log that could not be
        // read, which would lose every entry before this one.
        const auto path = crash_log_path();
        std::string log;
        const FileRead got = read_regular_file(path, kMaxCrashLogBytes, log);
        if (got != FileRead::ok && got != FileRead::missing)
            throw std::runtime_error(path.string() + " could not be read, so it is left as it is");
        write_file_atomic(path, log + "\n=== CRASH " + stamp() + " ===\n" + report);
    } catch (const std::exception& e) {
        unlogged = e.what();
    } catch (...) {
        unlogged = "unknown error";
    }
    std::fputs(report.empty() ? (type + ": " + what + "\n").c_str() : report.c_str(), stderr);
    if (!unlogged.empty()) std::fputs(("[Crash] not written to the crash log: " + unlogged + "\n").c_str(), stderr);
    std::fflush(stderr);
}

void report_current_exception(const char* where) noexcept {
    try {
        const std::type_info* ti = abi::__cxa_current_exception_type();
        const std::string type = demangle(ti ? ti->name() : nullptr);
        std::string what;
        try {
            throw;
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
            what = "(no message)";
        }
        report_unhandled(where ? where : "?", type, what);
    } catch (...) {
    }
}

}  // namespace tv::ui
