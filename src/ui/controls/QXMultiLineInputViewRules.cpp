#include "ui/controls/QXMultiLineInputViewRules.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Calls `visit(start, end)` for each grapheme cluster of the text.
template <class Visit> void multiLineInputForEachCluster(const QString &text, Visit &&visit) {
    if (text.isEmpty()) return;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start) visit(start, end);
        start = end;
    }
}

bool multiLineInputClusterIsBMP(const QString &text, qsizetype start, qsizetype end) {
    // Every code point above U+FFFF is a surrogate pair in UTF-16; a lone surrogate counts
    // as outside the plane as well, so nothing unreadable is let through.
    for (qsizetype i = start; i < end; ++i)
        if (text.at(i).isSurrogate()) return false;
    return true;
}

} // namespace

int QXMultiLineInputRules::characterCount(const QString &text) {
    int count = 0;
    multiLineInputForEachCluster(text, [&](qsizetype, qsizetype) { ++count; });
    return count;
}

QString QXMultiLineInputRules::filteredText(const QString &text, QXMultiLineTextFilterOptions options) {
    if (!options.contains(QXMultiLineTextFilterOptions::nonBMPCharacters)) return text;
    QString kept;
    kept.reserve(text.size());
    multiLineInputForEachCluster(text, [&](qsizetype start, qsizetype end) {
        if (multiLineInputClusterIsBMP(text, start, end))
            kept.append(QStringView(text).mid(start, end - start));
    });
    return kept;
}

QXMultiLineTextChange QXMultiLineInputRules::shouldChangeText(const QString &current, qsizetype location,
                                                              qsizetype length,
                                                              const std::optional<QString> &replacement,
                                                              QXMultiLineTextFilterOptions options) {
    QXMultiLineTextChange change;
    if (location < 0 || length < 0 || location > current.size() || length > current.size() - location) {
        change.kind = QXMultiLineTextChange::Kind::refuse;
        change.clearsUndo = true;
        return change;
    }
    if (options.isEmpty() || !replacement || replacement->isEmpty()) return change;
    const QString filtered = filteredText(*replacement, options);
    if (characterCount(filtered) == characterCount(*replacement)) return change;
    change.kind = QXMultiLineTextChange::Kind::replace;
    change.filtered = filtered;
    change.text = current;
    change.text.replace(location, length, filtered);
    change.caret = int(location + filtered.size());
    return change;
}

QString QXMultiLineInputRules::counterText(int count, int limit) {
    return QString::number(count) + u'/' + QString::number(limit);
}

QXMultiLineInputRules::Layout QXMultiLineInputRules::layout(const QSizeF &box, const QSizeF &count,
                                                            const QSizeF &tip, const QSizeF &placeholder) {
    const qreal h = kSpacing;
    Layout frames;
    frames.count = QRectF(box.width() - 10 - count.width(), box.height() - h - count.height(), count.width(),
                          count.height());
    const qreal scrollBottom = frames.count.top() - h;
    frames.scroll = QRectF(5, h, std::max<qreal>(0, box.width() - 10), std::max<qreal>(0, scrollBottom - h));
    // The warning sits between the editor and the bottom like the counter, so it takes the
    // counter's height; its width gives way first.
    const qreal tipRoom = std::max<qreal>(0, frames.count.left() - 4 - 10);
    frames.tip = QRectF(10, scrollBottom + h, std::min(tip.width(), tipRoom), count.height());
    frames.placeholder = QRectF(QPointF(5, h), placeholder);
    return frames;
}

void QXMultiLineInputBorder::highlight(bool on) {
    if (!m_disabled) m_highlighted = on;
}

void QXMultiLineInputBorder::mouseMoved() {
    highlight(true);
}

void QXMultiLineInputBorder::mouseExited(bool editorHasFocus) {
    if (!editorHasFocus) highlight(false);
}

void QXMultiLineInputBorder::selectionChanged(bool editorHasFocus) {
    if (editorHasFocus) highlight(true);
}

void QXMultiLineInputBorder::editingEnded() {
    highlight(false);
}
