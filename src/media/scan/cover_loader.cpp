/*
 * Loads a cover from an https address through three layers: an in-memory map keyed by address and
 * size, one JPEG file per address on disk, and the network. _download_pil tries them in that
 * order, fetches through the net port following redirects hop by hop, stores the decoded picture
 * at full size, then scales it and remembers the scaled copy. The Discogs token comes from the
 * first configuration file found and goes only to hosts token_allowed_for accepts.
 */
#include "media/scan/cover_loader.hpp"

#include <QCoreApplication>
#include <QUrl>

#include <fstream>
#include <mutex>
#include <unordered_map>

#include "core/base/console.hpp"
#include "core/base/json_io.hpp"
#include "core/base/md5.hpp"
#include "core/base/paths.hpp"
#include "core/base/utf8.hpp"
#include "media/player/net_port.hpp"
#include "media/scan/cover_thumb.hpp"

namespace tv::media {
namespace fs = std::filesystem;

namespace {

// Guards the map returned by mem_cache(); each lookup, insert and clear takes it.
std::mutex g_mem_mutex;
std::unordered_map<std::string, QImage>& mem_cache() {
    static std::unordered_map<std::string, QImage> cache;
    return cache;
}

std::string lower_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool contains_ci(const std::string& haystack, const std::string& needle) {
    return lower_ascii(haystack).find(lower_ascii(needle)) != std::string::npos;
}

// A failure of one download, reported unless it is a refusal or a
// certificate problem (those are expected and would only flood the console).
struct Failure {
    std::string kind;
    std::string message;
};

void report(const Failure& f) {
    // Any message containing "403", or "certificate" in any letter case, is dropped; others are
    // logged after UTF-8 repair, cut to 60 characters.
    if (f.message.find("403") != std::string::npos || contains_ci(f.message, "certificate")) return;
    log_tagged("Cover", f.kind + ": " + utf8::truncate(utf8::repair(f.message), 60));
}

struct Fetched {
    std::optional<std::string> body;
    std::optional<Failure> failure;
};

// One GET with manual redirects, so that every hop is checked: https only,
// and the token only while the host is the one first asked and a Discogs host.
Fetched fetch(const std::string& url, const std::string& token) {
    // With no net port the result has neither body nor failure, which _download_pil turns into
    // nothing without a report.
    NetPort* net = net_port();
    if (!net) return {};  // said once by the loader: the game goes on offline
    const CoverLoaderSettings& s = cover_loader_settings();
    QUrl current(QString::fromStdString(url), QUrl::StrictMode);
    // Taken before any redirect, so a hop to another host loses the token even if that host is a
    // Discogs one.
    const QString first_host = current.host().toLower();
    const fs::path ca = program_ca_file();

    // hop runs from 0 to max_redirects, so max_redirects 5 allows six requests: the first plus
    // five redirects, with scheme and host rechecked on each.
    for (int hop = 0; hop <= s.max_redirects; ++hop) {
        if (!current.isValid() || current.scheme().toLower() != "https" || current.host().isEmpty())
            return {std::nullopt, Failure{"AddressError", "only https addresses are fetched: " +
                                                          current.toString().toStdString()}};
        HttpsRequest req;
        req.url = current;
        req.ca_file = ca;
        req.timeout_ms = s.timeout_ms;
        req.max_body_bytes = s.max_body_bytes;
        req.headers = {{"User-Agent", QByteArray::fromStdString("TonvelarDJSim/2.0 +" + s.publisher_site)},
                       {"Accept", "image/webp,image/jpeg,image/*,*/*"},
                       {"Referer", QByteArray::fromStdString(s.discogs_site)}};
        const std::string here = current.toString().toStdString();
        // All three must hold: a non-empty token, the first host, and a host that
        // token_allowed_for accepts.
        if (!token.empty() && current.host().toLower() == first_host && token_allowed_for(here))
            req.headers.emplace_back("Authorization", QByteArray::fromStdString("Discogs token=" + token));

        const HttpsReply reply = net->fetch(req);
        if (reply.too_large)
            return {std::nullopt, Failure{"BodyTooLarge", "the picture is larger than the cover limit"}};
        if (reply.status >= 300 && reply.status < 400) {
            if (reply.redirect.isEmpty())
                return {std::nullopt, Failure{"HTTPError", "HTTP Error " + std::to_string(reply.status)}};
            // Relative redirect targets are resolved against the current address before the next
            // hop's https check.
            current = current.resolved(reply.redirect);
            continue;
        }
        if (reply.status >= 400)
            return {std::nullopt, Failure{"HTTPError", "HTTP Error " + std::to_string(reply.status) + ": " +
                                                       reply.reason.toStdString()}};
        // Checked after the status codes, so an HTTP status wins over a transport error; only a
        // timeout gets its own kind.
        if (reply.error != HttpsError::none)
            return {std::nullopt, Failure{reply.error == HttpsError::timed_out ? "TimeoutError" : "AddressError",
                                          reply.error_text.toStdString()}};
        return {std::string(reply.body.constData(), static_cast<size_t>(reply.body.size())), std::nullopt};
    }
    return {std::nullopt, Failure{"HTTPError", "too many redirects"}};
}

void remember(const std::string& key, const QImage& img) {
    std::lock_guard lock(g_mem_mutex);
    mem_cache()[key] = img;
}

}  // namespace

fs::path program_ca_file() {
    const CoverLoaderSettings& s = cover_loader_settings();
    return s.ca_file.empty() ? assets_dir() / "certs" / "cacert.pem" : s.ca_file;
}

CoverLoaderSettings& cover_loader_settings() {
    static CoverLoaderSettings settings;
    return settings;
}

fs::path cover_cache_dir() { return home_dir() / ".tonvelarwerkhof" / "covers"; }

// For "u" at 80 x 80 the hashed text is "u_(80, 80)", so each size of one address has its own
// memory entry.
std::string _cache_key(const std::string& url, QSize size) {
    return md5_hex(url + "_(" + std::to_string(size.width()) + ", " + std::to_string(size.height()) + ")");
}

// Hashes the address alone, so every size of one address shares this file.
fs::path _disk_path(const std::string& url) { return cover_cache_dir() / (md5_hex(url) + ".jpg"); }

bool token_allowed_for(const std::string& url) {
    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    if (!u.isValid() || u.scheme().toLower() != "https") return false;
    const QString host = u.host().toLower();
    QString site = QUrl(QString::fromStdString(cover_loader_settings().discogs_site)).host().toLower();
    if (site.startsWith("www.")) site = site.mid(4);
    // An empty host on either side refuses, so an empty or unparseable discogs_site sends the
    // token nowhere.
    if (host.isEmpty() || site.isEmpty()) return false;
    return host == site || host.endsWith("." + site);
}

std::optional<std::string> read_discogs_token() {
    try {
        // Searched in this order; the first file that exists decides, even when it is broken.
        const fs::path candidates[] = {program_dir() / "tonvelar_config.json",
                                       home_dir() / ".tonvelarwerkhof" / "tonvelar_config.json",
                                       fs::current_path() / "tonvelar_config.json"};
        for (const auto& p : candidates) {
            std::error_code ec;
            if (!fs::exists(p, ec)) continue;
            const Json cfg = read_json_file_strict(p);
            // A non-object or a non-string value gives nothing, a missing key gives the empty
            // text, and any exception is caught below and gives nothing.
            if (!cfg.is_object()) return std::nullopt;
            auto it = cfg.find("discogs_token");
            if (it == cfg.end()) return std::string();
            if (!it->is_string()) return std::nullopt;
            return it->get<std::string>();
        }
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<QImage> _download_pil(const std::string& url, QSize size, const std::optional<std::string>& token) {
    try {
        if (url.empty() || size.width() <= 0 || size.height() <= 0) return std::nullopt;
        // The network needs the application's event machinery.
        if (QCoreApplication::instance() == nullptr) return std::nullopt;

        const std::string key = _cache_key(url, size);
        {
            std::lock_guard lock(g_mem_mutex);
            auto it = mem_cache().find(key);
            if (it != mem_cache().end()) return it->second;
        }

        const fs::path disk = _disk_path(url);
        std::error_code ec;
        if (fs::exists(disk, ec)) {
            // The disk copy is decoded and scaled afresh for this size; if either step fails the
            // file is removed and the address fetched again.
            auto img = decode_rgb(read_file(disk));
            std::optional<QImage> scaled = img ? scale_lanczos(*img, size.width(), size.height()) : std::nullopt;
            if (scaled) {
                remember(key, *scaled);
                return scaled;
            }
            fs::remove(disk, ec);  // damaged: fetch it again
        }

        // An explicit token, even an empty one, replaces the configuration; a missing or broken
        // configuration means no token.
        const std::string use_token = token ? *token : read_discogs_token().value_or("");
        Fetched got = fetch(url, use_token);
        if (got.failure) {
            report(*got.failure);
            return std::nullopt;
        }
        // Bodies under 100 bytes count as no picture and are not reported.
        if (!got.body || got.body->size() < 100) return std::nullopt;

        auto img = decode_rgb(*got.body);
        if (!img) {
            report({"ImageError", "cannot identify image file"});
            return std::nullopt;
        }
        try {
            // The full-size decoded picture is stored as JPEG quality 80 before scaling, so later
            // sizes rescale from it; a failure to store only logs.
            if (auto jpeg = encode_jpeg(*img, 80)) write_file_atomic(disk, *jpeg);  // makes the folder
        } catch (const std::exception& e) {
            // A cover that cannot be stored is still shown.
            log_tagged("Cover", std::string("not stored: ") + e.what());
        }
        auto scaled = scale_lanczos(*img, size.width(), size.height());
        if (!scaled) {
            report({"ScaleError", "the picture cannot be scaled"});
            return std::nullopt;
        }
        remember(key, *scaled);
        return scaled;
    } catch (const std::exception& e) {
        // Anything thrown on the way is reported and ends in nothing, so no exception leaves the
        // function.
        report({"Error", e.what()});
    } catch (...) {
        report({"Error", "unknown"});
    }
    return std::nullopt;
}

void clear_cover_memory_cache_for_testing() {
    std::lock_guard lock(g_mem_mutex);
    mem_cache().clear();
}

}  // namespace tv::media
