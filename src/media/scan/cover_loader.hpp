#pragma once
// Covers that the catalogue names by address (`thumb`): fetched once over
// HTTPS, kept on disk at full size and in memory at each size asked for.
// Called from cover worker threads, one per cover; needs the running Qt
// application for its network event loop.

#include <QImage>
#include <QSize>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tv::media {

struct CoverLoaderSettings {
    // Sent in the User-Agent after "TonvelarDJSim/2.0 +".
    std::string publisher_site = "https://tonvelar.game";
    // The Discogs web site: sent as Referer; its host and its sub-domains are
    // the only hosts that ever see the access token.
    std::string discogs_site = "https://www.discogs.com/";
    // The CA certificates the program ships; when they cannot be loaded the
    // platform's trust store is used. Empty: certs/cacert.pem in the assets folder.
    std::filesystem::path ca_file;
    int timeout_ms = 10000;
    std::int64_t max_body_bytes = 10 * 1024 * 1024;
    int max_redirects = 5;
};

// The settings in force; tests change them before any download runs.
CoverLoaderSettings& cover_loader_settings();

// The CA certificates every HTTPS request the program makes verifies its
// peer against (the platform's trust store when they cannot be loaded), so
// one setting decides whom it trusts: `ca_file`, else the shipped ones.
std::filesystem::path program_ca_file();

// `.tonvelarwerkhof/covers` in the home folder.
std::filesystem::path cover_cache_dir();

// MD5 of the address followed by "_" and the size, the memory cache's key.
std::string _cache_key(const std::string& url, QSize size);

// The disk cache file of an address.
std::filesystem::path _disk_path(const std::string& url);

// The picture at an address as RGB888 of exactly `size`, or nothing. Never
// throws. `token` replaces the configuration file's Discogs token.
std::optional<QImage> _download_pil(const std::string& url, QSize size,
                                    const std::optional<std::string>& token = std::nullopt);

// Whether the token may go with a request to this address: https only, and
// only to the Discogs site's host or one of its sub-domains.
bool token_allowed_for(const std::string& url);

// The Discogs token from the first configuration file that exists; nothing
// on any error.
std::optional<std::string> read_discogs_token();

// Forgets the memory cache (tests).
void clear_cover_memory_cache_for_testing();

}  // namespace tv::media
