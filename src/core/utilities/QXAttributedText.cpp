#include "core/utilities/QXAttributedText.h"

#include <QLocale>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stsearch.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <memory>

QXTextAttributes QXTextAttributes::mergedWith(const QXTextAttributes &other) const {
    QXTextAttributes merged = *this;
    auto over = [](auto &mine, const auto &theirs) {
        if (theirs) mine = theirs;
    };
    over(merged.foregroundColor, other.foregroundColor);
    over(merged.backgroundColor, other.backgroundColor);
    over(merged.font, other.font);
    over(merged.paragraphStyle, other.paragraphStyle);
    over(merged.superscript, other.superscript);
    over(merged.baselineOffset, other.baselineOffset);
    over(merged.underline, other.underline);
    over(merged.underlineStyle, other.underlineStyle);
    over(merged.underlineColor, other.underlineColor);
    over(merged.strikethrough, other.strikethrough);
    over(merged.strikethroughColor, other.strikethroughColor);
    over(merged.strokeColor, other.strokeColor);
    over(merged.strokeWidth, other.strokeWidth);
    over(merged.shadow, other.shadow);
    over(merged.kerning, other.kerning);
    over(merged.ligature, other.ligature);
    over(merged.obliqueness, other.obliqueness);
    over(merged.expansion, other.expansion);
    over(merged.verticalGlyphForm, other.verticalGlyphForm);
    over(merged.link, other.link);
    over(merged.attachment, other.attachment);
    return merged;
}

QXTextAttachment
QXImageRef::textAttachmentWithOffsetCreator(const std::function<QPointF()> &offsetCreator) const {
    const QPointF offset = offsetCreator ? offsetCreator() : QPointF();
    return QXTextAttachment{identifier, size, offset.y(), offset.x()};
}

QXAttributedText
QXImageRef::attributeStringWithOffsetCreator(const std::function<QPointF()> &offsetCreator) const {
    return QXAttributedText::image(textAttachmentWithOffsetCreator(offsetCreator));
}

QXAttributedText::QXAttributedText(QString text, const QXTextAttributes &attributes)
    : m_text(std::move(text)) {
    if (!m_text.isEmpty()) m_runs.append(Run{0, m_text.size(), attributes});
}

QXAttributedText QXAttributedText::image(const QXTextAttachment &attachment) {
    QXTextAttributes attributes;
    attributes.attachment = attachment;
    return QXAttributedText(QString(QChar(kAttachmentCharacter)), attributes);
}

QList<QXAttributedText::Run> QXAttributedText::attributedRuns() const {
    QList<Run> runs;
    for (const Run &run : m_runs)
        if (!run.attributes.isEmpty()) runs.append(run);
    return runs;
}

QXTextAttributes QXAttributedText::attributesAt(qsizetype position) const {
    for (const Run &run : m_runs)
        if (position >= run.start && position < run.start + run.length) return run.attributes;
    return {};
}

void QXAttributedText::splitAt(qsizetype position) {
    for (qsizetype i = 0; i < m_runs.size(); ++i) {
        Run &run = m_runs[i];
        if (position > run.start && position < run.start + run.length) {
            Run tail{position, run.start + run.length - position, run.attributes};
            run.length = position - run.start;
            m_runs.insert(i + 1, tail);
            return;
        }
    }
}

void QXAttributedText::coalesce() {
    QList<Run> merged;
    for (const Run &run : std::as_const(m_runs)) {
        if (run.length <= 0) continue;
        if (!merged.isEmpty() && merged.back().attributes == run.attributes)
            merged.back().length += run.length;
        else
            merged.append(run);
    }
    m_runs = std::move(merged);
}

template <class F> void QXAttributedText::forRange(qsizetype start, qsizetype length, F &&change) {
    const qsizetype from = std::clamp<qsizetype>(start, 0, m_text.size());
    const qsizetype to = std::clamp<qsizetype>(length > m_text.size() - from ? m_text.size() : from + length,
                                               from, m_text.size());
    if (from >= to) return;
    splitAt(from);
    splitAt(to);
    for (Run &run : m_runs)
        if (run.start >= from && run.start + run.length <= to) change(run.attributes);
    coalesce();
}

void QXAttributedText::addAttributes(const QXTextAttributes &attributes, qsizetype start, qsizetype length) {
    forRange(start, length, [&](QXTextAttributes &a) { a = a.mergedWith(attributes); });
}

void QXAttributedText::setAttributes(const QXTextAttributes &attributes, qsizetype start, qsizetype length) {
    forRange(start, length, [&](QXTextAttributes &a) { a = attributes; });
}

void QXAttributedText::append(const QXAttributedText &other) {
    insert(m_text.size(), other);
}

void QXAttributedText::append(const QString &text, const QXTextAttributes &attributes) {
    append(QXAttributedText(text, attributes));
}

