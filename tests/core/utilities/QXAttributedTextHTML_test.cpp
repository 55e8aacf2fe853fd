#include "core/utilities/QXAttributedTextHTML.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cmath>
#include <functional>
#include <vector>

namespace QXAttributedTextHTMLTest {

using W = QXFontDescriptor::Weight;

const QXFontDescriptor kNormal = QXDigitFontDescriptor(13);
const QXFontDescriptor kBold = QXDigitFontDescriptor(13, W::bold);

QXTextAttributes at(const QXAttributedText &text, const QString &part) {
    const qsizetype index = text.text().indexOf(part);
    EXPECT_GE(index, 0) << part.toStdString();
    return text.attributesAt(index);
}

// The attributes of `part`, which must be one run of its own or lie inside one.
struct HTMLCase {
    const char *name;
    QString markup;
    QString text;
    std::function<void(const QXAttributedText &)> check;
};

class QXAttributedTextHTMLConvert : public ::testing::Test {
protected:
    QXAttributedText convert(const QString &markup) {
        const auto text = QXAttributedTextHTML::attributedStringFromHTML(markup, m_configs);
        EXPECT_TRUE(text.has_value());
        return text.value_or(QXAttributedText());
    }
    std::shared_ptr<QXAttributeConfigs> m_configs = std::make_shared<QXAttributeConfigs>();
};

TEST_F(QXAttributedTextHTMLConvert, SnippetTable) {
    const std::vector<HTMLCase> cases = {
        {"text and bold inside the implied paragraph", "hello<b>world</b>", "helloworld",
         [](const QXAttributedText &t) {
             ASSERT_EQ(t.runs().size(), 2);
             EXPECT_EQ(t.runs()[0].length, 5);
             EXPECT_EQ(t.runs()[0].attributes.font, kNormal);
             EXPECT_EQ(t.runs()[1].attributes.font, kBold);
             for (const auto &run : t.runs())
                 EXPECT_EQ(run.attributes.paragraphStyle, QXParagraphStyle());
         }},
        {"strong like b, nested styles", "<strong>a<u>b</u></strong>c", "abc",
         [](const QXAttributedText &t) {
             EXPECT_EQ(at(t, "a").font, kBold);
             EXPECT_EQ(at(t, "b").font, kBold);
             EXPECT_EQ(at(t, "b").underlineStyle, QXUnderlineStyle::single);
             EXPECT_FALSE(at(t, "a").underlineStyle);
             EXPECT_EQ(at(t, "c").font, kNormal);
         }},
        {"font colour and size", "<font color=\"#112233\" size=\"14\">x</font>", "x",
         [](const QXAttributedText &t) {
             EXPECT_EQ(at(t, "x").font, QXDigitFontDescriptor(14));
             EXPECT_EQ(at(t, "x").foregroundColor, QXColorRef::fixed(0xFF112233));
         }},
        {"colour names are not read without a hook",
         "<font color=\"red\" backgroundcolor=\"0x00ff00\">x</font>", "x",
         [](const QXAttributedText &t) {
             EXPECT_FALSE(at(t, "x").foregroundColor);
             EXPECT_EQ(at(t, "x").backgroundColor, QXColorRef::fixed(0xFF00FF00));
             EXPECT_EQ(at(t, "x").font, kNormal); // no name, size or weight: no font from the element
         }},
        {"font weight and size",
         "<font weight=\"semibold\" size=\"15.5pt\">a</font><font weight=\"fat\">b</font>", "ab",
         [](const QXAttributedText &t) {
             EXPECT_EQ(at(t, "a").font, QXDigitFontDescriptor(15.5, W::semibold));
             EXPECT_EQ(at(t, "b").font, QXDigitFontDescriptor(13, W::regular));
         }},
        {"the enclosing colour wins", "<font color=\"FF0000\"><font color=\"00FF00\">x</font>y</font>", "xy",
         [](const QXAttributedText &t) {
             EXPECT_EQ(at(t, "x").foregroundColor, QXColorRef::fixed(0xFFFF0000));
             EXPECT_EQ(at(t, "y").foregroundColor, QXColorRef::fixed(0xFFFF0000));
         }},
        {"underline styles and colour",
         "<u style=\"double dot\">a</u><u>b</u><u style=\"solid\" color=\"#0000ff\">c</u>"
         "<u style=\"Double dashDot byWord\">d</u>",
         "abcd",
         [](const QXAttributedText &t) {
             EXPECT_EQ(at(t, "a").underlineStyle, 0x0109u);
             EXPECT_EQ(at(t, "b").underlineStyle, 0x01u);
             EXPECT_EQ(at(t, "c").underlineStyle, 0x01u);
             EXPECT_EQ(at(t, "c").underlineColor, QXColorRef::fixed(0xFF0000FF));
             EXPECT_EQ(at(t, "d").underlineStyle, 0x0300u | 0x8000u); // words match exactly
         }},
        {"strike-through", "<strike color=\"#010203\">a</strike>", "a",
         [](const QXAttributedText &t) {
             EXPECT_EQ(at(t, "a").strikethrough, true);
             EXPECT_EQ(at(t, "a").strikethroughColor, QXColorRef::fixed(0xFF010203));
         }},
        {"stroke", "<stroke width=\"-3\" solid>a</stroke><stroke color=\"000000\">b</stroke>", "ab",
         [](const QXAttributedText &t) {
             EXPECT_EQ(at(t, "a").strokeWidth, -3);
             EXPECT_EQ(at(t, "a").strokeColor, QXColorRef::fixed(0xFF800080));
             EXPECT_EQ(at(t, "b").strokeWidth, 1);
             EXPECT_EQ(at(t, "b").strokeColor, QXColorRef::fixed(0xFF000000));
         }},
        {"shadow",
         "<shadow offset=\"{2,-3}\" blurradius=\"4\" color=\"#0000FF\">a</shadow><shadow>b</shadow>"
         "<shadow color=\"none\">c</shadow>",
         "abc",
         [](const QXAttributedText &t) {
             EXPECT_EQ(at(t, "a").shadow, (QXTextShadow{QSizeF(2, -3), 4, QXColorRef::fixed(0xFF0000FF)}));
             EXPECT_EQ(at(t, "b").shadow, (QXTextShadow{QSizeF(0, 0), 2, QXColorRef::fixed(0xFF000000)}));
             ASSERT_TRUE(at(t, "c").shadow);
             EXPECT_FALSE(at(t, "c").shadow->color);
         }},
        {"paragraph style",
         "<p align=\"Center\" linebreakmode=\"TruncatingTail\" headindent=\"4.5pt\" "
         "linespacing=\"x\" paragraphspacing=\"6\">t</p>",
         "t",
         [](const QXAttributedText &t) {
             QXParagraphStyle style;
             style.alignment = QXTextAlignment::center;
             style.lineBreakMode = QXLineBreakMode::byTruncatingTail;
             style.headIndent = 4.5;
             style.paragraphSpacing = 6;
             EXPECT_EQ(at(t, "t").paragraphStyle, style);
         }},
        {"custom values; a value that is no number sets nothing",
         "<custom kern=\"1.5\" baselineoffset=\"-2\" ligature=\"abc\" verticalglyphform=\"1\">x</custom>",
         "x",
         [](const QXAttributedText &t) {
             EXPECT_EQ(at(t, "x").kerning, 1.5);
             EXPECT_EQ(at(t, "x").baselineOffset, -2);
             EXPECT_EQ(at(t, "x").verticalGlyphForm, 1);
             EXPECT_FALSE(at(t, "x").ligature);
         }},
        {"element names match whole names only", "<s>a</s><e>b</e><bb>c</bb>", "abc",
         [](const QXAttributedText &t) {
             for (const char *part : {"a", "b", "c"})
                 EXPECT_EQ(at(t, part).font, kNormal) << part;
         }},
        {"entities", "a &amp; b &lt;c&gt; &copy;&nbsp;&#x4E2D;&#25991;", "a & b <c> \u00A9\u00A0\u4E2D\u6587",
         [](const QXAttributedText &t) { EXPECT_EQ(t.attributedRuns().size(), 1); }},
        {"line break", "a<br>b<br/>", "a\nb\n",
         [](const QXAttributedText &t) {
             EXPECT_EQ(at(t, "a").font, kNormal);
             EXPECT_FALSE(at(t, "\n").font); // the break itself is plain
         }},
        {"misnested tags", "<b>bold <i>both</b> rest", "bold both rest",
         [](const QXAttributedText &t) {
             EXPECT_EQ(at(t, "bold").font, kBold);
             EXPECT_EQ(at(t, "rest").font, kNormal);
         }},
        {"unclosed element and stray brackets", "<font color=#FF0000>red < 5 >", "red < 5 >",
         [](const QXAttributedText &t) {
             EXPECT_EQ(at(t, "red").foregroundColor, QXColorRef::fixed(0xFFFF0000));
         }},
        {"comments add no text", "a<!-- hidden -->b", "ab", nullptr},
        {"links only for http, https and mailto",
         "<a href=\"https://x.com/a?b=1\">w</a><a href=\"javascript:alert(1)\">j</a>"
         "<a href=\"file:///etc/passwd\">f</a><a href=\" MAILTO:me@x.com\">m</a><a "
         "href=\"quarn://order\">q</a>"
         "<a href=\"/relative\">r</a><a>n</a>",
         "wjfmqrn",
         [](const QXAttributedText &t) {
             EXPECT_EQ(at(t, "w").link, QStringLiteral("https://x.com/a?b=1"));
             EXPECT_EQ(at(t, "m").link, QStringLiteral("MAILTO:me@x.com"));
             for (const char *dropped : {"j", "f", "q", "r", "n"}) {
                 EXPECT_FALSE(at(t, dropped).link) << dropped;
                 EXPECT_EQ(at(t, dropped).font, kNormal) << dropped; // the text stays
             }
         }},
        {"a link covers styled content too", "<a href=\"http://x\"><b>bold</b> tail</a>", "bold tail",
         [](const QXAttributedText &t) {
             EXPECT_EQ(at(t, "bold").link, QStringLiteral("http://x"));
             EXPECT_EQ(at(t, "tail").link, QStringLiteral("http://x"));
             EXPECT_EQ(at(t, "bold").font, kBold);
         }},
    };
    for (const HTMLCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QXAttributedText text = convert(c.markup);
        EXPECT_EQ(text.text(), c.text);
        if (c.check) c.check(text);
    }
}

TEST_F(QXAttributedTextHTMLConvert, NullEmptyAndPlainInput) {
    EXPECT_FALSE(QXAttributedTextHTML::attributedStringFromHTML(QString(), m_configs));
    const auto empty = QXAttributedTextHTML::attributedStringFromHTML(QStringLiteral(""), m_configs);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
    // Without a configuration the shared default one applies.
    const auto shared = QXAttributedTextHTML::attributedStringFromHTML(QStringLiteral("<b>x</b>"));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->attributesAt(0).font, QXAttributeConfigs::sharedDefaultConfig()->boldFont());
}

