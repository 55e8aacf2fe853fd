#include "core/utilities/QXAttributedTextHTML.h"

#include <QRegularExpression>
#include <QUrl>

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <climits>
#include <cmath>

QXHook<std::optional<QXImageRef>(const QString &name)> &QXApplicationImageHook() {
    static QXHook<std::optional<QXImageRef>(const QString &)> hook(
        [](const QString &) { return std::optional<QXImageRef>(); });
    return hook;
}

QXHook<std::optional<QXFontDescriptor>(const QString &name, double pointSize)> &QXInstalledFontHook() {
    static QXHook<std::optional<QXFontDescriptor>(const QString &, double)> hook(
        [](const QString &, double) { return std::optional<QXFontDescriptor>(); });
    return hook;
}

// --- QXAttributeConfigs ---

const std::shared_ptr<QXAttributeConfigs> &QXAttributeConfigs::shared() {
    static const std::shared_ptr<QXAttributeConfigs> instance = std::make_shared<QXAttributeConfigs>();
    return instance;
}

std::shared_ptr<QXAttributeConfigs> QXAttributeConfigs::sharedDefaultConfig() {
    return shared()->defaultConfig();
}

std::optional<QXFontDescriptor> QXAttributeConfigs::normalFont() const {
    std::lock_guard lock(m_mutex);
    if (!m_normalFont) m_normalFont = QXDigitFontDescriptor(kSystemFontSize);
    return m_normalFont;
}

void QXAttributeConfigs::setNormalFont(std::optional<QXFontDescriptor> font) {
    std::lock_guard lock(m_mutex);
    m_normalFont = std::move(font);
}

std::optional<QXFontDescriptor> QXAttributeConfigs::boldFont() const {
    std::lock_guard lock(m_mutex);
    if (!m_boldFont) m_boldFont = QXDigitFontDescriptor(kSystemFontSize, QXFontDescriptor::Weight::bold);
    return m_boldFont;
}

void QXAttributeConfigs::setBoldFont(std::optional<QXFontDescriptor> font) {
    std::lock_guard lock(m_mutex);
    m_boldFont = std::move(font);
}

std::optional<QXFontDescriptor> QXAttributeConfigs::italicFont() const {
    {
        std::lock_guard lock(m_mutex);
        if (m_italicFont) return m_italicFont;
    }
    // The hook runs outside the lock: it may reach a font database that takes its own.
    std::optional<QXFontDescriptor> font =
        QXInstalledFontHook()(QStringLiteral("Arial Italic"), kSystemFontSize);
    std::lock_guard lock(m_mutex);
    if (!m_italicFont) m_italicFont = std::move(font);
    return m_italicFont;
}

void QXAttributeConfigs::setItalicFont(std::optional<QXFontDescriptor> font) {
    std::lock_guard lock(m_mutex);
    m_italicFont = std::move(font);
}

QMap<QString, QXImageRef> QXAttributeConfigs::imagesMap() const {
    std::lock_guard lock(m_mutex);
    return m_imagesMap;
}

void QXAttributeConfigs::setImagesMap(QMap<QString, QXImageRef> images) {
    std::lock_guard lock(m_mutex);
    m_imagesMap = std::move(images);
}

QXAttributeConfigs::AttachmentCreator QXAttributeConfigs::attatchmentCreator() const {
    std::lock_guard lock(m_mutex);
    return m_attatchmentCreator;
}

void QXAttributeConfigs::setAttatchmentCreator(AttachmentCreator creator) {
    std::lock_guard lock(m_mutex);
    m_attatchmentCreator = std::move(creator);
}

QXAttributeConfigs::ElementBlock QXAttributeConfigs::customBlock() const {
    std::lock_guard lock(m_mutex);
    return m_customBlock;
}

void QXAttributeConfigs::setCustomBlock(ElementBlock block) {
    std::lock_guard lock(m_mutex);
    m_customBlock = std::move(block);
}

