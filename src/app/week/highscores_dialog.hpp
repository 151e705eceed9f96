#pragma once
// The highscores dialog (the local top 20 of this computer, the global top
// 10 of the online service and the way to take part in it) and the consent
// dialog that explains what is sent and asks for a name and the user's
// agreement. Both talk to the service only through HighscoreClient, and only
// after the consent is stored.

#include <QDialog>
#include <QPointer>

#include <vector>

#include "app/frame/page_context.hpp"
#include "core/base/json_io.hpp"
#include "core/game/highscore_submission.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace tv::ui {

class HighscoreClient;
struct UploadResult;

// The window's context for as long as the window lives: an upload may
// answer after the window has gone.
struct LiveContext {
    WindowContext* ctx = nullptr;
    QPointer<QWidget> alive;
    explicit LiveContext(WindowContext& c) : ctx(&c), alive(c.dialog_parent()) {}
    explicit operator bool() const { return ctx && alive; }
    WindowContext* operator->() const { return ctx; }
    WindowContext& operator*() const { return *ctx; }
};

class HighscoresDialog : public QDialog {
    Q_OBJECT
public:
    // Loads the local list and, with consent, asks for the global one; the
    // dialog shows at once and the global area fills in when the list comes
    // within the wait, else it shows the offline line.
    explicit HighscoresDialog(WindowContext& app, QWidget* parent = nullptr);
    ~HighscoresDialog() override;

    // The global-participation button was pressed (the caller opens the
    // consent dialog once this one is closed).
    bool consent_requested() const { return consent_requested_; }

    // The upload button's action.
    void _upload();

private:
    void build_local(QVBoxLayout* lay, const Json& entries);
    void build_global_area(QVBoxLayout* lay);
    void fill_global(const std::vector<GlobalScoreRow>& rows);
    void show_offline();
    void upload_finished(const UploadResult& r);

    LiveContext app_;
    Json entries_;
    HighscoreClient* client_ = nullptr;
    QVBoxLayout* global_lay_ = nullptr;
    QTimer* wait_ = nullptr;
    bool global_settled_ = false;
    bool consent_requested_ = false;
    QPushButton* upload_btn_ = nullptr;
    QLabel* status_ = nullptr;
};

class ConsentDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConsentDialog(WindowContext& app, QWidget* parent = nullptr);

    // The agreement button: checks the box and the name, stores the consent
    // and closes as accepted; the first upload follows when a game runs.
    void _submit();
    // The decline button: stores the refusal and closes as rejected.
    void _decline();

private:
    void refuse(const QString& text);

    LiveContext app_;
    QLineEdit* name_ = nullptr;
    QCheckBox* box_ = nullptr;
    QLabel* feedback_ = nullptr;
};

// What the start menu's highscores button runs: adds the running game's
// standing ("laufend") when a game is being played, shows the dialog modal,
// and opens the consent dialog 100 ms after it when that was asked for.
void show_highscores_dialog(WindowContext& app);

// The consent dialog, modal, over `parent_dlg` or else the main window.
// Returns whether the user consented.
bool _consent_dialog(WindowContext& app, QWidget* parent_dlg = nullptr);

}  // namespace tv::ui