TEST_F(QXAttributedTextHTMLConvert, MarkupTooDeepForTheParserComesBackWhole) {
    auto nested = [](int depth) {
        QString markup;
        for (int i = 0; i < depth; ++i)
            markup += QStringLiteral("<font size=\"9\">");
        return markup + QStringLiteral("deep");
    };
    const QXAttributedText parsed = convert(nested(200));
    EXPECT_EQ(parsed.text(), QStringLiteral("deep"));
    EXPECT_EQ(parsed.attributesAt(0).font, QXDigitFontDescriptor(9));
    // The parser stops at its nesting limit and drops the rest; the text must not go with it.
    const QString deep = nested(20000);
    const QXAttributedText whole = convert(deep);
    EXPECT_EQ(whole.text(), deep);
    EXPECT_TRUE(whole.attributedRuns().isEmpty());
}

TEST_F(QXAttributedTextHTMLConvert, DeepNodeTreesConvertWithoutRecursingWithoutBound) {
    xmlDoc *document = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
    xmlNode *root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("b"));
    xmlDocSetRootElement(document, root);
    xmlNode *parent = root;
    for (int i = 0; i < 50000; ++i)
        parent = xmlAddChild(parent, xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("i")));
    xmlAddChild(parent, xmlNewText(reinterpret_cast<const xmlChar *>("deep")));
    const QXAttributedText text = QXAttributedTextHTML::attributedStringFromNode(root, m_configs.get());
    EXPECT_EQ(text.text(), QStringLiteral("deep"));
    EXPECT_EQ(text.attributesAt(0).font, kBold);
    xmlFreeDoc(document);
}

