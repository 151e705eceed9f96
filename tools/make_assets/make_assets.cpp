// make_assets: draws, synthesises and writes the game's shipped media into
// the assets folder. Nothing is downloaded; every file comes from the code
// and the texts beside it, and the same inputs give the same bytes.
//
//   make_assets --out <assets folder> --texts <folder of the manual texts>
//               [--ffmpeg <program>] [--missing-only]
//
// Made: bg_frames/frame_001..075.jpg (960 × 540, the start menu's loop),
// startscreen_bg.jpg, startscreen_logo.png, tw_logo.png, game_bg.png,
// icons/tonvelar_{48,128,256}.png, Spielanleitung.pdf, Game_Manual_EN.pdf
// and music/*.mp3 (encoded by ffmpeg, with title and artist tags; left out
// with a note when ffmpeg is missing). With --missing-only a file that
// exists is kept, so the build can run this every time at no cost.
#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRadialGradient>

#include <cmath>
#include <numbers>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

#include "pdf_writer.hpp"
#include "synth.hpp"

namespace fs = std::filesystem;

namespace {

const QColor kBg("#06060E"), kOrange("#FA4C29"), kCyan("#00DCC8"), kPurple("#A050DC"), kWhite("#F0F0FF");

struct Options {
    fs::path out;
    fs::path texts;
    std::string ffmpeg;
    bool missing_only = false;
};

int g_made = 0;

// Writes through a temporary file and a rename: two builds making the same
// file at once never leave half of it.
bool write_atomic(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    const fs::path tmp = path.string() + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    fs::rename(tmp, path);
    ++g_made;
    return true;
}

bool wanted(const Options& o, const fs::path& path) { return !o.missing_only || !fs::exists(path); }

bool save_image(const QImage& img, const fs::path& path, const char* format, int quality = -1) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!img.save(&buffer, format, quality)) return false;
    }
    return write_atomic(path, bytes.toStdString());
}

QFont font(int px, bool bold) {
    QFont f("Liberation Sans");
    f.setPixelSize(px);
    f.setBold(bold);
    f.setLetterSpacing(QFont::PercentageSpacing, 104);
    return f;
}

// A small fixed noise source for the stars and the crowd.
struct Lcg {
    uint32_t s;
    double next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<double>(s >> 8) / static_cast<double>(1u << 24);
    }
};

// One picture of the start menu's loop: a club seen from the floor, beams
// sweeping from the rig, a crowd's heads and the DJ's booth; `phase` runs
// once round in 0..1, so the last frame leads into the first.
QImage club_frame(int w, int h, double phase) {
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor("#0B0820"));
    sky.setColorAt(0.6, QColor("#140A26"));
    sky.setColorAt(1, QColor("#05040A"));
    p.fillRect(img.rect(), sky);

    // Haze glow behind the booth, breathing with the loop.
    const double pulse = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * phase * 4);
    QRadialGradient glow(w * 0.5, h * 0.58, w * 0.45);
    glow.setColorAt(0, QColor(250, 76, 41, static_cast<int>(90 + 60 * pulse)));
    glow.setColorAt(1, QColor(250, 76, 41, 0));
    p.fillRect(img.rect(), glow);

    // Beams from the rig: three pairs sweeping against each other.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    const QColor beam_colours[] = {kCyan, kOrange, kPurple};
    for (int i = 0; i < 6; ++i) {
        const double x0 = w * (0.15 + 0.14 * i);
        const double swing = std::sin(2 * std::numbers::pi * (phase * (i % 2 ? 2 : 1) + i * 0.17));
        const double angle = 0.5 * std::numbers::pi + 0.55 * swing;
        const double len = h * 1.3;
        const QPointF tip(x0 + std::cos(angle) * len, std::sin(angle) * len);
        const QPointF side(std::sin(angle) * 28, -std::cos(angle) * 28);
        QPainterPath beam;
        beam.moveTo(x0, 0);
        beam.lineTo(tip + side);
        beam.lineTo(tip - side);
        beam.closeSubpath();
        QColor c = beam_colours[i % 3];
        QLinearGradient g(QPointF(x0, 0), tip);
        c.setAlpha(70);
        g.setColorAt(0, c);
        c.setAlpha(0);
        g.setColorAt(1, c);
        p.fillPath(beam, g);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // Stars of the mirror ball.
    Lcg stars{7};
    for (int i = 0; i < 90; ++i) {
        const double x = stars.next() * w, y = stars.next() * h * 0.55;
        const double tw = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * (phase * 3 + stars.next()));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 240, 255, static_cast<int>(40 + 160 * tw)));
        p.drawEllipse(QPointF(x, y), 1.3, 1.3);
    }

    // The booth with its equaliser.
    const QRectF booth(w * 0.36, h * 0.56, w * 0.28, h * 0.12);
    p.setBrush(QColor("#0D0D1A"));
    p.setPen(QPen(kOrange, 2));
    p.drawRoundedRect(booth, 6, 6);
    for (int i = 0; i < 16; ++i) {
        const double level = 0.25 + 0.75 * std::abs(std::sin(2 * std::numbers::pi * (phase * 4 + i * 0.09)) *
                                                     std::cos(2 * std::numbers::pi * (phase * 2 + i * 0.05)));
        const double bw = booth.width() / 16.0;
        const double bh = booth.height() * 0.8 * level;
        p.fillRect(QRectF(booth.left() + i * bw + 2, booth.bottom() - 4 - bh, bw - 4, bh),
                   i < 11 ? kCyan : (i < 14 ? QColor("#FFDC3C") : kOrange));
    }

    // The crowd: heads bobbing on the beat, in rows.
    Lcg crowd{99};
    for (int row = 0; row < 3; ++row) {
        const double base = h * (0.80 + 0.08 * row);
        const int shade = 14 + 6 * row;
        p.setBrush(QColor(shade, shade, shade + 10));
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 26 + 4 * row; ++i) {
            const double x = (i + 0.5 + crowd.next() * 0.6) * w / (26 + 4 * row);
            const double bob = 6 * std::abs(std::sin(2 * std::numbers::pi * (phase * 8 + crowd.next())));
            const double r = 15 + 4 * row;
            p.drawEllipse(QPointF(x, base - bob), r, r * 1.15);
            p.drawRoundedRect(QRectF(x - r * 1.6, base - bob + r * 0.8, r * 3.2, h), r, r);
        }
    }
    p.end();
    return img;
}

