/*
 * Shared helpers for the editor's pages: widget builders that tag widgets with "kind", "variant"
 * and "accent" properties for the editor's sheet to select on, and access to the user-data JSON
 * files. A property changed after a widget is polished needs restyle_accent or restyle_variant,
 * which polish it again. load_json tells a missing file from an unreadable one; unreadable_reason
 * then decides whether a save must first ask through confirm_replace_unreadable, and
 * show_save_error reports a save_json that threw.
 */
#include "app/editor/editor_kit.hpp"

#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "app/frame/looks.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/paths.hpp"

namespace tv::editor {

QString colour(const char* name) { return ui::editor_colour(name); }

const QString& editor_font() {
    // Read once at the first call; later palette changes do not reach it.
    static const QString family = ui::pal().FONT_FAMILY;
    return family;
}

void use_editor_looks(QWidget* w) {
    // If any ancestor is already marked as the editor, the widget inherits its sheet and gets no
    // second copy.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->property("looks").toString() == "editor") return;
    w->setProperty("looks", QStringLiteral("editor"));
    ui::use_editor_sheet(w, editor_font());
}

void set_look(QWidget* w, const char* kind, const QString& variant) {
    w->setProperty("kind", QString::fromLatin1(kind));
    // An empty variant leaves any variant set earlier in place.
    if (!variant.isEmpty()) w->setProperty("variant", variant);
}

namespace {

// A property the sheet selects on changed after the widget was polished:
// polished again, so that the rules it selects take hold.
void repolish(QWidget* w) {
    // Unpolish before polish, so the style reads the changed property again instead of keeping the
    // old rules.
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

}  // namespace

void restyle_accent(QWidget* w, const char* accent) {
    w->setProperty("accent", QString::fromLatin1(accent));
    repolish(w);
}

void restyle_variant(QWidget* w, const QString& variant) {
    w->setProperty("variant", variant);
    repolish(w);
}

QPushButton* btn(const QString& text, const char* ink, std::optional<int> width) {
    auto* b = new QPushButton(text);
    // At least the width given (scaled, as the text is), wider where the text needs it.
    if (width) {
        b->setMinimumWidth(ui::sc(*width));
        // A fixed horizontal policy keeps the button from stretching in a layout.
        b->setSizePolicy(QSizePolicy::Fixed, b->sizePolicy().verticalPolicy());
    }
    set_look(b, "ed_button");
    b->setProperty("accent", QString::fromLatin1(ink));
    return b;
}

QLabel* lbl(const QString& text, const char* ink, int size, bool bold) {
    auto* l = new QLabel(text);
    // Plain text, so a caption holding markup is shown as typed.
    l->setTextFormat(Qt::PlainText);
    // The variant carries size and weight: size 12 bold gives "12b", size 9 plain gives "9".
    set_look(l, "ed_text", QString::number(size) + (bold ? "b" : ""));
    l->setProperty("accent", QString::fromLatin1(ink));
    return l;
}

QWidget* captioned(const QString& caption, QWidget* control) {
    auto* box = new QWidget;
    set_look(box, "ed_clear");
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(lbl(caption, C::GRAY3, 9));
    v->addWidget(control);
    return box;
}

QFrame* sep(bool in_dialog) {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    set_look(line, "ed_line", in_dialog ? "dialog" : "");
    return line;
}

QComboBox* dark_combo(QComboBox* combo) {
    // The combo becomes the list view's parent.
    combo->setView(new QListView(combo));
    set_look(combo, "ed_combo");
    return combo;
}

JsonLoad load_json(const std::string& filename, Json fallback) {
    JsonLoad load;
    const auto path = userdata_path(filename);
    std::error_code ec;
    // With an error code, a path that cannot be checked counts as missing and gets the fallback
    // without a notice.
    if (!std::filesystem::exists(path, ec)) {
        load.value = std::move(fallback);
        return load;
    }
    try {
        load.value = read_json_file_strict(path);
    } catch (const std::exception& e) {
        load.value = std::move(fallback);
        load.unreadable = true;
        load.reason = e.what();
    }
    return load;
}

void save_json(const std::string& filename, const Json& data) {
    write_json_file(userdata_path(filename), data, 2, false);
}

std::optional<QString> pick_file(QWidget* parent, const QString& title, const QString& filter, bool save,
                                 const QString& start_dir, const QString& proposed) {
    // The toolkit's dialog, not the desktop's: it looks the same everywhere
    // and answers to the offscreen tests.
    QFileDialog dlg(parent, title, start_dir, filter);
    dlg.setObjectName("ed_file_dialog");
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!proposed.isEmpty()) dlg.selectFile(proposed);
    // Cancelling, or accepting with nothing selected, gives nothing; otherwise the first selected
    // file.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first();
}

std::string unreadable_reason(const JsonLoad& load) {
    if (load.unreadable) return load.reason;
    // A parsed object, e.g. {"a":1}, also must not be replaced unasked; null or any list, even an
    // empty one, gives an empty reason.
    if (!load.value.is_null() && !load.value.is_array()) return t("ed_file_not_list");
    return {};
}

QLabel* unreadable_notice(const std::string& filename, const std::string& reason) {
    // Unlike lbl's own size, this one is scaled.
    auto* notice = lbl(ui::tq("ed_file_unreadable", {{"file", filename}, {"reason", reason}}), C::YELLOW, ui::sc(11));
    notice->setObjectName("ed_unreadable_notice");
    notice->setWordWrap(true);
    // Hidden for an empty reason, so a page can always add the notice.
    notice->setVisible(!reason.empty());
    return notice;
}

bool confirm_replace_unreadable(QWidget* parent, const std::string& filename, const std::string& reason) {
    return ui::ask_first(parent, {ui::tq("ed_dlg_replace_title"),
                                  ui::tq("ed_replace_unreadable", {{"file", filename}, {"reason", reason}}),
                                  ui::tq("ed_btn_replace")});
}

void show_save_error(QWidget* parent, const std::string& filename, const std::string& reason) {
    QMessageBox::critical(parent, ui::tq("ed_dlg_error"),
                          ui::tq("ed_save_failed", {{"file", filename}, {"reason", reason}}));
}

}  // namespace tv::editor
