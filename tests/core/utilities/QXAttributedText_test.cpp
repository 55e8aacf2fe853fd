#include "core/utilities/QXAttributedText.h"

#include <gtest/gtest.h>

namespace QXAttributedTextTest {

QXTextAttributes colored(quint32 argb) {
    QXTextAttributes a;
    a.foregroundColor = QXColorRef::fixed(argb);
    return a;
}

QXTextAttributes underlined() {
    QXTextAttributes a;
    a.underline = true;
    return a;
}

TEST(QXAttributedText, AddingAttributesSplitsAndMergesRuns) {
    QXAttributedText text(QStringLiteral("abcdef"), colored(1));
    text.addAttributes(underlined(), 2, 2);
    ASSERT_EQ(text.runs().size(), 3);
    EXPECT_EQ(text.runs()[0], (QXAttributedText::Run{0, 2, colored(1)}));
    EXPECT_EQ(text.runs()[1].start, 2);
    EXPECT_EQ(text.runs()[1].attributes.foregroundColor, QXColorRef::fixed(1)); // kept
    EXPECT_EQ(text.runs()[1].attributes.underline, true);
    EXPECT_EQ(text.runs()[2], (QXAttributedText::Run{4, 2, colored(1)}));

    text.addAttributes(colored(2)); // over the whole text: the colour changes everywhere
    EXPECT_EQ(text.attributesAt(3).foregroundColor, QXColorRef::fixed(2));
    EXPECT_EQ(text.attributesAt(3).underline, true);
    EXPECT_EQ(text.runs().size(), 3);

    text.setAttributes(colored(2), 0, 100); // clipped to the text; equal neighbours merge
    EXPECT_EQ(text.runs(), (QList<QXAttributedText::Run>{{0, 6, colored(2)}}));
    text.addAttributes(underlined(), 4, -3); // an empty range changes nothing
    EXPECT_EQ(text.runs().size(), 1);
}

TEST(QXAttributedText, AppendInsertImagesAndParts) {
    QXAttributedText text(QStringLiteral("Price "));
    text.append(QStringLiteral("12.5"), colored(3));
    text.insert(0, QXAttributedText::image({QStringLiteral("icon.hk"), QSizeF(12, 12), -2}));
    EXPECT_EQ(text.text(), QStringLiteral("\uFFFCPrice 12.5"));
    ASSERT_EQ(text.runs().size(), 3);
    EXPECT_EQ(text.attributesAt(0).attachment->imageIdentifier, QStringLiteral("icon.hk"));
    EXPECT_TRUE(text.attributesAt(1).isEmpty());
    EXPECT_EQ(text.attributedRuns().size(), 2);
    EXPECT_EQ(text.runs()[2], (QXAttributedText::Run{7, 4, colored(3)}));

    const QXAttributedText part = text.mid(5, 4);
    EXPECT_EQ(part.text(), QStringLiteral("e 12"));
    EXPECT_EQ(part.runs(), (QList<QXAttributedText::Run>{{0, 2, {}}, {2, 2, colored(3)}}));
    EXPECT_TRUE(text.mid(20, 3).isEmpty());
}

} // namespace QXAttributedTextTest