QImage logo(int w, int h, bool with_tagline) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int px = static_cast<int>(h * (with_tagline ? 0.42 : 0.6));
    QFont f = font(px, true);
    p.setFont(f);
    const QString name = "TONVELARWERKHOF";
    QFontMetrics fm(f);
    const int tw = fm.horizontalAdvance(name);
    if (tw > w * 0.95) {
        f.setPixelSize(static_cast<int>(px * w * 0.95 / tw));
        p.setFont(f);
    }
    const QRect text_rect(0, 0, w, with_tagline ? static_cast<int>(h * 0.7) : h);
    // A cyan shadow under orange letters.
    p.setPen(QColor(0, 220, 200, 160));
    p.drawText(text_rect.translated(3, 3), Qt::AlignCenter, name);
    p.setPen(kOrange);
    p.drawText(text_rect, Qt::AlignCenter, name);
    if (with_tagline) {
        p.setFont(font(static_cast<int>(h * 0.14), false));
        p.setPen(kWhite);
        p.drawText(QRect(0, static_cast<int>(h * 0.68), w, static_cast<int>(h * 0.3)), Qt::AlignCenter,
                   "D J   S I M U L A T O R");
    }
    p.end();
    return img;
}

QImage icon(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(kBg);
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
    // A record: grooves, an orange label and a cyan spindle.
    p.setBrush(QColor("#15152A"));
    p.drawEllipse(QPointF(s / 2, s / 2), s * 0.42, s * 0.42);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(QColor(60, 60, 90), std::max(1.0, s / 128)));
        p.drawEllipse(QPointF(s / 2, s / 2), s * (0.22 + 0.04 * i), s * (0.22 + 0.04 * i));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    p.drawEllipse(QPointF(s / 2, s / 2), s * 0.17, s * 0.17);
    p.setBrush(kCyan);
    p.drawEllipse(QPointF(s / 2, s / 2), s * 0.035, s * 0.035);
    p.end();
    return img;
}