TEST_F(QXAttributedTextHTMLConvert, ImagesFromTheMapTheCreatorAndTheApplication) {
    m_configs->setImagesMap({{QStringLiteral("n"), QXImageRef{QStringLiteral("icon.n"), QSizeF(10, 10)}}});
    const QXAttributedText sized = convert(QStringLiteral("a<img src=\"n\" height=\"20\">"));
    EXPECT_EQ(sized.text(), QStringLiteral("a\uFFFC"));
    EXPECT_EQ(sized.attributesAt(1).attachment,
              (QXTextAttachment{QStringLiteral("icon.n"), QSizeF(10, 20), -10, 0}));
    const QXAttributedText placed = convert(QStringLiteral("<image src=\"n\" x=\"1\" y=\"2\" width=\"30\">"));
    EXPECT_EQ(placed.attributesAt(0).attachment,
              (QXTextAttachment{QStringLiteral("icon.n"), QSizeF(30, 10), 2, 1}));

    // Unknown names come from the application's images, else nothing is added.
    EXPECT_EQ(convert(QStringLiteral("x<img src=\"app\">")).text(), QStringLiteral("x"));
    EXPECT_EQ(convert(QStringLiteral("x<img>")).text(), QStringLiteral("x"));
    const QXHookOverride app = QXApplicationImageHook().override([](const QString &name) {
        return name == u"app" ? std::optional(QXImageRef{QStringLiteral("res.app"), QSizeF(8, 6)})
                              : std::nullopt;
    });
    EXPECT_EQ(convert(QStringLiteral("<img src=\"app\">")).attributesAt(0).attachment,
              (QXTextAttachment{QStringLiteral("res.app"), QSizeF(8, 6), -3, 0}));

    // The creator's attachment is used as it is, before any lookup.
    const QXTextAttachment made{QStringLiteral("made"), QSizeF(1, 2), 3, 4};
    m_configs->setAttatchmentCreator(
        [&](const QString &source) { return source == u"n" ? std::optional(made) : std::nullopt; });
    EXPECT_EQ(convert(QStringLiteral("<img src=\"n\" height=\"50\">")).attributesAt(0).attachment, made);
    EXPECT_EQ(convert(QStringLiteral("<img src=\"app\">")).attributesAt(0).attachment->imageIdentifier,
              QStringLiteral("res.app"));
}

