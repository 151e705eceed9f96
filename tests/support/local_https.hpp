#pragma once
// A tiny HTTPS server on 127.0.0.1 for the tests of the program's web
// requests, with a certificate from a throwaway CA that openssl makes at
// test time. It lives on the test's thread and is served while the code
// under test waits in an event loop (or while the test spins one).

#include <gtest/gtest.h>

#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QSslSocket;

namespace tvtest {

class TempDir;

// A CA and a server certificate for 127.0.0.1 and localhost, valid two
// days, in a temporary folder that goes with the object.
class ThrowawayPki {
public:
    ThrowawayPki();
    ~ThrowawayPki();
    ThrowawayPki(const ThrowawayPki&) = delete;
    ThrowawayPki& operator=(const ThrowawayPki&) = delete;

    // False when openssl could not make the files (the tests then skip).
    bool ok() const { return ok_; }
    std::filesystem::path ca_file() const;
    QSslCertificate server_certificate() const;
    QSslKey server_key() const;

private:
    std::unique_ptr<TempDir> dir_;
    bool ok_ = false;
};

// One request as the server saw it.
struct Seen {
    std::string method;
    std::string path;                           // with the query
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;
};

class LocalHttps : public QTcpServer {
public:
    LocalHttps(const QSslCertificate& cert, const QSslKey& key);
    explicit LocalHttps(const ThrowawayPki& pki) : LocalHttps(pki.server_certificate(), pki.server_key()) {}

    std::string base(const char* host = "127.0.0.1") const;
    std::vector<Seen> requests();

    // The answer to a path (without the query). `delay_ms` holds it back;
    // a negative delay never answers (the connection stays open and silent).
    // Unknown paths get 404.
    void route(const std::string& path, int status, std::string body, std::string extra_headers = "",
               int delay_ms = 0);

protected:
    void incomingConnection(qintptr fd) override;

private:
    struct Route {
        int status;
        std::string body;
        std::string headers;
        int delay_ms;
    };

    void answer(QSslSocket* sock, Seen seen);

    QSslCertificate cert_;
    QSslKey key_;
    std::map<std::string, Route> routes_;
    std::mutex mutex_;
    std::vector<Seen> seen_;
};

// A test suite that talks to the local server: one throwaway CA for all its
// tests, made once (openssl takes a while).
class HttpsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pki_ = new ThrowawayPki; }
    static void TearDownTestSuite() {
        delete pki_;
        pki_ = nullptr;
    }
    // Skips the test when openssl or the TLS backend is missing; call it
    // once the Qt application exists (the TLS backend hooks into it), then
    // return when IsSkipped().
    static void skip_without_https();

    static inline ThrowawayPki* pki_ = nullptr;
};

}  // namespace tvtest
