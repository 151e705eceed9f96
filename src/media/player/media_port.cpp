#include "media/player/player_port.hpp"

#include <QCoreApplication>
#include <QLibrary>

#include <mutex>

#include "core/base/console.hpp"

namespace tv::media {

namespace {

std::mutex g_mutex;
MediaPort* g_port = nullptr;
bool g_tried = false;

MediaPort* open_module(const std::filesystem::path& file, std::string& why) {
    // Never unloaded: players and widgets made by it may outlive any owner.
    QLibrary lib(QString::fromStdString(file.string()));
    lib.setLoadHints(QLibrary::PreventUnloadHint);
    if (!lib.load()) {
        why = lib.errorString().toStdString();
        return nullptr;
    }
    using Entry = MediaPort* (*)();
    auto entry = reinterpret_cast<Entry>(lib.resolve(kMediaModuleEntry));
    if (!entry) {
        why = lib.errorString().toStdString();
        return nullptr;
    }
    MediaPort* port = entry();
    if (!port) why = "no players";
    return port;
}

}  // namespace

MediaPort* load_media_port(const std::filesystem::path& dir) {
    std::string why;
    return open_module(dir / kMediaModuleName, why);
}

void set_media_port(MediaPort* port) {
    std::lock_guard lock(g_mutex);
    g_port = port;
    g_tried = true;
}

MediaPort* media_port() {
    std::lock_guard lock(g_mutex);
    if (g_tried) return g_port;
    g_tried = true;
    // Beside the program itself, in the build folder as installed: never a
    // folder the working directory or the environment could point elsewhere.
    const std::filesystem::path dir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath().toStdString() : std::string();
    std::string why = "kein Programmordner";
    // A bare name would be searched on the library path.
    if (dir.is_absolute()) g_port = open_module(dir / kMediaModuleName, why);
    if (!g_port) console_line("[Medien] Modul nicht geladen, ohne Ton und Video weiter: " + why);
    return g_port;
}

}  // namespace tv::media
