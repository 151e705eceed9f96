#include "media/player/net_port.hpp"
#include "media/player/player_port.hpp"
#include "media/player/video_port.hpp"

#include <QCoreApplication>
#include <QLibrary>

#include <mutex>

#include "core/base/console.hpp"

namespace tv::media {

namespace {

// A module's port from its one entry; nullptr with the reason otherwise.
template <class Port>
Port* open_module(const std::filesystem::path& file, const char* entry_name, std::string& why) {
    // Never unloaded: players and widgets made by it may outlive any owner.
    QLibrary lib(QString::fromStdString(file.string()));
    lib.setLoadHints(QLibrary::PreventUnloadHint);
    if (!lib.load()) {
        why = lib.errorString().toStdString();
        return nullptr;
    }
    using Entry = Port* (*)();
    auto entry = reinterpret_cast<Entry>(lib.resolve(entry_name));
    if (!entry) {
        why = lib.errorString().toStdString();
        return nullptr;
    }
    Port* port = entry();
    if (!port) why = "no players";
    return port;
}

// The one port of a kind in use: set by a program that links it, else
// loaded from beside the program on the first call.
template <class Port>
struct PortSlot {
    std::mutex mutex;
    Port* port = nullptr;
    bool tried = false;

    void set(Port* p) {
        std::lock_guard lock(mutex);
        port = p;
        tried = true;
    }

    // `without` names what the game goes on without: each module carries
    // its own part, and a missing video decoder leaves the sound playing.
    Port* get(const char* module, const char* entry, const char* without) {
        std::lock_guard lock(mutex);
        if (tried) return port;
        tried = true;
        // Beside the program itself, in the build folder as installed: never a
        // folder the working directory or the environment could point elsewhere.
        const std::filesystem::path dir =
            QCoreApplication::instance() ? QCoreApplication::applicationDirPath().toStdString() : std::string();
        std::string why = "kein Programmordner";
        // A bare name would be searched on the library path.
        if (dir.is_absolute()) port = open_module<Port>(dir / module, entry, why);
        if (!port)
            console_line(std::string("[Medien] ") + module + " nicht geladen, weiter ohne " + without + ": " + why);
        return port;
    }
};

PortSlot<MediaPort> g_media;
PortSlot<VideoPort> g_video;
PortSlot<NetPort> g_net;

}  // namespace

MediaPort* load_media_port(const std::filesystem::path& dir) {
    std::string why;
    return open_module<MediaPort>(dir / kMediaModuleName, kMediaModuleEntry, why);
}

void set_media_port(MediaPort* port) { g_media.set(port); }

MediaPort* media_port() { return g_media.get(kMediaModuleName, kMediaModuleEntry, kMediaModuleCarries); }

VideoPort* load_video_port(const std::filesystem::path& dir) {
    std::string why;
    return open_module<VideoPort>(dir / kVideoModuleName, kVideoModuleEntry, why);
}

void set_video_port(VideoPort* port) { g_video.set(port); }

VideoPort* video_port() { return g_video.get(kVideoModuleName, kVideoModuleEntry, kVideoModuleCarries); }

NetPort* load_net_port(const std::filesystem::path& dir) {
    std::string why;
    return open_module<NetPort>(dir / kNetModuleName, kNetModuleEntry, why);
}

void set_net_port(NetPort* port) { g_net.set(port); }

NetPort* net_port() { return g_net.get(kNetModuleName, kNetModuleEntry, kNetModuleCarries); }

}  // namespace tv::media
