#include "app/frame/qt_language.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <string>

#include "core/base/console.hpp"
#include "core/base/lang.hpp"

namespace tv::ui {

namespace {

// The installed translator and its language; English needs none.
std::unique_ptr<QTranslator> g_translator;
std::string g_code;

}  // namespace

bool follow_language_in_qt() {
    const std::string code = get_current_language();
    // Number boxes write and read numbers in the game's language ("0,50" in
    // German) whatever the system's locale; only boxes made from now on.
    QLocale::setDefault(code == "de" ? QLocale(QLocale::German, QLocale::Germany)
                                     : QLocale(QLocale::English, QLocale::UnitedKingdom));
    if (code == g_code) return code == "en" || g_translator != nullptr;
    if (g_translator) QCoreApplication::removeTranslator(g_translator.get());
    g_translator.reset();
    g_code = code;
    if (code == "en") return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QString("qtbase_%1").arg(QString::fromStdString(code)),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        console_line("[LANG] Qt-Übersetzung fehlt: qtbase_" + code + ".qm");
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    g_translator = std::move(translator);
    return true;
}

}  // namespace tv::ui
