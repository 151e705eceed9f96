#pragma once
// The online highscore client: sends a score to the publisher's highscore
// service and fetches the top of its list, JSON over HTTPS. Everything runs
// on the GUI thread through one asynchronous network manager; a result comes
// back by a callback once its reply has finished. The transfers go through
// the network module, loaded when the first request is sent. Nothing is sent before the
// user consented (has_consent), and nothing but https is ever spoken.
//
// Replies belong to the client: delete the client (or its parent) and every
// reply still under way is dropped with it, its callback never called.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/game/highscore_submission.hpp"

namespace tv::media {
class HttpsSession;
}

namespace tv::ui {

struct HighscoreClientSettings {
    int list_timeout_ms = 8000;
    int upload_timeout_ms = 10000;          // the highscores dialog's own upload
    int consent_upload_timeout_ms = 8000;   // the first upload after consenting
    int dialog_list_wait_ms = 3000;         // how long the dialog waits for the list
};

// The settings in force; tests shorten them.
HighscoreClientSettings& highscore_client_settings();

// Who sends: the highscores dialog's upload and the consent dialog's first
// upload differ in their User-Agent, time-out and default message.
enum class UploadKind { dialog, consent };

struct UploadResult {
    bool success = false;
    QString message;
    long long rank = 0;
};

// The service's route on the publisher's site, or nothing when the site is
// not an https address (the online part is then off).
std::optional<QUrl> highscore_api_url();

// The host of the publisher's site, for the texts that name it.
QString highscore_service_host();

// "TonvelarWerkhof-DJ-Simulator/<version>" or "TonvelarWerkhof/<version>".
QByteArray highscore_user_agent(UploadKind kind);

class HighscoreClient : public QObject {
    Q_OBJECT
public:
    using ScoresDone = std::function<void(std::vector<GlobalScoreRow>)>;
    using UploadDone = std::function<void(UploadResult)>;

    explicit HighscoreClient(QObject* parent = nullptr);
    ~HighscoreClient() override;

    // The top `limit` of the global list; `done` gets the rows, empty on any
    // failure (no consent, offline, refused, broken, too slow). Called once,
    // later, unless the request is cancelled or the client goes first.
    void get_scores(int limit, ScoresDone done);
    // Drops the list request under way, if any; its callback never runs.
    void cancel_scores();

    // Sends a score. `done` gets (success, message, rank): on success the
    // reply's message (default "OK" for the dialog, "Score gespeichert!" for
    // the consent upload) and rank (0 when missing); on an error status the
    // service's `message`, else the status text; "Keine Verbindung: " + the
    // reason when the service cannot be reached; "Fehler: " + the reason for
    // anything else.
    void submit(const HighscoreSubmission& s, UploadKind kind, UploadDone done);

    bool busy() const { return list_ != 0 || upload_ != 0; }

private:
    // The client's transfers, made with the first request; nullptr without
    // the network module.
    media::HttpsSession* session();

    std::unique_ptr<media::HttpsSession> session_;
    int list_ = 0;    // the transfer under way, 0 when none
    int upload_ = 0;
};

}  // namespace tv::ui
