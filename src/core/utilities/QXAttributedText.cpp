#include "core/utilities/QXAttributedText.h"

#include <algorithm>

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
    over(merged.strikethrough, other.strikethrough);
    over(merged.link, other.link);
    over(merged.attachment, other.attachment);
    return merged;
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
