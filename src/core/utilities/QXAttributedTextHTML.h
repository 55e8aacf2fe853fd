// Styled text from small HTML-like markup (localised texts and labels carrying b, font, a and
// the like), anchors in plain text turned into link runs, and texts, images and attachments
// joined into one styled text.
//
// Markup is read by libxml2's forgiving HTML parser and converted node by node with a small
// fixed set of element rules (see attributedStringFromNode). How fonts, images and theme
// colours are resolved is set on a QXAttributeConfigs; the one used when a caller passes none
// is QXAttributeConfigs::sharedDefaultConfig(), whose colour hook the application sets at
// start-up.
//
// Links: only http, https and mailto addresses become link attributes, whether from an a
// element or from an anchor in plain text; any other address (javascript:, file:, an own
// scheme, a relative path) leaves its text without a link.
#pragma once

#include "core/utilities/QXAttributedText.h"
#include "core/utilities/QXHook.h"
#include "core/utilities/QXIndexSet.h"

#include <QMap>
#include <QPointF>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct _xmlNode;

// An element's attributes: lower-cased name to the value text (empty for a bare attribute).
using QXHTMLAttributeMap = QMap<QString, QString>;

// The application's image of a name, with its size. The interface layer installs the lookup;
// until then no name has an image.
QXHook<std::optional<QXImageRef>(const QString &name)> &QXApplicationImageHook();
// The installed font of a name (a full name such as "Arial Italic", or a family) at a size;
// nothing when no such font is installed. The interface layer installs the font database's
// answer; until then no name is known, so a font asked for by name alone is missing.
QXHook<std::optional<QXFontDescriptor>(const QString &name, double pointSize)> &QXInstalledFontHook();

// How markup is turned into styled text. Fonts, the image map and the default configuration
// are made on first read when unset (a font that cannot be made, such as a missing italic
// font, stays unset and is tried again on the next read). Members may be read and set from
// any thread.
class QXAttributeConfigs {
public:
    // The size of the system font, in points.
    static constexpr double kSystemFontSize = 13;

    // The attachment for an image source text, or nothing to look the image up.
    using AttachmentCreator = std::function<std::optional<QXTextAttachment>(const QString &source)>;
    // Called with the element's converted content, its name, its attributes and the range of
    // the whole content; may change the text.
    using ElementBlock = std::function<void(QXAttributedText &text, const QString &element,
                                            const QXHTMLAttributeMap &attributes, const QXIndexRange &range)>;
    // The colour of a colour text (a theme colour code, say), or nothing.
    using ColorBlock = std::function<std::optional<QXColorRef>(const QString &text)>;

    // One configuration for the whole process.
    static const std::shared_ptr<QXAttributeConfigs> &shared();
    // shared()->defaultConfig(): what conversions use when given no configuration.
    static std::shared_ptr<QXAttributeConfigs> sharedDefaultConfig();

    // The font of every text: the digit system font, regular, at the system font size.
    std::optional<QXFontDescriptor> normalFont() const;
    void setNormalFont(std::optional<QXFontDescriptor> font);
    // The font of b and strong: the same font in bold.
    std::optional<QXFontDescriptor> boldFont() const;
    void setBoldFont(std::optional<QXFontDescriptor> font);
    // The font of i and em: the installed font "Arial Italic" at the system font size.
    std::optional<QXFontDescriptor> italicFont() const;
    void setItalicFont(std::optional<QXFontDescriptor> font);
    // Images by source name, looked up before the application's images.
    QMap<QString, QXImageRef> imagesMap() const;
    void setImagesMap(QMap<QString, QXImageRef> images);
    AttachmentCreator attatchmentCreator() const;
    void setAttatchmentCreator(AttachmentCreator creator);
    // When set, it replaces every built-in element rule.
    ElementBlock customBlock() const;
    void setCustomBlock(ElementBlock block);
    // Called for elements no rule knows.
    ElementBlock unrecognizedBlock() const;
    void setUnrecognizedBlock(ElementBlock block);
    // Asked first for every colour text.
    ColorBlock colorBlock() const;
    void setColorBlock(ColorBlock block);
    // A configuration of its own (made on first read).
    std::shared_ptr<QXAttributeConfigs> defaultConfig() const;
    void setDefaultConfig(std::shared_ptr<QXAttributeConfigs> config);

private:
    mutable std::mutex m_mutex;
    mutable std::optional<QXFontDescriptor> m_normalFont;
    mutable std::optional<QXFontDescriptor> m_boldFont;
    mutable std::optional<QXFontDescriptor> m_italicFont;
    QMap<QString, QXImageRef> m_imagesMap;
    AttachmentCreator m_attatchmentCreator;
    ElementBlock m_customBlock;
    ElementBlock m_unrecognizedBlock;
    ColorBlock m_colorBlock;
    mutable std::shared_ptr<QXAttributeConfigs> m_defaultConfig;
};

