#include "terminal/settings/preferences/QXPrefrenceBaseView.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace QXPrefrenceBaseViewTest {

class CaptionRow : public QXPrefrenceBaseView {
public:
    int runs = 0;
    QLabel *caption = nullptr;

protected:
    void subInitalize() override {
        ++runs;
        caption = new QLabel(QStringLiteral("caption"), this);
    }
};

TEST(QXPrefrenceBaseView, ARowMadeWithAFrameHasItsContentAtOnceAndBuildsItOnce) {
    auto *plain = QXPrefrenceBaseView::withFrame<QXPrefrenceBaseView>(QRect(5, 6, 300, 40));
    EXPECT_EQ(plain->geometry(), QRect(5, 6, 300, 40));
    EXPECT_TRUE(plain->children().isEmpty() || plain->findChildren<QWidget *>().isEmpty());
    delete plain;

    auto *row = QXPrefrenceBaseView::withFrame<CaptionRow>(QRect(0, 0, 300, 40));
    ASSERT_NE(row->caption, nullptr);
    EXPECT_EQ(row->caption->parent(), row);
    row->subInitalizeIfNeeded();
    row->show();
    EXPECT_EQ(row->runs, 1);
    delete row;
}

} // namespace QXPrefrenceBaseViewTest
