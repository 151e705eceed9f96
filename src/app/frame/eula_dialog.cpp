/*
 * Builds the first-start agreement dialog and the check that decides whether to show it. The
 * dialog holds a scrolling body text, link buttons to the publisher's terms and privacy pages, a
 * confirmation checkbox, a hidden error line, and decline and accept buttons. Decline rejects the
 * dialog. Accept goes through on_accept, which only closes the dialog once the checkbox is ticked,
 * and records `eula_accepted` in the home configuration first. maybe_show_eula_dialog skips the
 * dialog when that flag is already set; otherwise it runs the dialog modally and reports whether
 * it ended accepted.
 */
#include "app/frame/eula_dialog.hpp"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/config_files.hpp"
#include "core/base/lang.hpp"
#include "core/content/palette.hpp"
#include "media/scan/cover_loader.hpp"

namespace tv::ui {

namespace {

// Makes a flat, pointing-hand button that hands `url` to the desktop's URL handler. The URL is
// captured by value, so the lambda does not depend on the caller's string. The button is the
// connection's context object, so the connection goes away with the button.
QPushButton* link_button(const QString& text, const QString& url) {
    auto* b = new QPushButton(btn_text(text));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    set_kind(b, "eula_link");
    QObject::connect(b, &QPushButton::clicked, b,
                     guarded("EulaDialog.link", [url](bool) { QDesktopServices::openUrl(QUrl(url)); }));
    return b;
}
}  // namespace

// Both URLs are built at call time from the cover loader's `publisher_site` setting, so they
// reflect that setting as it is when the dialog is constructed.
QString EulaDialog::terms_url() { return q(media::cover_loader_settings().publisher_site + "/eula"); }

QString EulaDialog::privacy_url() { return q(media::cover_loader_settings().publisher_site + "/datenschutz"); }

EulaDialog::EulaDialog(QWidget* parent) : QDialog(parent) {
    setModal(true);
    setWindowTitle(q(t("eula_title")));
    setMinimumSize(660, 520);
    resize(660, 540);
    set_kind(this, "start_dialog");
    use_shell_looks(this);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(28, 24, 28, 20);
    col->setSpacing(14);
    col->addWidget(make_label(q(t("eula_title")), q_colour(palette::ORANGE), 15, true));
    col->addWidget(make_sep(q_colour(palette::ORANGE)));

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The body label follows the viewport's width, so its word wrap uses the visible width and
    // only vertical scrolling is needed.
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(160);
    set_kind(scroll, "eula_scroll");
    // Rich text only for the line height; the text itself is escaped.
    QString html = q(t("eula_body")).toHtmlEscaped();
    // Escaping comes before the newline replacement; in the other order the inserted `<br>` tags
    // would themselves be escaped and shown as text.
    html.replace("\n", "<br>");
    auto* body = new QLabel("<div style=\"line-height: 150%;\">" + html + "</div>");
    body->setObjectName("eula_body");
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Forces rich text instead of relying on auto-detection, so the wrapping div and the `<br>`
    // tags are always interpreted.
    body->setTextFormat(Qt::RichText);
    set_kind(body, "eula_body");
    scroll->setWidget(body);
    // Stretch 1 gives all spare height to the scroll area; the other rows keep their natural
    // height.
    col->addWidget(scroll, 1);

    auto* links = new QVBoxLayout;
    links->setSpacing(4);
    eula_link = link_button(q(t("eula_link_eula")), terms_url());
    privacy_link = link_button(q(t("eula_link_privacy")), privacy_url());
    links->addWidget(eula_link);
    links->addWidget(privacy_link);
    col->addLayout(links);

    checkbox = new QCheckBox(q(t("eula_checkbox")));
    set_kind(checkbox, "eula_check");
    col->addWidget(checkbox);

    error_lbl = new QLabel(q(t("eula_not_accepted")));
    error_lbl->setWordWrap(true);
    set_kind(error_lbl, "eula_error");
    // Stays hidden until on_accept finds the checkbox unticked. Once shown, nothing here hides it
    // again.
    error_lbl->hide();
    col->addWidget(error_lbl);

    auto* row = new QHBoxLayout;
    decline_btn = new QPushButton(btn_text(q(t("eula_decline_btn"))));
    decline_btn->setFixedHeight(40);
    set_kind(decline_btn, "eula_button", "decline");
    accept_btn = new QPushButton(btn_text(q(t("eula_accept_btn"))));
    accept_btn->setFixedHeight(40);
    set_kind(accept_btn, "eula_button", "accept");
    // Return triggers accept, which still goes through the checkbox test in on_accept.
    accept_btn->setDefault(true);
    row->addWidget(decline_btn, 1);
    row->addWidget(accept_btn, 1);
    col->addLayout(row);

    connect(decline_btn, &QPushButton::clicked, this, guarded("EulaDialog.decline", [this](bool) { reject(); }));
    connect(accept_btn, &QPushButton::clicked, this, guarded("EulaDialog.accept", [this](bool) { on_accept(); }));

    // primaryScreen can be null when there is no screen; the dialog then keeps its default
    // position. Otherwise it is centred in the area left free by panels and taskbars.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(centred_in(area, size()));
    }
}

// With the box unticked, the dialog stays open and only reveals the error line.
void EulaDialog::on_accept() {
    if (!checkbox->isChecked()) {
        error_lbl->show();
        return;
    }
    // The flag is written before the dialog closes, so a later maybe_show_eula_dialog returns true
    // without showing it.
    update_home_config(Json{{"eula_accepted", true}});
    accept();
}

bool maybe_show_eula_dialog(QWidget* parent) {
    if (home_config_flag("eula_accepted")) return true;
    EulaDialog dlg(parent);
    // The dialog lives on the stack and exec blocks. Decline, Escape or closing the window give
    // Rejected, so this returns false.
    return dlg.exec() == QDialog::Accepted;
}

}  // namespace tv::ui
