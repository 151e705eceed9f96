/*
 * Carries out HTTPS requests with Qt Network, either asynchronously through a session or blocking
 * through fetch. Both paths build the request with qt_request and send it with send. They attach
 * watch_size to abort bodies over the limit, and outcome turns the finished reply into an
 * HttpsReply. A session keeps its live replies by id, so cancel can abort one and the destructor
 * can silence all of them before the manager goes. fetch spins a local event loop until the reply
 * finishes, blocking its caller.
 */
#include "media/player/qt_net.hpp"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <map>

namespace tv::media {

namespace {

// The peer is always verified. Certificates read from ca_file replace the default CA set only when
// the file yields at least one; otherwise the default set stays.
QSslConfiguration tls_for(const std::filesystem::path& ca_file) {
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QList<QSslCertificate> certs = QSslCertificate::fromPath(QString::fromStdString(ca_file.string()));
    if (!certs.isEmpty()) conf.setCaCertificates(certs);
    return conf;
}

QNetworkRequest qt_request(const HttpsRequest& r) {
    QNetworkRequest req(r.url);
    req.setSslConfiguration(tls_for(r.ca_file));
    // Only same-origin redirects are followed by Qt. Any other setting leaves the redirect to the
    // caller, who finds its target in HttpsReply::redirect.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, r.redirects == Redirects::same_origin
                                                                   ? QNetworkRequest::SameOriginRedirectPolicy
                                                                   : QNetworkRequest::ManualRedirectPolicy);
    req.setTransferTimeout(r.timeout_ms);
    for (const auto& [name, value] : r.headers) req.setRawHeader(name, value);
    return req;
}

// Aborts the reply once its body is announced or received beyond the limit.
void watch_size(QNetworkReply* reply, std::int64_t limit, const std::shared_ptr<bool>& too_large) {
    // A limit of zero or less means no limit, so no watcher is attached.
    if (limit <= 0) return;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit, too_large] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Checks the announced length: with a limit of 1000, a Content-Length of 5000 aborts
        // before any body arrives. The shared flag is what tells this abort apart from a time-out,
        // since both surface as a cancel.
        if (length.isValid() && length.toLongLong() > limit) {
            *too_large = true;
            reply->abort();
        }
    });
    // Catches bodies with no Content-Length, or a wrong one, by counting the bytes actually
    // received.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limit, too_large](qint64 received, qint64) {
        if (received > limit) {
            *too_large = true;
            reply->abort();
        }
    });
}

HttpsReply outcome(QNetworkReply& reply, std::int64_t limit, bool too_large) {
    HttpsReply out;
    // Status is 0 when no HTTP response arrived, since the attribute is then empty.
    out.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    out.redirect = reply.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    const QNetworkReply::NetworkError e = reply.error();
    // Errors below the proxy's are the network layer's: nothing usable came
    // back. A transfer time-out surfaces as a cancel.
    if (e == QNetworkReply::NoError)
        out.error = HttpsError::none;
    else if (e == QNetworkReply::OperationCanceledError || e == QNetworkReply::TimeoutError)
        out.error = HttpsError::timed_out;
    else if (e < QNetworkReply::ProxyConnectionRefusedError)
        out.error = HttpsError::connection;
    else
        out.error = HttpsError::other;
    if (e != QNetworkReply::NoError) out.error_text = reply.errorString();
    // An aborted oversize body is not read at all.
    if (!too_large && reply.isOpen()) out.body = reply.readAll();
    // The body is measured again after reading, so one over the limit is flagged even if no
    // watcher fired. An oversize reply never carries a partial body.
    out.too_large = too_large || (limit > 0 && out.body.size() > limit);
    if (out.too_large) out.body.clear();
    return out;
}

QNetworkReply* send(QNetworkAccessManager& nam, const HttpsRequest& r) {
    const QNetworkRequest req = qt_request(r);
    // Only a POST sends r.body; a GET ignores it.
    return r.post ? nam.post(req, r.body) : nam.get(req);
}

class QtHttpsSession final : public HttpsSession {
public:
    explicit QtHttpsSession(QObject* owner) : nam_(new QNetworkAccessManager(owner)) {}
    ~QtHttpsSession() override {
        // The replies go with the manager; none may report into an owner
        // that is already being torn down.
        for (auto& [id, reply] : live_)
            if (reply) reply->disconnect();
        delete nam_;
    }
    QtHttpsSession(const QtHttpsSession&) = delete;
    QtHttpsSession& operator=(const QtHttpsSession&) = delete;

    int start(const HttpsRequest& request, Done done) override {
        // Ids start at 1 and rise by one for each start in this session.
        const int id = ++last_id_;
        QNetworkReply* reply = send(*nam_, request);
        auto too_large = std::make_shared<bool>(false);
        watch_size(reply, request.max_body_bytes, too_large);
        live_[id] = reply;
        const std::int64_t limit = request.max_body_bytes;
        // On finish the id leaves live_ before done runs, so a cancel of that id from inside done
        // finds nothing. deleteLater keeps the reply alive while outcome reads it.
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, id, reply, limit, too_large, done] {
            live_.erase(id);
            reply->deleteLater();
            done(outcome(*reply, limit, *too_large));
        });
        return id;
    }

    // Unknown or already finished ids are ignored. Disconnecting before abort keeps finished from
    // reaching done, so a cancelled request never calls back.
    void cancel(int id) override {
        auto it = live_.find(id);
        if (it == live_.end()) return;
        QPointer<QNetworkReply> reply = it->second;
        live_.erase(it);
        if (!reply) return;
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }

private:
    QNetworkAccessManager* nam_;
    std::map<int, QPointer<QNetworkReply>> live_;
    int last_id_ = 0;
};

class QtNetPort final : public NetPort {
public:
    std::unique_ptr<HttpsSession> make_session(QObject* owner) override {
        return std::make_unique<QtHttpsSession>(owner);
    }

    HttpsReply fetch(const HttpsRequest& request) override {
        // Manager and loop are local, so each fetch opens its own connections and blocks until the
        // reply ends.
        QNetworkAccessManager nam;
        QNetworkReply* reply = send(nam, request);
        auto too_large = std::make_shared<bool>(false);
        watch_size(reply, request.max_body_bytes, too_large);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The loop runs only if the reply has not already finished, since a finished signal
        // already sent would never quit it.
        if (!reply->isFinished()) loop.exec();
        HttpsReply out = outcome(*reply, request.max_body_bytes, *too_large);
        delete reply;
        return out;
    }
};

}  // namespace

NetPort* qt_net_port() {
    static QtNetPort port;
    return &port;
}

}  // namespace tv::media
