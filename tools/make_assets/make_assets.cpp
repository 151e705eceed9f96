// make_assets: draws, synthesises and writes the game's shipped media into
// the assets folder. Nothing is downloaded; every file comes from the code
// and the texts beside it, and the same inputs give the same bytes.
//
//   make_assets --out <assets folder> --texts <folder of the manual texts>
//               [--ffmpeg <program>] [--missing-only]
//
// Made: bg_frames/frame_001..075.jpg (960 × 540, the start menu's loop),
// startscreen_bg.jpg, startscreen_logo.png, tw_logo.png, game_bg.png,
// icons/tonvelar_{48,128,256}.png, Spielanleitung.pdf, Game_Manual_EN.pdf,
// the dashboard's studio_0..4.png and venue_0..4.mp4 (silent
// loops encoded by ffmpeg; stills as venue_0..4.png without it) and
// music/*.mp3 (encoded by ffmpeg, with title and artist tags; left out with
// a note when ffmpeg is missing). With --missing-only a file that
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

#include <algorithm>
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

// How big a room the club picture shows: the start menu's is the full
// club; the dashboard's venue loops grow with the career's stage.
struct Room {
    int beams = 6;
    int crowd_rows = 3;
    int crowd_per_row = 26;
    double booth_width = 0.28;
};

