/*
 * A throwaway certificate authority and a small HTTPS server for testing web requests on the
 * loopback address. ThrowawayPki runs openssl three times in its temporary folder: for a
 * self-signed CA, then for a server key and signing request, then to sign that request with the
 * extension file. LocalHttps wraps each accepted connection in a QSslSocket that uses the server
 * certificate. It collects bytes until the headers and any Content-Length body have come, records
 * the request under the mutex and answers from the route table. Every answer closes the
 * connection. HttpsTest shares one PKI across a suite.
 */
#include "support/local_https.hpp"

#include <QFile>
#include <QPointer>
#include <QSslSocket>
#include <QTimer>

#include <fstream>
#include <sstream>

#include "support/run_quiet.hpp"
#include "support/temp_dir.hpp"

namespace tvtest {

namespace fs = std::filesystem;

namespace {

QByteArray file_bytes(const fs::path& path) {
    QFile f(QString::fromStdString(path.string()));
    // A missing or unreadable file gives empty bytes, from which a null certificate or key is
    // built.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::string lower(std::string s) {
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* reason_of(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 500: return "Internal Server Error";
        // Any status not listed gets this text, e.g. 418 is sent as "418 Not Found".
        default: return "Not Found";
    }
}

}  // namespace

ThrowawayPki::ThrowawayPki() : dir_(std::make_unique<TempDir>()) {
    const fs::path d = dir_->path();
    auto p = [&](const char* f) { return (d / f).string(); };
    {
        // The inner scope closes the stream, so the text is written before openssl reads the file.
        std::ofstream ext(d / "ext.cnf");
        ext << "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
               "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n";
    }
    // The chain stops at the first openssl step that fails, and `ok_` is then false.
    ok_ = run_quiet({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", p("ca.key"), "-out",
                     p("ca.pem"), "-days", "2", "-subj", "/CN=Tonvelar Throwaway Test CA"}) &&
          run_quiet({"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", p("server.key"), "-out",
                     p("server.csr"), "-subj", "/CN=127.0.0.1"}) &&
          run_quiet({"openssl", "x509", "-req", "-in", p("server.csr"), "-CA", p("ca.pem"), "-CAkey", p("ca.key"),
                     "-CAcreateserial", "-out", p("server.pem"), "-days", "2", "-extfile", p("ext.cnf")});
}

ThrowawayPki::~ThrowawayPki() = default;

fs::path ThrowawayPki::ca_file() const { return dir_->path() / "ca.pem"; }

QSslCertificate ThrowawayPki::server_certificate() const {
    return QSslCertificate(file_bytes(dir_->path() / "server.pem"), QSsl::Pem);
}

QSslKey ThrowawayPki::server_key() const {
    return QSslKey(file_bytes(dir_->path() / "server.key"), QSsl::Rsa, QSsl::Pem);
}

LocalHttps::LocalHttps(const QSslCertificate& cert, const QSslKey& key) : cert_(cert), key_(key) {
    // Port 0 lets the system choose a free port, which base() then reads from serverPort().
    listen(QHostAddress::LocalHost, 0);
}

std::string LocalHttps::base(const char* host) const {
    return std::string("https://") + host + ":" + std::to_string(serverPort());
}

std::vector<Seen> LocalHttps::requests() {
    std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock, so the caller can read it while more requests come.
    return seen_;
}

void LocalHttps::route(const std::string& path, int status, std::string body, std::string extra_headers,
                       int delay_ms) {
    // A second route for the same path replaces the first.
    routes_[path] = {status, std::move(body), std::move(extra_headers), delay_ms};
}

void LocalHttps::incomingConnection(qintptr fd) {
    // The server is the parent, so any socket not yet deleted goes with the server.
    auto* sock = new QSslSocket(this);
    if (!sock->setSocketDescriptor(fd)) {
        delete sock;
        return;
    }
    sock->setLocalCertificate(cert_);
    sock->setPrivateKey(key_);
    // The buffer is shared with the lambda, so it lasts as long as the connection's handler and
    // keeps partial reads between signals.
    auto buffer = std::make_shared<QByteArray>();
    connect(sock, &QSslSocket::readyRead, sock, [this, sock, buffer] {
        buffer->append(sock->readAll());
        // Waits for the blank line that ends the headers; a partial read returns and waits for
        // more.
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0) return;
        Seen s;
        std::istringstream in(buffer->left(end).toStdString());
        std::string line;
        std::getline(in, line);
        {
            std::istringstream rl(line);
            // A request line "GET /x?q=1 HTTP/1.1" gives method "GET" and path "/x?q=1".
            rl >> s.method >> s.path;
        }
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            // Names are stored in lower case, and a header that comes twice keeps its last value.
            s.headers[lower(line.substr(0, colon))] = value;
        }
        size_t length = 0;
        if (auto it = s.headers.find("content-length"); it != s.headers.end()) length = std::stoul(it->second);
        // If the body has not fully come yet, this returns and waits. Example: headers end at 100
        // and the buffer holds 120 bytes, so 16 body bytes have come against a length of 30.
        if (static_cast<size_t>(buffer->size() - end - 4) < length) return;  // the body is still coming
        s.body = buffer->mid(end + 4, static_cast<qsizetype>(length)).toStdString();
        // Clearing drops anything past the body, so one request per connection is answered.
        buffer->clear();
        answer(sock, std::move(s));
    });
    connect(sock, &QSslSocket::disconnected, sock, &QObject::deleteLater);
    connect(sock, &QSslSocket::errorOccurred, sock, [sock](QAbstractSocket::SocketError) { sock->deleteLater(); });
    sock->startServerEncryption();
}

void LocalHttps::answer(QSslSocket* sock, Seen s) {
    {
        std::lock_guard lock(mutex_);
        seen_.push_back(s);
    }
    // The query is cut off for the route lookup but stays in the recorded path.
    const std::string path = s.path.substr(0, s.path.find('?'));
    Route r{404, "not found", "", 0};
    if (auto it = routes_.find(path); it != routes_.end()) r = it->second;
    // A negative delay records the request but sends nothing, so the connection stays open.
    if (r.delay_ms < 0) return;
    const std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + reason_of(r.status) + "\r\n" +
                            "Content-Length: " + std::to_string(r.body.size()) + "\r\nConnection: close\r\n" +
                            r.headers + "\r\n" + r.body;
    // The QPointer turns null if the socket was deleted on disconnect or error before a delayed
    // send runs.
    QPointer<QSslSocket> alive(sock);
    auto send = [alive, out] {
        if (!alive) return;
        alive->write(out.data(), static_cast<qint64>(out.size()));
        alive->disconnectFromHost();
    };
    // The timer uses the socket as its context, so it is dropped if the socket is deleted first.
    if (r.delay_ms == 0) send();
    else QTimer::singleShot(r.delay_ms, sock, send);
}

void HttpsTest::skip_without_https() {
    // `pki_` is null when the suite's setup has not run.
    if (!pki_ || !pki_->ok()) GTEST_SKIP() << "openssl could not make the test certificates";
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
}

}  // namespace tvtest