class QXAttributedTextHTML {
public:
    // The styled text of the markup, with the given configuration (none: the shared default
    // one). A null text gives nothing; the empty text, the empty styled text; markup the
    // parser cannot read comes back as plain text.
    static std::optional<QXAttributedText> attributedStringFromHTML(const QString &markup);
    static std::optional<QXAttributedText>
    attributedStringFromHTML(const QString &markup, const std::shared_ptr<QXAttributeConfigs> &configs);

    // The styled text of one parsed node and its subtree (none: the shared default
    // configuration). Text nodes carry the normal font; then each element's rule applies over
    // its whole converted content, so an enclosing element's value of an attribute wins over
    // an inner one's:
    //   b, strong: bold font; i, em: italic font; u (style, color): underline; strike (color);
    //   stroke (color, width, solid); shadow (offset, blurradius, color); font (name, size,
    //   weight, color, backgroundcolor); p: paragraph style (align, linebreakmode, indents,
    //   spacings, line heights); a (href): link; br: a line break after the content;
    //   img, image (src, width, height, x, y): an inline image after the content; custom
    //   (ligature, kern, baselineoffset, obliqueness, expansion, verticalglyphform).
    // Comments and processing instructions add no text.
    static QXAttributedText attributedStringFromNode(const _xmlNode *node, QXAttributeConfigs *configs);

    // The font of a name, size and weight text (each may be null): with a weight, the digit
    // system font of that weight ("ultralight" … "black"; other texts regular); else with a
    // name, the installed font of that name (nothing when there is none); else with a size,
    // the regular digit system font. A missing or non-positive size is the system font size.
    static std::optional<QXFontDescriptor> fontWithName(const QString &name, const QString &size,
                                                        const QString &weight);

    // The configuration's colour hook's answer, else the first run of six hexadecimal digits
    // read as RRGGBB (fully opaque); nothing for a null text or one without such a run.
    static std::optional<QXColorRef> colorFromHexString(const QString &text,
                                                        const QXAttributeConfigs *config);

    // The text with each anchor <a href="address">text</a> (either quote, any letter case)
    // replaced by its link text carrying exactly the builder's attributes for the address;
    // without a builder the link is blue and links to the address when it forms a URL. The
    // base attributes, when given and not empty, cover the rest of the text.
    using LinkAttributeBuilder = std::function<QXTextAttributes(const QString &address)>;
    static QXAttributedText replaceHTMLLinksFromString(const QString &text,
                                                       const std::optional<QXTextAttributes> &attributes,
                                                       const LinkAttributeBuilder &linkAttributeBuilder);
    // Base attributes from the text colour and font, link attributes from the link colour and
    // font; with neither link colour nor font, the default blue links.
    static QXAttributedText replaceHTMLLinksFromString(const QString &text,
                                                       const std::optional<QXColorRef> &textColor,
                                                       const std::optional<QXColorRef> &linkColor,
                                                       const std::optional<QXFontDescriptor> &font);
    static QXAttributedText replaceHTMLLinksFromString(const QString &text,
                                                       const std::optional<QXColorRef> &textColor);
    static QXAttributedText replaceHTMLLinksFromString(const QString &text);

    // Joins the parts in order: a QString as plain text, a QXImageRef as an inline image
    // (moved by the creator's offset for (image, index)), a QXAttributedText as it is, a
    // QXTextAttachment as an inline image; other parts are skipped. The attributes, when
    // given, then cover the whole text. Nothing when the result is empty.
    using ImageOffsetCreator = std::function<QPointF(const QXImageRef &image, qsizetype index)>;
    static std::optional<QXAttributedText>
    attributedStringWithSource(const QVariantList &source, const ImageOffsetCreator &imageOffsetCreator,
                               const std::optional<QXTextAttributes> &attributes);
    static std::optional<QXAttributedText> attributedStringWithSource(const QVariantList &source);
    static std::optional<QXAttributedText>
    attributedStringWithSource(const QVariantList &source, const ImageOffsetCreator &imageOffsetCreator);
    static std::optional<QXAttributedText>
    attributedStringWithSource(const QVariantList &source, const std::optional<QXTextAttributes> &attributes);
    // The same under the older names.
    static std::optional<QXAttributedText>
    attributeStringWithSource(const QVariantList &source, const ImageOffsetCreator &imageOffsetCreator,
                              const std::optional<QXTextAttributes> &attributes) {
        return attributedStringWithSource(source, imageOffsetCreator, attributes);
    }
    static std::optional<QXAttributedText> attributeStringWithSource(const QVariantList &source) {
        return attributedStringWithSource(source);
    }
    static std::optional<QXAttributedText>
    attributeStringWithSource(const QVariantList &source, const ImageOffsetCreator &imageOffsetCreator) {
        return attributedStringWithSource(source, imageOffsetCreator);
    }
    static std::optional<QXAttributedText>
    attributeStringWithSource(const QVariantList &source, const std::optional<QXTextAttributes> &attributes) {
        return attributedStringWithSource(source, attributes);
    }

    // Whether a link address may become a link attribute: http, https or mailto.
    static bool isAllowedLinkAddress(const QString &address);
};
