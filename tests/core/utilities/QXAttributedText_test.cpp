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

TEST(QXAttributedText, RemoveAndReplaceKeepTheOtherRuns) {
    QXAttributedText text(QStringLiteral("ab"), colored(1));
    text.append(QStringLiteral("cd"), colored(2));
    text.append(QStringLiteral("ef"), colored(3));
    text.replace(1, 4, QXAttributedText(QStringLiteral("XY"), underlined()));
    EXPECT_EQ(text.text(), QStringLiteral("aXYf"));
    EXPECT_EQ(text.runs(),
              (QList<QXAttributedText::Run>{{0, 1, colored(1)}, {1, 2, underlined()}, {3, 1, colored(3)}}));
    text.remove(3, 100); // clipped
    text.remove(-5, 1);  // clipped to nothing
    EXPECT_EQ(text.text(), QStringLiteral("aXY"));
    text.replace(1, 2, QXAttributedText(QStringLiteral("b"), colored(1))); // equal neighbours merge
    EXPECT_EQ(text.runs(), (QList<QXAttributedText::Run>{{0, 2, colored(1)}}));
    text.remove(-1, 2); // the part inside the text
    EXPECT_EQ(text.text(), QStringLiteral("b"));
}

TEST(QXAttributedText, NewAttributesMergeMemberByMember) {
    QXTextAttributes outer;
    outer.underlineStyle = QXUnderlineStyle::doubleLine;
    outer.shadow = QXTextShadow{QSizeF(1, 1), 2, std::nullopt};
    QXTextAttributes inner;
    inner.underlineColor = QXColorRef::fixed(5);
    inner.shadow = QXTextShadow{QSizeF(3, 3), 0, QXColorRef::fixed(6)};
    inner.kerning = 1;
    const QXTextAttributes merged = inner.mergedWith(outer);
    EXPECT_EQ(merged.underlineStyle, QXUnderlineStyle::doubleLine);
    EXPECT_EQ(merged.underlineColor, QXColorRef::fixed(5));
    EXPECT_EQ(merged.shadow, outer.shadow); // a shadow is replaced whole
    EXPECT_EQ(merged.kerning, 1);
    EXPECT_FALSE(merged.isEmpty());
}

TEST(QXAttributedText, AttributesOfSubStringIgnoreCaseAndAccents) {
    const struct {
        const char *text;
        const char *subString;
        qsizetype start, length; // -1: nothing changes
    } cases[] = {
        {"Caf\u00E9 Latte caf\u00E9", "CAFE", 0, 4},
        {"r\u00E9sum\u00E9 of RESUME", "resume", 0, 6},
        {"price 12.5", "12.5", 6, 4},
        {"price", "cost", -1, 0},
        {"price", "", -1, 0},
    };
    for (const auto &c : cases) {
        QXAttributedText text(QString::fromUtf8(c.text));
        text.addTextColor(QXColorRef::fixed(9), QString::fromUtf8(c.subString));
        if (c.start < 0) {
            EXPECT_TRUE(text.attributedRuns().isEmpty()) << c.text;
        } else {
            EXPECT_EQ(text.attributedRuns(), (QList<QXAttributedText::Run>{{c.start, c.length, colored(9)}}))
                << c.text;
        }
    }
    QXAttributedText text(QStringLiteral("Hello"));
    text.addTextFont(std::nullopt, QStringLiteral("Hello"));
    text.addTextColor(std::nullopt, QStringLiteral("Hello"));
    EXPECT_TRUE(text.attributedRuns().isEmpty());
    text.addTextFont(QXDigitFontDescriptor(9), QStringLiteral("ELL"));
    EXPECT_EQ(text.attributesAt(1).font, QXDigitFontDescriptor(9));
    EXPECT_FALSE(text.attributesAt(0).font);
}

TEST(QXAttributedText, ImageAttachmentsMoveByTheOffset) {
    const QXImageRef icon{QStringLiteral("arrow"), QSizeF(8, 8)};
    EXPECT_EQ(icon.textAttachmentWithOffsetCreator(),
              (QXTextAttachment{QStringLiteral("arrow"), QSizeF(8, 8), 0, 0}));
    const QXAttributedText lowered = icon.attributeStringWithOffsetCreator([] { return QPointF(0, -3); });
    EXPECT_EQ(lowered.text(), QStringLiteral("\uFFFC"));
    EXPECT_EQ(lowered.attributesAt(0).attachment->baselineOffset, -3);
}

} // namespace QXAttributedTextTest