TEST_F(QXAttributedTextHTMLConvert, FontsByNameNeedTheInstalledFont) {
    // No font database answers: a name alone gives no font, and there is no italic font.
    EXPECT_FALSE(m_configs->italicFont());
    QXAttributedText text = convert(QStringLiteral("<i>a</i><font name=\"Arial\" size=\"20\">b</font>"));
    EXPECT_EQ(at(text, "a").font, kNormal);
    EXPECT_EQ(at(text, "b").font, kNormal);

    const QXHookOverride fonts = QXInstalledFontHook().override([](const QString &name, double size) {
        if (name == u"Arial") return std::optional(QXFontDescriptor{QStringLiteral("Arial"), size});
        if (name == u"Arial Italic")
            return std::optional(QXFontDescriptor{QStringLiteral("Arial"), size, W::regular, false, true});
        return std::optional<QXFontDescriptor>();
    });
    text = convert(QStringLiteral("<em>a</em><font name=\"Arial\" size=\"20\">b</font>"));
    EXPECT_EQ(at(text, "a").font, (QXFontDescriptor{QStringLiteral("Arial"), 13, W::regular, false, true}));
    EXPECT_EQ(at(text, "b").font, (QXFontDescriptor{QStringLiteral("Arial"), 20}));
}

TEST_F(QXAttributedTextHTMLConvert, CustomAndUnrecognizedBlocks) {
    struct Call {
        QString element;
        QXHTMLAttributeMap attributes;
        QXIndexRange range;
    };
    std::vector<Call> calls;
    m_configs->setUnrecognizedBlock([&](QXAttributedText &, const QString &element,
                                        const QXHTMLAttributeMap &attributes, const QXIndexRange &range) {
        calls.push_back({element, attributes, range});
    });
    convert(QStringLiteral("<span DATA-X=\"1\" bare>ab</span><b>c</b>"));
    // html and body are implied; p has a rule, b too.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].element, QStringLiteral("span"));
    EXPECT_EQ(calls[0].attributes, (QXHTMLAttributeMap{{"data-x", "1"}, {"bare", ""}}));
    EXPECT_EQ(calls[0].range, (QXIndexRange{0, 2}));
    EXPECT_EQ(calls[1].element, QStringLiteral("body"));
    EXPECT_EQ(calls[2].element, QStringLiteral("html"));

    // A custom block replaces every rule and may change the text.
    m_configs->setCustomBlock(
        [](QXAttributedText &text, const QString &element, const QXHTMLAttributeMap &, const QXIndexRange &) {
            if (element == u"b") text.append(QStringLiteral("!"));
        });
    const QXAttributedText text = convert(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(text.text(), QStringLiteral("x!"));
    EXPECT_EQ(at(text, "x").font, kNormal);
    EXPECT_FALSE(at(text, "x").paragraphStyle);
}

TEST(QXAttributedTextHTML, ColorFromHexString) {
    QXAttributeConfigs configs;
    const struct {
        QString text;
        std::optional<QXColorRef> color;
    } cases[] = {
        {"#112233", QXColorRef::fixed(0xFF112233)},
        {"0xAbCdEf", QXColorRef::fixed(0xFFABCDEF)},
        {"colour 123456 and 654321", QXColorRef::fixed(0xFF123456)},
        {"#123", std::nullopt}, // three digits are not read
        {"red", std::nullopt},
        {"", std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QXAttributedTextHTML::colorFromHexString(c.text, &configs), c.color)
            << c.text.toStdString();

    configs.setColorBlock([](const QString &text) {
        return text.startsWith(u'C') ? std::optional(QXColorRef::theme(text)) : std::nullopt;
    });
    EXPECT_EQ(QXAttributedTextHTML::colorFromHexString("C101", &configs), QXColorRef::theme("C101"));
    EXPECT_EQ(QXAttributedTextHTML::colorFromHexString("#AABBCC", &configs), QXColorRef::fixed(0xFFAABBCC));
    EXPECT_EQ(QXAttributedTextHTML::colorFromHexString("#AABBCC", nullptr), QXColorRef::fixed(0xFFAABBCC));
}

TEST(QXAttributedTextHTML, FontWithName) {
    const QXHookOverride fonts = QXInstalledFontHook().override([](const QString &name, double size) {
        return name == u"Known" ? std::optional(QXFontDescriptor{name, size}) : std::nullopt;
    });
    const struct {
        QString name, size, weight;
        std::optional<QXFontDescriptor> font;
    } cases[] = {
        {QString(), QString(), QString(), std::nullopt},
        {"Known", "16", "heavy", QXDigitFontDescriptor(16, W::heavy)}, // a weight ignores the name
        {QString(), QString(), "ultralight", QXDigitFontDescriptor(13, W::ultralight)},
        {QString(), QString(), "Bold", QXDigitFontDescriptor(13, W::regular)}, // compared exactly
        {"Known", "11", QString(), QXFontDescriptor{"Known", 11}},
        {"Known", QString(), QString(), QXFontDescriptor{"Known", 13}},
        {"Missing", "11", QString(), std::nullopt},
        {QString(), "9", QString(), QXDigitFontDescriptor(9)},
        {QString(), "0", QString(), QXDigitFontDescriptor(13)}, // no size: the system size
        {QString(), "big", QString(), QXDigitFontDescriptor(13)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QXAttributedTextHTML::fontWithName(c.name, c.size, c.weight), c.font)
            << c.name.toStdString() << "/" << c.size.toStdString() << "/" << c.weight.toStdString();
}

TEST(QXAttributedTextHTML, ConfigsMakeTheirDefaultsOnFirstRead) {
    QXAttributeConfigs configs;
    EXPECT_EQ(configs.normalFont(), kNormal);
    EXPECT_EQ(configs.boldFont(), kBold);
    EXPECT_TRUE(configs.imagesMap().isEmpty());
    const auto inner = configs.defaultConfig();
    EXPECT_EQ(configs.defaultConfig(), inner); // kept
    configs.setBoldFont(std::nullopt);
    EXPECT_EQ(configs.boldFont(), kBold); // unset: made again
    EXPECT_EQ(QXAttributeConfigs::shared(), QXAttributeConfigs::shared());
    EXPECT_EQ(QXAttributeConfigs::sharedDefaultConfig(), QXAttributeConfigs::shared()->defaultConfig());
}

TEST(QXAttributedTextHTML, ReplaceHTMLLinksFromString) {
    // Single- and double-quoted addresses, any letter case; the rest stays unstyled.
    const QXAttributedText text = QXAttributedTextHTML::replaceHTMLLinksFromString(
        QStringLiteral("Tap <a href='https://x.com/help'>here</a> or <A HREF=\"mailto:a@b.c'>mail</A> now"));
    EXPECT_EQ(text.text(), QStringLiteral("Tap here or mail now"));
    QXTextAttributes link;
    link.foregroundColor = QXColorRef::fixed(0xFF0000FF);
    link.link = QStringLiteral("https://x.com/help");
    EXPECT_EQ(text.runs(), (QList<QXAttributedText::Run>{
                               {0, 4, {}},
                               {4, 4, link},
                               {8, 4, {}},
                               {12, 4,
                                [] {
                                    QXTextAttributes mail;
                                    mail.foregroundColor = QXColorRef::fixed(0xFF0000FF);
                                    mail.link = QStringLiteral("mailto:a@b.c");
                                    return mail;
                                }()},
                               {16, 4, {}},
                           }));

    // Addresses that are no URL, or of another scheme, keep their blue text without a link.
    const QXAttributedText unsafe = QXAttributedTextHTML::replaceHTMLLinksFromString(
        QStringLiteral("<a href=\"javascript:alert(1)\">j</a><a href=\"http://bad host\">b</a>"));
    EXPECT_EQ(unsafe.text(), QStringLiteral("jb"));
    EXPECT_EQ(unsafe.runs().size(), 1);
    EXPECT_FALSE(unsafe.attributesAt(0).link);
    EXPECT_EQ(unsafe.attributesAt(0).foregroundColor, QXColorRef::fixed(0xFF0000FF));

    // The four-argument form: base attributes outside, link colour and font on the links.
    const QXFontDescriptor font = QXDigitFontDescriptor(12);
    const QXAttributedText styled = QXAttributedTextHTML::replaceHTMLLinksFromString(
        QStringLiteral("a <a href=\"http://q.com\">b</a> <a href=\"file:///x\">c</a>"),
        QXColorRef::theme("C101"), QXColorRef::theme("C201"), font);
    EXPECT_EQ(styled.text(), QStringLiteral("a b c"));
    EXPECT_EQ(at(styled, "a").foregroundColor, QXColorRef::theme("C101"));
    EXPECT_EQ(at(styled, "a").font, font);
    EXPECT_EQ(at(styled, "b").foregroundColor, QXColorRef::theme("C201"));
    EXPECT_EQ(at(styled, "b").link, QStringLiteral("http://q.com"));
    EXPECT_EQ(at(styled, "b").font, font);
    EXPECT_FALSE(at(styled, "c").link);

    // Only a text colour: default blue links over the coloured text.
    const QXAttributedText colored = QXAttributedTextHTML::replaceHTMLLinksFromString(
        QStringLiteral("x <a href=\"http://q\">y</a>"), QXColorRef::theme("C101"));
    EXPECT_EQ(at(colored, "x").foregroundColor, QXColorRef::theme("C101"));
    EXPECT_EQ(at(colored, "y").foregroundColor, QXColorRef::fixed(0xFF0000FF));

    // A builder's answer is used as it is, except a link of another scheme.
    const QXAttributedText built = QXAttributedTextHTML::replaceHTMLLinksFromString(
        QStringLiteral("<a href=\"one\">1</a><a href=\"two\">2</a>"), std::nullopt,
        [](const QString &address) {
            QXTextAttributes a;
            a.underline = true;
            a.link = address == u"one" ? QStringLiteral("https://one") : QStringLiteral("ftp://two");
            return a;
        });
    EXPECT_EQ(at(built, "1").link, QStringLiteral("https://one"));
    EXPECT_FALSE(at(built, "2").link);
    EXPECT_EQ(at(built, "2").underline, true);
    EXPECT_EQ(QXAttributedTextHTML::replaceHTMLLinksFromString(QStringLiteral("no links")).text(),
              QStringLiteral("no links"));
}

TEST(QXAttributedTextHTML, AttributedStringWithSource) {
    EXPECT_FALSE(QXAttributedTextHTML::attributedStringWithSource({}));
    EXPECT_FALSE(QXAttributedTextHTML::attributeStringWithSource({QVariant(1), QVariant(2.5)}));
    EXPECT_FALSE(QXAttributedTextHTML::attributedStringWithSource({QVariant(QString())}));

    QXTextAttributes red;
    red.foregroundColor = QXColorRef::fixed(0xFFFF0000);
    const QXImageRef icon{QStringLiteral("icon.hk"), QSizeF(12, 10)};
    const QXTextAttachment attachment{QStringLiteral("att"), QSizeF(4, 4), 0, 0};
    const QVariantList source{QStringLiteral("a"),
                              QVariant(7),
                              QVariant::fromValue(icon),
                              QVariant::fromValue(QXAttributedText(QStringLiteral("b"), red)),
                              QVariant::fromValue(attachment),
                              QVariant::fromValue(icon)};
    std::vector<qsizetype> asked;
    const auto joined =
        QXAttributedTextHTML::attributedStringWithSource(source, [&](const QXImageRef &, qsizetype index) {
            asked.push_back(index);
            return QPointF(1, -double(index));
        });
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->text(), QStringLiteral("a\uFFFCb\uFFFC\uFFFC"));
    EXPECT_EQ(asked, (std::vector<qsizetype>{2, 5}));
    EXPECT_EQ(joined->attributesAt(1).attachment,
              (QXTextAttachment{QStringLiteral("icon.hk"), QSizeF(12, 10), -2, 1}));
    EXPECT_EQ(joined->attributesAt(2).foregroundColor, red.foregroundColor);
    EXPECT_EQ(joined->attributesAt(3).attachment, attachment);
    EXPECT_EQ(joined->attributesAt(4).attachment->baselineOffset, -5);

    // Attributes over the whole text replace those of the parts.
    QXTextAttributes blue;
    blue.foregroundColor = QXColorRef::fixed(0xFF0000FF);
    const auto covered = QXAttributedTextHTML::attributeStringWithSource(source, std::optional(blue));
    ASSERT_TRUE(covered);
    for (qsizetype i = 0; i < covered->length(); ++i)
        EXPECT_EQ(covered->attributesAt(i).foregroundColor, blue.foregroundColor) << i;
    EXPECT_EQ(covered->attributesAt(1).attachment->baselineOffset, 0); // no creator: not moved
}

} // namespace QXAttributedTextHTMLTest