// The page background: dark, with a faint grid and a glow in one corner.
QImage page_background(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor("#0A0A16"));
    g.setColorAt(1, QColor("#05050B"));
    p.fillRect(img.rect(), g);
    QRadialGradient glow(w * 0.85, h * 0.1, w * 0.5);
    glow.setColorAt(0, QColor(250, 76, 41, 40));
    glow.setColorAt(1, QColor(250, 76, 41, 0));
    p.fillRect(img.rect(), glow);
    p.setPen(QColor(255, 255, 255, 8));
    for (int x = 0; x < w; x += 40) p.drawLine(x, 0, x, h);
    for (int y = 0; y < h; y += 40) p.drawLine(0, y, w, y);
    p.end();
    return img;
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool encode_mp3(const Options& o, const tools::TrackRecipe& r, const fs::path& target) {
    const fs::path wav = target.parent_path() / (target.stem().string() + ".tmp.wav");
    const fs::path mp3 = target.parent_path() / (target.stem().string() + ".tmp" + std::to_string(::getpid()) + ".mp3");
    fs::create_directories(target.parent_path());
    {
        const std::string bytes = tools::wav_bytes(tools::synthesise(r));
        std::ofstream out(wav, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The bit-exact flags keep the encoder's version out of the file.
    const QStringList args = {"-hide_banner", "-loglevel", "error", "-y", "-i", QString::fromStdString(wav.string()),
                              "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:a", "+bitexact",
                              "-c:a", "libmp3lame", "-b:a", "128k", "-id3v2_version", "3",
                              "-metadata", QString::fromStdString("title=" + r.title),
                              "-metadata", "artist=TONVELARWERKHOF Soundsystem",
                              "-metadata", QString::fromStdString("genre=" + r.genre),
                              QString::fromStdString(mp3.string())};
    QProcess ff;
    ff.start(QString::fromStdString(o.ffmpeg), args);
    const bool ok = ff.waitForFinished(120000) && ff.exitStatus() == QProcess::NormalExit && ff.exitCode() == 0;
    fs::remove(wav);
    if (!ok) {
        std::fprintf(stderr, "make_assets: ffmpeg failed for %s: %s\n", target.filename().c_str(),
                     ff.readAllStandardError().constData());
        fs::remove(mp3);
        return false;
    }
    fs::rename(mp3, target);
    ++g_made;
    return true;
}

}  // namespace

// Every file this tool makes, below the assets folder.
std::vector<fs::path> outputs(const Options& o) {
    std::vector<fs::path> out;
    for (int i = 1; i <= 75; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%03d.jpg", i);
        out.push_back(o.out / "bg_frames" / name);
    }
    for (const char* f : {"startscreen_bg.jpg", "startscreen_logo.png", "tw_logo.png", "game_bg.png",
                          "Spielanleitung.pdf", "Game_Manual_EN.pdf"})
        out.push_back(o.out / f);
    for (int size : {48, 128, 256}) out.push_back(o.out / "icons" / ("tonvelar_" + std::to_string(size) + ".png"));
    if (!o.ffmpeg.empty())
        for (const tools::TrackRecipe& r : tools::track_recipes()) out.push_back(o.out / "music" / r.file);
    return out;
}

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--out") o.out = value();
        else if (a == "--texts") o.texts = value();
        else if (a == "--ffmpeg") o.ffmpeg = value();
        else if (a == "--missing-only") o.missing_only = true;
        else {
            std::fprintf(stderr, "usage: make_assets --out DIR --texts DIR [--ffmpeg PROGRAM] [--missing-only]\n");
            return 2;
        }
    }
    if (o.out.empty() || o.texts.empty()) {
        std::fprintf(stderr, "usage: make_assets --out DIR --texts DIR [--ffmpeg PROGRAM] [--missing-only]\n");
        return 2;
    }
    // The common case in a build: everything is there, and nothing to start.
    if (o.missing_only) {
        bool all = true;
        for (const fs::path& p : outputs(o)) all = all && fs::exists(p);
        if (all) return 0;
    }
    // Drawing needs fonts, not a screen.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    bool ok = true;
    for (int i = 1; i <= 75; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%03d.jpg", i);
        const fs::path path = o.out / "bg_frames" / name;
        if (wanted(o, path)) ok &= save_image(club_frame(960, 540, (i - 1) / 75.0), path, "JPG", 82);
    }
    if (wanted(o, o.out / "startscreen_bg.jpg"))
        ok &= save_image(club_frame(1280, 720, 0.0), o.out / "startscreen_bg.jpg", "JPG", 85);
    if (wanted(o, o.out / "startscreen_logo.png"))
        ok &= save_image(logo(1280, 220, true), o.out / "startscreen_logo.png", "PNG");
    if (wanted(o, o.out / "tw_logo.png")) ok &= save_image(logo(640, 96, false), o.out / "tw_logo.png", "PNG");
    if (wanted(o, o.out / "game_bg.png")) ok &= save_image(page_background(1280, 720), o.out / "game_bg.png", "PNG");
    for (int size : {48, 128, 256}) {
        const fs::path path = o.out / "icons" / ("tonvelar_" + std::to_string(size) + ".png");
        if (wanted(o, path)) ok &= save_image(icon(size), path, "PNG");
    }
    const std::pair<const char*, const char*> manuals[] = {{"manual_de.txt", "Spielanleitung.pdf"},
                                                           {"manual_en.txt", "Game_Manual_EN.pdf"}};
    for (auto [text, pdf] : manuals) {
        if (!wanted(o, o.out / pdf)) continue;
        const std::string body = read_text(o.texts / text);
        if (body.empty()) {
            std::fprintf(stderr, "make_assets: %s is missing\n", (o.texts / text).c_str());
            ok = false;
            continue;
        }
        ok &= write_atomic(o.out / pdf, tools::render_pdf(tools::parse_manual(body), "TONVELARWERKHOF DJ Simulator"));
    }
    for (const tools::TrackRecipe& r : tools::track_recipes()) {
        const fs::path path = o.out / "music" / r.file;
        if (!wanted(o, path)) continue;
        if (o.ffmpeg.empty()) {
            std::fprintf(stderr, "make_assets: no ffmpeg, so no %s (the game runs silent)\n", r.file.c_str());
            continue;
        }
        ok &= encode_mp3(o, r, path);
    }
    if (g_made > 0) std::printf("make_assets: %d files written to %s\n", g_made, o.out.c_str());
    return ok ? 0 : 1;
}
