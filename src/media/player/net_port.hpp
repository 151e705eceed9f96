#pragma once
// HTTPS as the game reaches it: the online highscore list and uploads, and
// covers fetched by address. Qt Network brings the TLS, proxy and Kerberos
// libraries into the process, about a dozen shared libraries that every
// start would map and relocate before the menu's first frame, and the menu
// needs none of them. So the transfers live in a module of their own,
// tonvelar_net beside the program, loaded when the first one is made; the
// game links none of Qt Network. Plain interfaces only, as for the players.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QObject;

namespace tv::media {

// Who follows a redirect: nobody (the caller gets its target and checks the
// next hop itself), or the transfer, while it stays on the same scheme, host
// and port.
enum class Redirects { manual, same_origin };

struct HttpsRequest {
    QUrl url;
    bool post = false;
    QByteArray body;  // sent when posting
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    int timeout_ms = 10000;
    Redirects redirects = Redirects::manual;
    // A body announced or received beyond this is dropped (`too_large`); 0: no limit.
    std::int64_t max_body_bytes = 0;
    // The peer is verified against these CA certificates, or against the
    // platform's trust store when they cannot be loaded.
    std::filesystem::path ca_file;
};

// Why nothing usable came back: the transfer took too long (or was
// cancelled), the peer could not be reached or spoken to safely, or anything
// else (an HTTP error status comes as `other` with its status set).
enum class HttpsError { none, timed_out, connection, other };

struct HttpsReply {
    int status = 0;  // 0 when no HTTP answer came
    QString reason;  // the status line's phrase
    QByteArray body;
    QUrl redirect;  // a redirect's target as sent, relative or not
    HttpsError error = HttpsError::none;
    QString error_text;
    bool too_large = false;
};

// Transfers that belong together and end with their owner: deleting the
// session drops every transfer still under way, its callback never called.
// Used on the thread that made it, whose event loop runs the transfers.
class HttpsSession {
public:
    using Done = std::function<void(const HttpsReply&)>;
    virtual ~HttpsSession() = default;
    // Starts a transfer; `done` runs once, later, on this thread. The id is
    // never 0.
    virtual int start(const HttpsRequest& request, Done done) = 0;
    // Drops a transfer still under way; its callback never runs.
    virtual void cancel(int id) = 0;
};

class NetPort {
public:
    virtual ~NetPort() = default;
    // Its Qt objects are children of `owner` (may be null) while they live,
    // so they show in the owner's object tree.
    virtual std::unique_ptr<HttpsSession> make_session(QObject* owner) = 0;
    // One transfer run to its end on the calling thread (a worker's own
    // event loop); needs the running Qt application.
    virtual HttpsReply fetch(const HttpsRequest& request) = 0;
};

// The transfers, loaded beside the program on the first call; nullptr (and
// one "[Medien]" line naming what is missing) when the module is missing or
// broken, and play goes on offline.
NetPort* net_port();
// Loads the module from `dir`, for the check that the built module loads;
// nullptr when it cannot be loaded. Does not make it the one in use.
NetPort* load_net_port(const std::filesystem::path& dir);
// Programs that link the transfers directly (tests, benchmarks) set them here.
void set_net_port(NetPort* port);

inline constexpr const char* kNetModuleName = "tonvelar_net.so";
// `NetPort* tonvelar_net_port()`.
inline constexpr const char* kNetModuleEntry = "tonvelar_net_port";
inline constexpr const char* kNetModuleCarries = "Online-Highscores und Cover-Downloads";

}  // namespace tv::media
