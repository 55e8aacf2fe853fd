// The survey's two-part title: an empty 16-point regular digit-font title in C101 and a
// 12-point note in C120.
#include "terminal/diagnostics/QXRateContentViewController.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXXLabel.h"

#include <gtest/gtest.h>

namespace rate_combo_label_test {

TEST(QXRateContentComboLabelTest, labelsStartEmptyInTheirFontsAndColours) {
    QXRateContentViewController::ComboLabel combo(QRect(0, 0, 300, 24));
    const struct {
        QXXLabel *label;
        int pixelSize;
        QColor color;
    } rows[] = {
        {combo.firstLabel(), 16, QXPalette::C101().correctParam()},
        {combo.secondLabel(), 12, QXPalette::C120().correctParam()},
    };
    for (const auto &row : rows) {
        ASSERT_NE(row.label, nullptr);
        EXPECT_EQ(row.label->parentWidget(), &combo);
        EXPECT_TRUE(row.label->text().isEmpty());
        EXPECT_EQ(row.label->font().pixelSize(), row.pixelSize);
        EXPECT_EQ(row.label->font().weight(), QFont::Normal);
        EXPECT_EQ(row.label->font().family(), QXDigitFont(row.pixelSize).family()) << "digits of equal width";
        EXPECT_EQ(app_textColor(row.label), row.color);
    }
}

} // namespace rate_combo_label_test
