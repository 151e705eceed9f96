#include "app/week/highscore_client.hpp"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "app/frame/crash_guard.hpp"
#include "core/base/lang.hpp"
#include "core/base/version.hpp"
#include "media/scan/cover_loader.hpp"

namespace tv::ui {

namespace {

QString tr_q(const std::string& key) { return QString::fromStdString(t(key)); }

// Errors below 100 are Qt's network layer: nothing usable came back.
bool is_connection_error(QNetworkReply::NetworkError e) {
    return e != QNetworkReply::NoError && e < QNetworkReply::ProxyConnectionRefusedError;
}

QString reason_of(const QNetworkReply& reply) {
    const auto e = reply.error();
    // A transfer time-out surfaces as a cancel; say what it was.
    if (e == QNetworkReply::OperationCanceledError || e == QNetworkReply::TimeoutError) return tr_q("hs_timed_out");
    return reply.errorString();
}

QNetworkRequest base_request(const QUrl& url, UploadKind agent, int timeout_ms) {
    QNetworkRequest req(url);
    req.setSslConfiguration(media::program_tls_configuration());
    // A hop to another scheme, host or port would carry the score elsewhere.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    req.setTransferTimeout(timeout_ms);
    req.setRawHeader("User-Agent", highscore_user_agent(agent));
    return req;
}

UploadResult upload_outcome(QNetworkReply& reply, UploadKind kind) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply.isOpen() ? reply.readAll() : QByteArray();
    if (status >= 400) {
        const SubmissionReply r = read_submission_reply(parse_json(body.toStdString()));
        if (r.message) return {false, QString::fromStdString(*r.message), 0};
        const QString phrase = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return {false, QString("HTTP Error %1: %2").arg(status).arg(phrase), 0};
    }
    if (is_connection_error(reply.error())) return {false, tr_q("hs_no_connection_prefix") + reason_of(reply), 0};
    if (reply.error() != QNetworkReply::NoError) return {false, tr_q("hs_error_prefix") + reply.errorString(), 0};
    const Json j = parse_json(body.toStdString(), Json());
    if (!j.is_object()) return {false, tr_q("hs_error_prefix") + tr_q("hs_reply_not_json"), 0};
    const SubmissionReply r = read_submission_reply(j);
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

HighscoreClient::HighscoreClient(QObject* parent) : QObject(parent), nam_(new QNetworkAccessManager(this)) {}

HighscoreClient::~HighscoreClient() {
    // Replies go with the manager; make sure none reports into a caller
    // that is already being torn down.
    if (list_) list_->disconnect(this);
    if (upload_) upload_->disconnect(this);
}

void HighscoreClient::get_scores(int limit, ScoresDone done) {
    cancel_scores();
    const std::optional<QUrl> api = highscore_api_url();
    if (!api || !has_consent()) {
        QTimer::singleShot(0, this, guarded("HighscoreClient.get_scores", [done] { done({}); }));
        return;
    }
    QUrl url = *api;
    url.setQuery("limit=" + QString::number(limit));
    QNetworkReply* reply =
        nam_->get(base_request(url, UploadKind::consent, highscore_client_settings().list_timeout_ms));
    list_ = reply;
    connect(reply, &QNetworkReply::finished, this, guarded("HighscoreClient.scores", [this, reply, done] {
                if (list_ == reply) list_.clear();
                reply->deleteLater();
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                std::vector<GlobalScoreRow> rows;
                if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
                    rows = read_global_scores(parse_json(reply->readAll().toStdString()));
                done(std::move(rows));
            }));
}

void HighscoreClient::cancel_scores() {
    if (!list_) return;
    QNetworkReply* reply = list_.data();
    list_.clear();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void HighscoreClient::submit(const HighscoreSubmission& s, UploadKind kind, UploadDone done) {
    const std::optional<QUrl> api = highscore_api_url();
    if (!api || !has_consent()) {
        const UploadResult refused{false,
                                   !api ? tr_q("hs_no_connection_prefix") + tr_q("hs_no_https")
                                        : tr_q("setup_consent_error"),
                                   0};
        QTimer::singleShot(0, this, guarded("HighscoreClient.submit", [done, refused] { done(refused); }));
        return;
    }
    const HighscoreClientSettings& cfg = highscore_client_settings();
    QNetworkRequest req =
        base_request(*api, kind, kind == UploadKind::dialog ? cfg.upload_timeout_ms : cfg.consent_upload_timeout_ms);
    req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = nam_->post(req, QByteArray::fromStdString(submission_body(s)));
    upload_ = reply;
    connect(reply, &QNetworkReply::finished, this, guarded("HighscoreClient.upload", [this, reply, kind, done] {
                if (upload_ == reply) upload_.clear();
                reply->deleteLater();
                done(upload_outcome(*reply, kind));
            }));
}

}  // namespace tv::ui
