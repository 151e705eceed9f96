#pragma once
// The base of every page: the page picture (`game_bg.png`) scaled to cover
// and darkened, or the plain BG colour while there is no picture. Its
// transparent style lets the picture show through every child that sets no
// background of its own.

#include <QWidget>

namespace tv::ui {

class BgWidget : public QWidget {
    Q_OBJECT
public:
    explicit BgWidget(QWidget* parent = nullptr);

    // Forgets the held picture so the next paint looks for it again (tests,
    // and the editor after replacing it).
    static void forget_picture();

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tv::ui