// One picture of the start menu's loop: a club seen from the floor, beams
// sweeping from the rig, a crowd's heads and the DJ's booth; `phase` runs
// once round in 0..1, so the last frame leads into the first.
QImage club_frame(int w, int h, double phase, const Room& room = {}) {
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
    for (int i = 0; i < room.beams; ++i) {
        const double x0 = room.beams == 6 ? w * (0.15 + 0.14 * i) : w * (i + 0.5) / room.beams;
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
    const QRectF booth(w * (0.5 - room.booth_width / 2), h * 0.56, w * room.booth_width, h * 0.12);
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
    for (int row = 0; row < room.crowd_rows; ++row) {
        const double base = h * (0.80 + 0.08 * row);
        const int shade = 14 + 6 * row;
        p.setBrush(QColor(shade, shade, shade + 10));
        p.setPen(Qt::NoPen);
        const int heads = room.crowd_per_row + 4 * row;
        for (int i = 0; i < heads; ++i) {
            const double x = (i + 0.5 + crowd.next() * 0.6) * w / heads;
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

// The dashboard's venue loop for a career stage: a bedroom's two lights and
// a handful of friends at stage 0, a full rig and a packed floor at 4.
Room venue_room(int stage) {
    static const Room rooms[5] = {{2, 1, 5, 0.18}, {3, 1, 10, 0.22}, {4, 2, 14, 0.26}, {5, 3, 20, 0.3}, {6, 3, 28, 0.36}};
    return rooms[std::clamp(stage, 0, 4)];
}

// The dashboard's home studio at a build-out level 0..4: a desk and laptop,
// then monitors and speakers, a controller, a keyboard and acoustic panels.
QImage studio_picture(int w, int h, int level) {
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wall(0, 0, 0, h);
    wall.setColorAt(0, QColor("#0B0A18"));
    wall.setColorAt(1, QColor("#140C22"));
    p.fillRect(img.rect(), wall);
    QRadialGradient lamp(w * 0.5, h * 0.35, w * 0.4);
    lamp.setColorAt(0, QColor(160, 80, 220, 40 + 12 * level));
    lamp.setColorAt(1, QColor(160, 80, 220, 0));
    p.fillRect(img.rect(), lamp);
    const double floor_y = h * 0.82;
    p.fillRect(QRectF(0, floor_y, w, h - floor_y), QColor("#08080F"));
    p.setPen(Qt::NoPen);
    if (level >= 4)  // acoustic panels
        for (int i = 0; i < 6; ++i)
            p.fillRect(QRectF(w * (0.06 + 0.15 * i), h * 0.08, w * 0.11, h * 0.22), QColor(40, 24, 60));
    const QRectF desk(w * 0.22, floor_y - h * 0.28, w * 0.56, h * 0.05);
    p.setBrush(QColor("#2A1840"));
    p.drawRoundedRect(desk, 3, 3);
    p.fillRect(QRectF(desk.left() + 8, desk.bottom(), 10, floor_y - desk.bottom()), QColor("#1A1028"));
    p.fillRect(QRectF(desk.right() - 18, desk.bottom(), 10, floor_y - desk.bottom()), QColor("#1A1028"));
    // The laptop, always there.
    const QRectF screen(w * 0.44, desk.top() - h * 0.16, w * 0.12, h * 0.15);
    p.setBrush(QColor("#101020"));
    p.drawRect(screen);
    QLinearGradient glow(screen.topLeft(), screen.bottomRight());
    glow.setColorAt(0, kCyan.darker(250));
    glow.setColorAt(1, kPurple.darker(300));
    p.fillRect(screen.adjusted(3, 3, -3, -3), glow);
    if (level >= 1) {  // monitors and speakers
        for (double x : {0.27, 0.66}) {
            const QRectF box(w * x, desk.top() - h * 0.2, w * 0.07, h * 0.2);
            p.setBrush(QColor("#1E1E30"));
            p.drawRoundedRect(box, 3, 3);
            p.setBrush(QColor("#0A2040"));
            p.drawEllipse(box.center() + QPointF(0, box.height() * 0.18), box.width() * 0.3, box.width() * 0.3);
            p.drawEllipse(box.center() - QPointF(0, box.height() * 0.25), box.width() * 0.15, box.width() * 0.15);
        }
    }
    if (level >= 2) {  // a second screen with a waveform
        const QRectF wave(w * 0.36, desk.top() - h * 0.34, w * 0.28, h * 0.14);
        p.setBrush(QColor("#101020"));
        p.drawRect(wave);
        p.setPen(QPen(kCyan, 1.5));
        Lcg noise{3};
        for (double x = wave.left() + 4; x < wave.right() - 4; x += 3) {
            const double a = wave.height() * 0.4 * (0.2 + 0.8 * noise.next());
            p.drawLine(QPointF(x, wave.center().y() - a), QPointF(x, wave.center().y() + a));
        }
        p.setPen(Qt::NoPen);
    }
    if (level >= 3) {  // a DJ controller with glowing pads
        const QRectF ctl(w * 0.32, desk.top() - h * 0.035, w * 0.1, h * 0.035);
        p.setBrush(QColor("#241428"));
        p.drawRect(ctl);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(i % 2 ? kOrange : kCyan);
            p.drawEllipse(QPointF(ctl.left() + ctl.width() * (0.15 + 0.23 * i), ctl.center().y()), 3, 3);
        }
    }
    if (level >= 4) {  // a keyboard
        const QRectF keys(w * 0.58, desk.top() - h * 0.03, w * 0.16, h * 0.03);
        for (int i = 0; i < 14; ++i)
            p.fillRect(QRectF(keys.left() + keys.width() * i / 14.0 + 0.5, keys.top(), keys.width() / 14.0 - 1, keys.height()),
                       QColor(i % 7 == 2 || i % 7 == 6 ? "#C8C8D8" : "#F0F0FF"));
    }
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

// Runs ffmpeg with `args`; a failure is told on stderr, naming `target`.
bool run_ffmpeg(const Options& o, const QStringList& args, const fs::path& target) {
    QProcess ff;
    ff.start(QString::fromStdString(o.ffmpeg), args);
    const bool ok = ff.waitForFinished(120000) && ff.exitStatus() == QProcess::NormalExit && ff.exitCode() == 0;
    if (!ok)
        std::fprintf(stderr, "make_assets: ffmpeg failed for %s: %s\n", target.filename().c_str(),
                     ff.readAllStandardError().constData());
    return ok;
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
    const bool ok = run_ffmpeg(o, args, target);
    fs::remove(wav);
    if (!ok) {
        fs::remove(mp3);
        return false;
    }
    fs::rename(mp3, target);
    ++g_made;
    return true;
}

// The dashboard's venue loop for a stage: a few seconds of the club at
// 12 frames a second, drawn here and encoded by ffmpeg without sound. The
// encoder's version stays out of the file (bit-exact flags, its info
// messages dropped), so the bytes follow the frames.
constexpr int kLoopFrames = 36;

bool encode_venue_loop(const Options& o, int stage, const fs::path& target) {
    const fs::path frames = target.parent_path() / (target.stem().string() + ".tmp" + std::to_string(::getpid()));
    fs::create_directories(frames);
    for (int i = 0; i < kLoopFrames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f_%03d.png", i);
        const QImage img = club_frame(700, 230, static_cast<double>(i) / kLoopFrames, venue_room(stage));
        if (!img.save(QString::fromStdString((frames / name).string()), "PNG")) {
            fs::remove_all(frames);
            return false;
        }
    }
    const fs::path mp4 = frames / "loop.mp4";
    const QStringList args = {"-hide_banner", "-loglevel", "error", "-y", "-framerate", "12",
                              "-i", QString::fromStdString((frames / "f_%03d.png").string()),
                              "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v", "+bitexact",
                              "-c:v", "libx264", "-preset", "medium", "-crf", "30", "-threads", "1",
                              "-pix_fmt", "yuv420p", "-an", "-bsf:v", "filter_units=remove_types=6",
                              "-movflags", "+faststart", QString::fromStdString(mp4.string())};
    if (!run_ffmpeg(o, args, target)) {
        fs::remove_all(frames);
        return false;
    }
    fs::rename(mp4, target);
    fs::remove_all(frames);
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
    for (int i = 0; i <= 4; ++i) {
        out.push_back(o.out / ("studio_" + std::to_string(i) + ".png"));
        // Without ffmpeg the venue is a still of the loop's first frame.
        out.push_back(o.out / ("venue_" + std::to_string(i) + (o.ffmpeg.empty() ? ".png" : ".mp4")));
    }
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
    for (int i = 0; i <= 4; ++i) {
        const fs::path studio = o.out / ("studio_" + std::to_string(i) + ".png");
        if (wanted(o, studio)) ok &= save_image(studio_picture(700, 230, i), studio, "PNG");
        const fs::path venue = o.out / ("venue_" + std::to_string(i) + (o.ffmpeg.empty() ? ".png" : ".mp4"));
        if (!wanted(o, venue)) continue;
        ok &= o.ffmpeg.empty() ? save_image(club_frame(700, 230, 0.0, venue_room(i)), venue, "PNG")
                               : encode_venue_loop(o, i, venue);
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
