#pragma once
// One named value as a bar: name, bar over 0..max_val, the value, both in
// the colour of a palette name ("CYAN", "PURPLE", …).

#include <QWidget>

#include <string>

class QLabel;
class QProgressBar;

namespace tv::ui {

class SkillBar : public QWidget {
    Q_OBJECT
public:
    SkillBar(const QString& label, double value, const std::string& accent, double max_val = 100,
             QWidget* parent = nullptr);

    QLabel* name_label() const { return name_; }
    QProgressBar* bar() const { return bar_; }
    QLabel* value_text() const { return value_; }

private:
    QLabel* name_;
    QProgressBar* bar_;
    QLabel* value_;
};

}  // namespace tv::ui
