#pragma once
// The bottom line of a running game: the message line through which pages
// report, and the buttons to leave, see the statistics, save and end the
// week. F11 pressed on it switches full screen and remembers the choice.

#include <QWidget>

class QLabel;
class QPushButton;

namespace tv::ui {

class FooterBar : public QWidget {
    Q_OBJECT
public:
    explicit FooterBar(QWidget* parent = nullptr);

    // Shows the text in the colour; every call empties the line 5 s later,
    // whatever it shows by then.
    void set_msg(const QString& text, const QString& color = "#3CDC64");
    // Sets the four button texts again in the current language.
    void retranslate();

    QLabel* msg_lbl;
    QPushButton* exit_btn;
    QPushButton* stats_btn;
    QPushButton* save_btn;
    QPushButton* week_btn;

    const QString& msg_color() const { return msg_color_; }

Q_SIGNALS:
    void sig_end_week();
    void sig_save();
    void sig_stats();
    void sig_exit();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paint_msg();
    QString msg_color_;
};

}  // namespace tv::ui
