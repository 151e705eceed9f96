#pragma once
// The full start menu: animated background, logo, language flags, the menu
// buttons (new game, load, manual, highscores, music scanner, editor,
// credits, quit), the save count, the full-screen box, the publisher's
// footer and the version; shortly after it shows, a one-time hint on
// setting up the music catalogue.

#include <QByteArray>
#include <QDialog>
#include <QImage>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/frame/menu_screen.hpp"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace tv::ui {

// The flag picture of a language ("de" or "en"), 48 × 32, drawn from the
// flag's own pixels; a null image for any other code.
QImage flag_image(const std::string& code);

// The manual to open for a language: the one of that language, else the
// other; nothing when neither is there.
std::optional<std::filesystem::path> manual_for_language(const std::string& lang);

// Where the menu keeps its logo and first frame in the screen's pixel
// format between starts.
std::filesystem::path screen_picture_dir();

// Whether the catalogue hint is due: not switched off in the home
// configuration, and no catalogue entries to be had.
bool catalog_hint_due();

class StartMenu : public MenuScreen {
    Q_OBJECT
public:
    StartMenu(int save_count, QWidget* parent = nullptr);

    // Starts decoding the first menu's logo and first background frame on
    // worker threads, so the pictures are ready when the menu is built; the
    // next menu built takes them. Lays the footer's text out on one too.
    // Needs the application to exist (the JPEG reader is a plugin).
    static void prefetch_pictures();

    // Opens a file with the desktop's opener; returns false and sets the
    // reason on failure. Tests put a stub in place; nothing restores Qt's.
    using Opener = std::function<bool(const std::filesystem::path&, std::string& reason)>;
    static void set_opener(Opener opener);
    // What the non-leaving buttons open (tests replace them).
    static void set_scanner_action(std::function<void(QWidget*)> action);
    static void set_editor_action(std::function<void(QWidget*)> action);
    static void set_credits_action(std::function<void(QWidget*)> action);

    // The shell's whole sheet in place of the menu's part, once: before the
    // menu's dialogs open, and after its first frame at the latest.
    void complete_looks();

    void set_save_count(int n) override;
    void switch_language(const std::string& code);
    void open_manual();
    void show_catalog_hint();
    void load_frames();
    // Decodes the frame at `index` (wrapping) into `frame`, leaving out
    // frames that do not decode; false when none is left.
    bool show_frame(int index);

    QLabel* logo_lbl = nullptr;
    QLabel* tagline_lbl;
    QPushButton* flag_de;
    QPushButton* flag_en;
    std::vector<std::pair<QPushButton*, std::string>> buttons;
    QLabel* saves_lbl = nullptr;
    QCheckBox* fullscreen_box;
    QLabel* footer_lbl;
    QLabel* version_lbl;
    // The background's frames as their files' bytes; only the one shown is
    // decoded (all 75 decoded would hold 145 MB and delay the first paint).
    std::vector<QByteArray> frames;
    QImage frame;
    int frame_index = 0;
    QImage still;
    QTimer* frame_timer;

Q_SIGNALS:
    // Once, just after the menu's first frame with its background is on
    // screen: what the menu does without is built from here on.
    void first_painted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void style_flags(bool first_build);
    void on_fullscreen(bool on);
    // Reads the frames' files not read yet, after the first frame is painted.
    void read_pending_frames();
    int save_count_;
    std::vector<std::filesystem::path> pending_frames_;
    bool background_loaded_ = false;  // the frames, or the still picture
    bool painted_ = false;            // once with its background
    bool logo_is_text_ = false;
    bool looks_complete_ = false;
};

// The catalogue hint's dialog.
class CatalogHintDialog : public QDialog {
    Q_OBJECT
public:
    explicit CatalogHintDialog(QWidget* parent = nullptr);
    QCheckBox* dont_show;
    QPushButton* ok_btn;
};

}  // namespace tv::ui
