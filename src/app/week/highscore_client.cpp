/*
 * Implements HighscoreClient and its free helpers. Each request first checks for an https service
 * route (highscore_api_url) and for stored consent. It then goes through one HttpsSession, made
 * lazily from net_port and owned by the client. get_scores keeps at most one list transfer,
 * cancelling the previous one, while submit remembers its latest upload id. When a request is
 * refused before sending, the callback runs from a zero-delay timer, never inside the call itself.
 * Replies become rows or an UploadResult.
 */
#include "app/week/highscore_client.hpp"

#include <QTimer>

#include "app/frame/crash_guard.hpp"
#include "core/base/lang.hpp"
#include "core/base/version.hpp"
#include "media/player/net_port.hpp"
#include "media/scan/cover_loader.hpp"

namespace tv::ui {

namespace {

QString tr_q(const std::string& key) { return QString::fromStdString(t(key)); }

// The text after the no-connection prefix: a time-out gets its own wording, anything else uses the
// reply's error text.
QString reason_of(const media::HttpsReply& reply) {
    // A transfer time-out surfaces as a cancel; say what it was.
    if (reply.error == media::HttpsError::timed_out) return tr_q("hs_timed_out");
    return reply.error_text;
}

// Common to listing and uploading: the program's CA file, same-origin redirects only, the given
// time-out and a User-Agent chosen by kind.
media::HttpsRequest base_request(const QUrl& url, UploadKind agent, int timeout_ms) {
    media::HttpsRequest req;
    req.url = url;
    req.ca_file = media::program_ca_file();
    // A hop to another scheme, host or port would carry the score elsewhere.
    req.redirects = media::Redirects::same_origin;
    req.timeout_ms = timeout_ms;
    req.headers.emplace_back("User-Agent", highscore_user_agent(agent));
    return req;
}

// Checked in order: an error status (400 and up) first, with the service's message when its body
// has one; then network failures; then any other error; then a body that is not a JSON object. A
// 429 whose body has no message gives "HTTP Error 429: " plus the reply's reason.
UploadResult upload_outcome(const media::HttpsReply& reply, UploadKind kind) {
    const int status = reply.status;
    const QByteArray& body = reply.body;
    if (status >= 400) {
        const SubmissionReply r = read_submission_reply(parse_json(body.toStdString()));
        if (r.message) return {false, QString::fromStdString(*r.message), 0};
        return {false, QString("HTTP Error %1: %2").arg(status).arg(reply.reason), 0};
    }
    // Nothing usable came back from the network.
    const bool connection = reply.error == media::HttpsError::timed_out || reply.error == media::HttpsError::connection;
    if (connection) return {false, tr_q("hs_no_connection_prefix") + reason_of(reply), 0};
    if (reply.error != media::HttpsError::none) return {false, tr_q("hs_error_prefix") + reply.error_text, 0};
    const Json j = parse_json(body.toStdString(), Json());
    if (!j.is_object()) return {false, tr_q("hs_error_prefix") + tr_q("hs_reply_not_json"), 0};
    const SubmissionReply r = read_submission_reply(j);
    // A success with no message in the reply falls back to a text that depends on the kind of
    // upload.
    const QString fallback = kind == UploadKind::consent ? tr_q("hs_score_saved") : QStringLiteral("OK");
    return {true, r.message ? QString::fromStdString(*r.message) : fallback, r.rank.value_or(0)};
}

}  // namespace

HighscoreClientSettings& highscore_client_settings() {
    static HighscoreClientSettings s;
    return s;
}

std::optional<QUrl> highscore_api_url() {
    QString base = QString::fromStdString(media::cover_loader_settings().publisher_site);
    while (base.endsWith('/')) base.chop(1);
    const QUrl url(base + HIGHSCORE_ROUTE, QUrl::StrictMode);
    // Only a valid https URL with a host is accepted; anything else turns the online part off.
    if (!url.isValid() || url.scheme().toLower() != "https" || url.host().isEmpty()) return std::nullopt;
    return url;
}

QString highscore_service_host() {
    return QUrl(QString::fromStdString(media::cover_loader_settings().publisher_site)).host();
}

QByteArray highscore_user_agent(UploadKind kind) {
    const char* prefix = kind == UploadKind::dialog ? "TonvelarWerkhof/" : "TonvelarWerkhof-DJ-Simulator/";
    return QByteArray(prefix) + VERSION;
}

HighscoreClient::HighscoreClient(QObject* parent) : QObject(parent) {}

// Transfers still under way go with the session, their callbacks never run.
HighscoreClient::~HighscoreClient() = default;

// Created once and owned by the client. With no net port it stays null, and the next call tries
// again.
media::HttpsSession* HighscoreClient::session() {
    if (!session_)
        if (media::NetPort* net = media::net_port()) session_ = net->make_session(this);
    return session_.get();
}

void HighscoreClient::get_scores(int limit, ScoresDone done) {
    cancel_scores();
    const std::optional<QUrl> api = highscore_api_url();
    // Consent is checked on every call, so revoking it stops later requests.
    media::HttpsSession* net = api && has_consent() ? session() : nullptr;
    if (!net) {
        // Refused: done gets empty rows, from the event loop after this call returns.
        QTimer::singleShot(0, this, guarded("HighscoreClient.get_scores", [done] { done({}); }));
        return;
    }
    QUrl url = *api;
    url.setQuery("limit=" + QString::number(limit));
    auto finished = guarded("HighscoreClient.scores", [this, done](const media::HttpsReply& reply) {
        // list_ is cleared before done runs, so done may start a new list request at once.
        list_ = 0;
        std::vector<GlobalScoreRow> rows;
        // A transport error or any status outside 200–299 yields empty rows.
        if (reply.error == media::HttpsError::none && reply.status >= 200 && reply.status < 300)
            rows = read_global_scores(parse_json(reply.body.toStdString()));
        done(std::move(rows));
    });
    list_ = net->start(base_request(url, UploadKind::consent, highscore_client_settings().list_timeout_ms),
                       [finished](const media::HttpsReply& reply) mutable { finished(reply); });
}

void HighscoreClient::cancel_scores() {
    if (!list_) return;
    // list_ is zeroed before the cancel, so the client no longer counts as busy.
    const int id = list_;
    list_ = 0;
    if (session_) session_->cancel(id);
}

void HighscoreClient::submit(const HighscoreSubmission& s, UploadKind kind, UploadDone done) {
    const std::optional<QUrl> api = highscore_api_url();
    media::HttpsSession* net = api && has_consent() ? session() : nullptr;
    if (!net) {
        QString refused;
        // The refusal names the first cause that applies: no https route, then no consent, then no
        // session.
        if (!api)
            refused = tr_q("hs_no_connection_prefix") + tr_q("hs_no_https");
        else if (!has_consent())
            refused = tr_q("setup_consent_error");
        else
            refused = tr_q("hs_no_connection_prefix") + tr_q("hs_no_network");
        QTimer::singleShot(0, this, guarded("HighscoreClient.submit", [done, refused] { done({false, refused, 0}); }));
        return;
    }
    const HighscoreClientSettings& cfg = highscore_client_settings();
    media::HttpsRequest req =
        base_request(*api, kind, kind == UploadKind::dialog ? cfg.upload_timeout_ms : cfg.consent_upload_timeout_ms);
    req.post = true;
    req.body = QByteArray::fromStdString(submission_body(s));
    req.headers.emplace_back("Content-Type", "application/json");
    auto finished = guarded("HighscoreClient.upload", [this, kind, done](int id, const media::HttpsReply& reply) {
        // upload_ is cleared only when it still holds this transfer, so the id of a newer upload
        // stays.
        if (upload_ == id) upload_ = 0;
        done(upload_outcome(reply, kind));
    });
    // The callback exists before start returns the transfer id, so it reads the id from a shared
    // slot filled right after start.
    auto id = std::make_shared<int>(0);
    *id = upload_ = net->start(req, [finished, id](const media::HttpsReply& reply) mutable { finished(*id, reply); });
}

}  // namespace tv::ui