QXAttributeConfigs::ElementBlock QXAttributeConfigs::unrecognizedBlock() const {
    std::lock_guard lock(m_mutex);
    return m_unrecognizedBlock;
}

void QXAttributeConfigs::setUnrecognizedBlock(ElementBlock block) {
    std::lock_guard lock(m_mutex);
    m_unrecognizedBlock = std::move(block);
}

QXAttributeConfigs::ColorBlock QXAttributeConfigs::colorBlock() const {
    std::lock_guard lock(m_mutex);
    return m_colorBlock;
}

void QXAttributeConfigs::setColorBlock(ColorBlock block) {
    std::lock_guard lock(m_mutex);
    m_colorBlock = std::move(block);
}

std::shared_ptr<QXAttributeConfigs> QXAttributeConfigs::defaultConfig() const {
    std::lock_guard lock(m_mutex);
    if (!m_defaultConfig) m_defaultConfig = std::make_shared<QXAttributeConfigs>();
    return m_defaultConfig;
}

void QXAttributeConfigs::setDefaultConfig(std::shared_ptr<QXAttributeConfigs> config) {
    std::lock_guard lock(m_mutex);
    m_defaultConfig = std::move(config);
}

// --- Conversion ---

namespace {

constexpr quint32 kQXHTMLPurple = 0xFF800080;
constexpr quint32 kQXHTMLBlue = 0xFF0000FF;
constexpr quint32 kQXHTMLBlack = 0xFF000000;
// Deeper elements still give their text, but no element rule: it keeps the conversion's
// recursion bounded whatever the markup.
constexpr int kQXHTMLMaxDepth = 256;

QString QXHTMLText(const xmlChar *text) {
    if (!text) return QString();
    QString converted = QString::fromUtf8(reinterpret_cast<const char *>(text));
    if (converted.isNull()) converted = QStringLiteral(""); // present, though empty
    return converted;
}

// The number at the start of the text (after white space): sign, digits, a fraction and an
// exponent; nothing when the text does not begin with one.
std::optional<double> QXHTMLLeadingNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    QByteArray digits;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-') digits.append('-');
        ++i;
    }
    auto isDigit = [&](qsizetype at) { return at < text.size() && text[at] >= u'0' && text[at] <= u'9'; };
    bool any = false;
    while (isDigit(i)) {
        digits.append(char(text[i++].unicode()));
        any = true;
    }
    if (i < text.size() && text[i] == u'.') {
        digits.append('.');
        ++i;
        while (isDigit(i)) {
            digits.append(char(text[i++].unicode()));
            any = true;
        }
    }
    if (!any) return std::nullopt;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        QByteArray exponent("e");
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            exponent.append(char(text[j++].unicode()));
        if (isDigit(j)) {
            while (isDigit(j))
                exponent.append(char(text[j++].unicode()));
            digits.append(exponent);
        }
    }
    double value = 0;
    const auto result = std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range) return std::nullopt;
    return value;
}

double QXHTMLNumber(const QString &text) {
    return QXHTMLLeadingNumber(text).value_or(0);
}

