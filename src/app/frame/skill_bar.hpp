#pragma once
// One named value as a bar: name, bar over 0..max_val, the value.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace tv::ui {

class SkillBar : public QWidget {
    Q_OBJECT
public:
    SkillBar(const QString& label, double value, const QString& color, double max_val = 100,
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
