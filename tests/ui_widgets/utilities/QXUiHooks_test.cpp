#include "core/utilities/QXAttributedTextHTML.h"

#include <gtest/gtest.h>

namespace {

// Markup that names a font gets it when it is installed (the test machines carry DejaVu).
TEST(QXUiHooks, FontsByFamilyOrFullNameFromTheFontDatabase) {
    using Weight = QXFontDescriptor::Weight;
    const auto sans = QXInstalledFontHook()("DejaVu Sans", 14);
    ASSERT_TRUE(sans);
    EXPECT_EQ(sans->family, "DejaVu Sans");
    EXPECT_EQ(sans->pointSize, 14);
    EXPECT_EQ(sans->weight, Weight::regular);
    EXPECT_FALSE(sans->italic);

    const auto bold = QXInstalledFontHook()("dejavu sans bold", 11);
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->family, "DejaVu Sans");
    EXPECT_EQ(bold->weight, Weight::bold);

    const auto mono = QXInstalledFontHook()("DejaVu Sans Mono", 12);
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->family, "DejaVu Sans Mono");

    for (const char *missing : {"No Such Font", "DejaVu Sans Wobbly", "", "DejaVu"})
        EXPECT_FALSE(QXInstalledFontHook()(missing, 12)) << missing;

    // Through the markup.
    const auto text = QXAttributedTextHTML::attributedStringFromHTML(
        QStringLiteral("<font name=\"DejaVu Sans Bold\" size=\"15\">x</font>"));
    ASSERT_TRUE(text);
    ASSERT_EQ(text->text(), "x");
    const auto font = text->attributesAt(0).font;
    ASSERT_TRUE(font);
    EXPECT_EQ(font->family, "DejaVu Sans");
    EXPECT_EQ(font->pointSize, 15);
}

} // namespace
