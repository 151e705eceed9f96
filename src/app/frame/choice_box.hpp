#pragma once
// A choice from a short list that costs one widget: it shows the chosen
// entry as a closed combo box does and opens the entries as a menu when
// pressed. A combo box builds nine widgets of its own, more than a list
// of cards holding one each can afford when the page opens.

#include <QPushButton>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace tv::ui {

class ChoiceBox : public QPushButton {
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget* parent = nullptr);

    // The first entry added becomes the chosen one.
    void addItem(const QString& text, const QVariant& data = {});
    int count() const { return int(items_.size()); }
    int currentIndex() const { return current_; }
    // Chooses an entry (none for an index out of range) and says so.
    void setCurrentIndex(int index);
    QString currentText() const;
    QVariant currentData() const;
    QString itemText(int index) const;

Q_SIGNALS:
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void open_menu();
    std::vector<std::pair<QString, QVariant>> items_;
    int current_ = -1;
};

}  // namespace tv::ui