void QXAttributedText::insert(qsizetype position, const QXAttributedText &other) {
    if (other.isEmpty()) return;
    const qsizetype at = std::clamp<qsizetype>(position, 0, m_text.size());
    splitAt(at);
    const qsizetype shift = other.length();
    qsizetype index = 0;
    while (index < m_runs.size() && m_runs[index].start < at)
        ++index;
    for (qsizetype i = index; i < m_runs.size(); ++i)
        m_runs[i].start += shift;
    for (const Run &run : other.m_runs)
        m_runs.insert(index++, Run{run.start + at, run.length, run.attributes});
    m_text.insert(at, other.m_text);
    coalesce();
}

QXAttributedText QXAttributedText::mid(qsizetype start, qsizetype length) const {
    const qsizetype from = std::clamp<qsizetype>(start, 0, m_text.size());
    const qsizetype to = length > m_text.size() - from ? m_text.size() : std::max(from, from + length);
    QXAttributedText part;
    part.m_text = m_text.mid(from, to - from);
    for (const Run &run : m_runs) {
        const qsizetype s = std::max(run.start, from);
        const qsizetype e = std::min(run.start + run.length, to);
        if (s < e) part.m_runs.append(Run{s - from, e - s, run.attributes});
    }
    return part;
}

void QXAttributedText::remove(qsizetype start, qsizetype length) {
    // The range is clipped to the text: a range before its start removes nothing.
    const qsizetype size = m_text.size();
    if (length <= 0 || start >= size || (start < 0 && length <= -start)) return;
    const qsizetype from = std::max<qsizetype>(start, 0);
    const qsizetype to =
        start < 0 ? std::min(size, start + length) : (length > size - start ? size : start + length);
    splitAt(from);
    splitAt(to);
    const qsizetype removed = to - from;
    QList<Run> kept;
    for (const Run &run : std::as_const(m_runs)) {
        if (run.start >= from && run.start < to) continue;
        kept.append(run.start >= to ? Run{run.start - removed, run.length, run.attributes} : run);
    }
    m_runs = std::move(kept);
    m_text.remove(from, removed);
    coalesce();
}

void QXAttributedText::replace(qsizetype start, qsizetype length, const QXAttributedText &other) {
    const qsizetype from = std::clamp<qsizetype>(start, 0, m_text.size());
    remove(from, length);
    insert(from, other);
}

namespace {

// The first occurrence of `pattern` in `text` at primary strength (case and accents do not
// count), by the collation rules of the user's language.
std::optional<std::pair<qsizetype, qsizetype>> QXAttributedTextLocalizedFind(const QString &text,
                                                                             const QString &pattern) {
    struct Cache {
        QString localeName;
        std::unique_ptr<icu::Collator> collator;
    };
    thread_local Cache cache;
    const QString localeName = QLocale().name();
    UErrorCode status = U_ZERO_ERROR;
    if (!cache.collator || cache.localeName != localeName) {
        cache.collator.reset(
            icu::Collator::createInstance(icu::Locale(localeName.toLatin1().constData()), status));
        if (U_FAILURE(status) || !cache.collator) {
            cache.collator.reset();
            return std::nullopt;
        }
        cache.collator->setStrength(icu::Collator::PRIMARY);
        cache.localeName = localeName;
    }
    const icu::UnicodeString haystack(false, reinterpret_cast<const UChar *>(text.utf16()),
                                      static_cast<int32_t>(text.size()));
    const icu::UnicodeString needle(false, reinterpret_cast<const UChar *>(pattern.utf16()),
                                    static_cast<int32_t>(pattern.size()));
    status = U_ZERO_ERROR;
    auto *collator = dynamic_cast<icu::RuleBasedCollator *>(cache.collator.get());
    if (!collator) return std::nullopt;
    icu::StringSearch search(needle, haystack, collator, nullptr, status);
    if (U_FAILURE(status)) return std::nullopt;
    const int32_t at = search.first(status);
    if (U_FAILURE(status) || at == USEARCH_DONE) return std::nullopt;
    return std::pair<qsizetype, qsizetype>(at, search.getMatchedLength());
}

} // namespace

void QXAttributedText::addAttributeOfSubString(const QXTextAttributes &attributes, const QString &subString) {
    if (subString.isEmpty() || m_text.isEmpty() || m_text.size() > INT32_MAX || subString.size() > INT32_MAX)
        return;
    if (const auto found = QXAttributedTextLocalizedFind(m_text, subString))
        addAttributes(attributes, found->first, found->second);
}

void QXAttributedText::addTextColor(const std::optional<QXColorRef> &color, const QString &subString) {
    if (!color) return;
    QXTextAttributes attributes;
    attributes.foregroundColor = color;
    addAttributeOfSubString(attributes, subString);
}

void QXAttributedText::addTextFont(const std::optional<QXFontDescriptor> &font, const QString &subString) {
    if (!font) return;
    QXTextAttributes attributes;
    attributes.font = font;
    addAttributeOfSubString(attributes, subString);
}