// A size text such as "{2,3}": its first two numbers, 0 for a missing one.
QSizeF QXHTMLSize(const QString &text) {
    static const QRegularExpression number(
        QStringLiteral("[-+]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    double values[2] = {0, 0};
    int found = 0;
    auto it = number.globalMatch(text);
    while (found < 2 && it.hasNext())
        values[found++] = QXHTMLNumber(it.next().captured());
    return QSizeF(values[0], values[1]);
}

QXHTMLAttributeMap QXHTMLElementAttributes(const xmlNode *node) {
    QXHTMLAttributeMap attributes;
    for (const xmlAttr *attribute = node->properties; attribute; attribute = attribute->next) {
        const QString name = QXHTMLText(attribute->name).toLower();
        const xmlNode *value = attribute->children;
        const QString text = value && value->content ? QXHTMLText(value->content) : QStringLiteral("");
        attributes.insert(name, text);
    }
    return attributes;
}

std::optional<QXFontDescriptor::Weight> QXHTMLWeight(const QString &text) {
    using W = QXFontDescriptor::Weight;
    static const QMap<QString, W> weights{
        {QStringLiteral("ultralight"), W::ultralight},
        {QStringLiteral("thin"), W::thin},
        {QStringLiteral("light"), W::light},
        {QStringLiteral("regular"), W::regular},
        {QStringLiteral("medium"), W::medium},
        {QStringLiteral("semibold"), W::semibold},
        {QStringLiteral("bold"), W::bold},
        {QStringLiteral("heavy"), W::heavy},
        {QStringLiteral("black"), W::black},
    };
    const auto it = weights.constFind(text);
    return it == weights.constEnd() ? std::nullopt : std::optional<W>(*it);
}

quint32 QXHTMLUnderlineStyle(const QString &style) {
    static const QMap<QString, quint32> words{
        {QStringLiteral("single"), QXUnderlineStyle::single},
        {QStringLiteral("thick"), QXUnderlineStyle::thick},
        {QStringLiteral("double"), QXUnderlineStyle::doubleLine},
        {QStringLiteral("solid"), QXUnderlineStyle::none},
        {QStringLiteral("dot"), QXUnderlineStyle::patternDot},
        {QStringLiteral("dash"), QXUnderlineStyle::patternDash},
        {QStringLiteral("dashDot"), QXUnderlineStyle::patternDashDot},
        {QStringLiteral("dashDotDot"), QXUnderlineStyle::patternDashDotDot},
        {QStringLiteral("byWord"), QXUnderlineStyle::byWord},
    };
    static const QRegularExpression space(QStringLiteral("\\s+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    quint32 value = 0;
    for (const QString &word : style.split(space, Qt::SkipEmptyParts))
        value |= words.value(word, 0);
    return value == 0 ? QXUnderlineStyle::single : value;
}

QXParagraphStyle QXHTMLParagraphStyle(const QXHTMLAttributeMap &attributes) {
    QXParagraphStyle style;
    if (attributes.contains(QStringLiteral("align"))) {
        const QString align = attributes.value(QStringLiteral("align")).toLower();
        if (align == u"left")
            style.alignment = QXTextAlignment::left;
        else if (align == u"center")
            style.alignment = QXTextAlignment::center;
        else if (align == u"right")
            style.alignment = QXTextAlignment::right;
        else if (align == u"justify")
            style.alignment = QXTextAlignment::justified;
    }
    if (attributes.contains(QStringLiteral("linebreakmode"))) {
        static const QMap<QString, QXLineBreakMode> modes{
            {QStringLiteral("wordwrapping"), QXLineBreakMode::byWordWrapping},
            {QStringLiteral("charwrapping"), QXLineBreakMode::byCharWrapping},
            {QStringLiteral("clipping"), QXLineBreakMode::byClipping},
            {QStringLiteral("truncatinghead"), QXLineBreakMode::byTruncatingHead},
            {QStringLiteral("truncatingtail"), QXLineBreakMode::byTruncatingTail},
            {QStringLiteral("truncatingmiddle"), QXLineBreakMode::byTruncatingMiddle},
        };
        const auto it = modes.constFind(attributes.value(QStringLiteral("linebreakmode")).toLower());
        if (it != modes.constEnd()) style.lineBreakMode = *it;
    }
    const std::pair<const char16_t *, double QXParagraphStyle::*> numbers[] = {
        {u"firstlineheadindent", &QXParagraphStyle::firstLineHeadIndent},
        {u"headindent", &QXParagraphStyle::headIndent},
        {u"hyphenationfactor", &QXParagraphStyle::hyphenationFactor},
        {u"lineheightmultiple", &QXParagraphStyle::lineHeightMultiple},
        {u"linespacing", &QXParagraphStyle::lineSpacing},
        {u"maximumlineheight", &QXParagraphStyle::maximumLineHeight},
        {u"minimumlineheight", &QXParagraphStyle::minimumLineHeight},
        {u"paragraphspacing", &QXParagraphStyle::paragraphSpacing},
        {u"paragraphspacingbefore", &QXParagraphStyle::paragraphSpacingBefore},
        {u"tailindent", &QXParagraphStyle::tailIndent},
    };
    for (const auto &[name, member] : numbers) {
        const QString key = QString::fromUtf16(name);
        if (attributes.contains(key)) style.*member = QXHTMLNumber(attributes.value(key));
    }
    return style;
}

// The inline image of an img element, or nothing.
std::optional<QXTextAttachment> QXHTMLImageAttachment(const QXHTMLAttributeMap &attributes,
                                                      const QXAttributeConfigs &configs) {
    const QString source = attributes.value(QStringLiteral("src"));
    if (source.isNull()) return std::nullopt;
    if (const auto creator = configs.attatchmentCreator())
        if (auto attachment = creator(source)) return attachment;
    std::optional<QXImageRef> image;
    const QMap<QString, QXImageRef> images = configs.imagesMap();
    if (const auto it = images.constFind(source); it != images.constEnd())
        image = *it;
    else
        image = QXApplicationImageHook()(source);
    if (!image) return std::nullopt;
    auto number = [&](const char16_t *name, double fallback) {
        const QString key = QString::fromUtf16(name);
        return attributes.contains(key) ? QXHTMLNumber(attributes.value(key)) : fallback;
    };
    const double height = number(u"height", image->size.height());
    const double width = number(u"width", image->size.width());
    const double x = number(u"x", 0);
    const double y = number(u"y", -height / 2);
    return QXTextAttachment{image->identifier, QSizeF(width, height), y, x};
}

// The text of a subtree too deep for the rules, gathered without recursion.
void QXHTMLAppendPlainText(QXAttributedText &text, const xmlNode *root,
                           const QXTextAttributes &textAttributes) {
    const xmlNode *node = root;
    while (node) {
        if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content)
            text.append(QXHTMLText(node->content), textAttributes);
        if (node->children && node->type == XML_ELEMENT_NODE) {
            node = node->children;
            continue;
        }
        while (node && node != root && !node->next)
            node = node->parent;
        if (!node || node == root) break;
        node = node->next;
    }
}

void QXHTMLApplyRule(QXAttributedText &text, const QString &element, const QXHTMLAttributeMap &attributes,
                     QXAttributeConfigs &configs) {
    const qsizetype length = text.length();
    auto has = [&](const char16_t *name) { return attributes.contains(QString::fromUtf16(name)); };
    auto value = [&](const char16_t *name) { return attributes.value(QString::fromUtf16(name)); };
    auto color = [&](const char16_t *name) {
        return QXAttributedTextHTML::colorFromHexString(value(name), &configs);
    };
    QXTextAttributes added;

    if (element == u"b" || element == u"strong") {
        added.font = configs.boldFont();
    } else if (element == u"i" || element == u"em") {
        added.font = configs.italicFont();
    } else if (element == u"u") {
        added.underlineStyle = QXHTMLUnderlineStyle(value(u"style"));
        added.underlineColor = color(u"color");
    } else if (element == u"strike") {
        added.strikethrough = true;
        added.strikethroughColor = color(u"color");
    } else if (element == u"stroke") {
        added.strokeColor = color(u"color").value_or(QXColorRef::fixed(kQXHTMLPurple));
        double width = has(u"width") ? std::abs(QXHTMLNumber(value(u"width"))) : 1;
        if (has(u"solid")) width = -width;
        added.strokeWidth = width;
    } else if (element == u"shadow") {
        QXTextShadow shadow{QSizeF(0, 0), 2, QXColorRef::fixed(kQXHTMLBlack)};
        if (has(u"offset")) shadow.offset = QXHTMLSize(value(u"offset"));
        if (has(u"blurradius")) shadow.blurRadius = QXHTMLNumber(value(u"blurradius"));
        if (has(u"color")) shadow.color = color(u"color");
        added.shadow = shadow;
    } else if (element == u"font") {
        added.font = QXAttributedTextHTML::fontWithName(value(u"name"), value(u"size"), value(u"weight"));
        added.foregroundColor = color(u"color");
        added.backgroundColor = color(u"backgroundcolor");
    } else if (element == u"p") {
        added.paragraphStyle = QXHTMLParagraphStyle(attributes);
    } else if (element == u"a") {
        // The link covers the element's whole content, styled parts included.
        const QString href = value(u"href").trimmed();
        if (length > 0 && !href.isEmpty() && QXAttributedTextHTML::isAllowedLinkAddress(href))
            added.link = href;
    } else if (element == u"br") {
        text.append(QStringLiteral("\n"));
        return;
    } else if (element == u"img" || element == u"image") {
        if (const auto attachment = QXHTMLImageAttachment(attributes, configs))
            text.append(QXAttributedText::image(*attachment));
        return;
    } else if (element == u"custom") {
        const std::pair<const char16_t *, std::optional<double> QXTextAttributes::*> numbers[] = {
            {u"ligature", &QXTextAttributes::ligature},
            {u"kern", &QXTextAttributes::kerning},
            {u"baselineoffset", &QXTextAttributes::baselineOffset},
            {u"obliqueness", &QXTextAttributes::obliqueness},
            {u"expansion", &QXTextAttributes::expansion},
            {u"verticalglyphform", &QXTextAttributes::verticalGlyphForm},
        };
        // A value that is no number sets nothing: a not-a-number offset or kerning would
        // leave the glyphs without a position.
        for (const auto &[name, member] : numbers)
            if (has(name)) added.*member = QXHTMLLeadingNumber(value(name));
    } else {
        if (const auto block = configs.unrecognizedBlock())
            block(text, element, attributes, QXIndexRange{0, length});
        return;
    }
    text.addAttributes(added, 0, length);
}

QXAttributedText QXHTMLConvertNode(const xmlNode *node, QXAttributeConfigs &configs, int depth) {
    QXAttributedText text;
    if (!node || node->type == XML_DTD_NODE) return text; // declarations are no content
    QXTextAttributes textAttributes;
    textAttributes.font = configs.normalFont();
    if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content)
        text.append(QXHTMLText(node->content), textAttributes);
    if (node->type != XML_ELEMENT_NODE) return text;

    if (depth >= kQXHTMLMaxDepth) {
        QXHTMLAppendPlainText(text, node, textAttributes);
        return text;
    }
    for (const xmlNode *child = node->children; child; child = child->next)
        text.append(QXHTMLConvertNode(child, configs, depth + 1));

    const QXHTMLAttributeMap attributes = QXHTMLElementAttributes(node);
    const QString element = QXHTMLText(node->name);
    if (const auto custom = configs.customBlock()) {
        custom(text, element, attributes, QXIndexRange{0, text.length()});
        return text;
    }
    QXHTMLApplyRule(text, element, attributes, configs);
    return text;
}

void QXHTMLInitParser() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

QUrl QXHTMLLinkURL(const QString &address) {
    QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !address.isEmpty() ? url : QUrl();
}

} // namespace

std::optional<QXAttributedText> QXAttributedTextHTML::attributedStringFromHTML(const QString &markup) {
    return attributedStringFromHTML(markup, nullptr);
}

std::optional<QXAttributedText>
QXAttributedTextHTML::attributedStringFromHTML(const QString &markup,
                                               const std::shared_ptr<QXAttributeConfigs> &configs) {
    if (markup.isNull()) return std::nullopt;
    if (markup.isEmpty()) return QXAttributedText();
    const QByteArray bytes = markup.toUtf8();
    if (bytes.size() > INT_MAX) return QXAttributedText(markup);
    QXHTMLInitParser();
    htmlParserCtxtPtr context = htmlNewParserCtxt();
    if (!context) return QXAttributedText(markup);
    xmlDoc *document = htmlCtxtReadMemory(context, bytes.constData(), int(bytes.size()), nullptr, "UTF-8",
                                          HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    // A parser that gave up part-way (nesting deeper than it allows) dropped the rest of the
    // markup: the text comes back whole, unstyled, rather than cut.
    const bool stopped = context->disableSAX != 0;
    htmlFreeParserCtxt(context);
    if (document && stopped) {
        xmlFreeDoc(document);
        document = nullptr;
    }
    if (!document) return QXAttributedText(markup);
    const std::shared_ptr<QXAttributeConfigs> used =
        configs ? configs : QXAttributeConfigs::sharedDefaultConfig();
    QXAttributedText text;
    for (const xmlNode *node = document->children; node; node = node->next)
        text.append(QXHTMLConvertNode(node, *used, 0));
    xmlFreeDoc(document);
    return text;
}

QXAttributedText QXAttributedTextHTML::attributedStringFromNode(const _xmlNode *node,
                                                                QXAttributeConfigs *configs) {
    if (configs) return QXHTMLConvertNode(node, *configs, 0);
    return QXHTMLConvertNode(node, *QXAttributeConfigs::sharedDefaultConfig(), 0);
}

std::optional<QXFontDescriptor> QXAttributedTextHTML::fontWithName(const QString &name, const QString &size,
                                                                   const QString &weight) {
    if (name.isNull() && size.isNull() && weight.isNull()) return std::nullopt;
    double pointSize = QXAttributeConfigs::kSystemFontSize;
    if (!size.isNull()) {
        const double given = QXHTMLNumber(size);
        if (given > 0 && std::isfinite(given)) pointSize = given;
    }
    if (!weight.isNull())
        return QXDigitFontDescriptor(pointSize,
                                     QXHTMLWeight(weight).value_or(QXFontDescriptor::Weight::regular));
    if (!name.isNull()) return QXInstalledFontHook()(name, pointSize);
    return QXDigitFontDescriptor(pointSize);
}

std::optional<QXColorRef> QXAttributedTextHTML::colorFromHexString(const QString &text,
                                                                   const QXAttributeConfigs *config) {
    if (text.isNull()) return std::nullopt;
    if (config)
        if (const auto block = config->colorBlock())
            if (auto color = block(text)) return color;
    static const QRegularExpression hex(QStringLiteral("[0-9a-fA-F]{6}"));
    const QRegularExpressionMatch match = hex.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const quint32 rgb = match.captured().toUInt(nullptr, 16);
    return QXColorRef::fixed(0xFF000000u | rgb);
}

bool QXAttributedTextHTML::isAllowedLinkAddress(const QString &address) {
    static const QRegularExpression allowed(QStringLiteral("^(?:https?|mailto):"),
                                            QRegularExpression::CaseInsensitiveOption);
    return allowed.match(address).hasMatch();
}

QXAttributedText
QXAttributedTextHTML::replaceHTMLLinksFromString(const QString &text,
                                                 const std::optional<QXTextAttributes> &attributes,
                                                 const LinkAttributeBuilder &linkAttributeBuilder) {
    static const QRegularExpression anchor(QStringLiteral("<a\\s+href=[\"'](.*?)[\"']>(.*?)</a>"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::UseUnicodePropertiesOption);
    QXAttributedText result(text);
    if (attributes && !attributes->isEmpty()) result.addAttributes(*attributes);
    QList<QRegularExpressionMatch> matches;
    for (auto it = anchor.globalMatch(text); it.hasNext();)
        matches.append(it.next());
    for (auto it = matches.crbegin(); it != matches.crend(); ++it) {
        const QString address = it->captured(1);
        QXTextAttributes link;
        if (linkAttributeBuilder) {
            link = linkAttributeBuilder(address);
        } else {
            link.foregroundColor = QXColorRef::fixed(kQXHTMLBlue);
            if (QXHTMLLinkURL(address).isValid()) link.link = address;
        }
        // Whatever built them, only the allowed schemes become links.
        if (link.link && !isAllowedLinkAddress(*link.link)) link.link.reset();
        result.replace(it->capturedStart(0), it->capturedLength(0), QXAttributedText(it->captured(2), link));
    }
    return result;
}

QXAttributedText QXAttributedTextHTML::replaceHTMLLinksFromString(
    const QString &text, const std::optional<QXColorRef> &textColor,
    const std::optional<QXColorRef> &linkColor, const std::optional<QXFontDescriptor> &font) {
    QXTextAttributes base;
    base.foregroundColor = textColor;
    base.font = font;
    QXTextAttributes linkAttributes;
    linkAttributes.foregroundColor = linkColor;
    linkAttributes.font = font;
    LinkAttributeBuilder builder;
    if (!linkAttributes.isEmpty()) {
        builder = [linkAttributes](const QString &address) {
            QXTextAttributes attributes = linkAttributes;
            if (QXHTMLLinkURL(address).isValid()) attributes.link = address;
            return attributes;
        };
    }
    return replaceHTMLLinksFromString(text, base.isEmpty() ? std::nullopt : std::optional(base), builder);
}

QXAttributedText
QXAttributedTextHTML::replaceHTMLLinksFromString(const QString &text,
                                                 const std::optional<QXColorRef> &textColor) {
    return replaceHTMLLinksFromString(text, textColor, std::nullopt, std::nullopt);
}

QXAttributedText QXAttributedTextHTML::replaceHTMLLinksFromString(const QString &text) {
    return replaceHTMLLinksFromString(text, std::optional<QXColorRef>());
}

std::optional<QXAttributedText>
QXAttributedTextHTML::attributedStringWithSource(const QVariantList &source,
                                                 const ImageOffsetCreator &imageOffsetCreator,
                                                 const std::optional<QXTextAttributes> &attributes) {
    QXAttributedText joined;
    for (qsizetype index = 0; index < source.size(); ++index) {
        const QVariant &part = source[index];
        const QMetaType type = part.metaType();
        if (type == QMetaType::fromType<QString>()) {
            joined.append(QXAttributedText(part.toString()));
        } else if (type == QMetaType::fromType<QXImageRef>()) {
            const QXImageRef image = part.value<QXImageRef>();
            std::function<QPointF()> offset;
            if (imageOffsetCreator) offset = [&] { return imageOffsetCreator(image, index); };
            joined.append(image.attributeStringWithOffsetCreator(offset));
        } else if (type == QMetaType::fromType<QXAttributedText>()) {
            joined.append(part.value<QXAttributedText>());
        } else if (type == QMetaType::fromType<QXTextAttachment>()) {
            joined.append(QXAttributedText::image(part.value<QXTextAttachment>()));
        }
    }
    if (joined.isEmpty()) return std::nullopt;
    if (attributes) joined.addAttributes(*attributes);
    return joined;
}

std::optional<QXAttributedText> QXAttributedTextHTML::attributedStringWithSource(const QVariantList &source) {
    return attributedStringWithSource(source, ImageOffsetCreator(), std::nullopt);
}

std::optional<QXAttributedText>
QXAttributedTextHTML::attributedStringWithSource(const QVariantList &source,
                                                 const ImageOffsetCreator &imageOffsetCreator) {
    return attributedStringWithSource(source, imageOffsetCreator, std::nullopt);
}

std::optional<QXAttributedText>
QXAttributedTextHTML::attributedStringWithSource(const QVariantList &source,
                                                 const std::optional<QXTextAttributes> &attributes) {
    return attributedStringWithSource(source, ImageOffsetCreator(), attributes);
}
