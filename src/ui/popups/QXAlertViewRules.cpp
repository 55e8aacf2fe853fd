#include "ui/popups/QXAlertViewRules.h"

#include <algorithm>

unsigned QXAlertViewRules::windowStyleMask(unsigned styleMask, bool hideCloseButton) {
    if (styleMask != 0) return styleMask | 0x8000u;
    return hideCloseButton ? 0x8001u : 0x8003u;
}

QString QXAlertViewRules::displayedPlainMessage(const QString &message) {
    QString shown = message;
    shown.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return shown;
}

std::optional<QString> QXAlertViewRules::iconNameForState(unsigned state) {
    switch (state) {
    case 0:
        return std::nullopt;
    case 1:
        return QStringLiteral("payment_successed_icon");
    case 2:
        return QStringLiteral("payment_processing_icon");
    case 3:
        return QStringLiteral("payment_warning_icon");
    case 4:
        return QStringLiteral("payment_failed_icon");
    default:
        return QString();
    }
}

QXAlertViewRules::DuplicateAction QXAlertViewRules::duplicateAction(const QString &windowIdentifier,
                                                                    bool foundWindow, bool reuseable) {
    // An empty identifier names no window (every identifier would contain it).
    if (windowIdentifier.isEmpty() || !foundWindow) return DuplicateAction::show;
    return reuseable ? DuplicateAction::bringForward : DuplicateAction::replaceOld;
}

std::optional<QPointF> QXAlertViewRules::originNearAnchor(const QSizeF &window, const QRectF &anchor,
                                                          const QRectF &visible) {
    if (window.width() <= 0 || window.height() <= 0) return std::nullopt;
    qreal y = anchor.y() - anchorGap - window.height();
    if (y < visible.y()) {
        y = anchor.y() + anchor.height() + anchorGap;
        if (y + window.height() > visible.y() + visible.height()) return std::nullopt;
    }
    qreal x = anchor.center().x() - window.width() / 2;
    x = std::min(std::max(x, visible.x()),
                 std::max(visible.x() + visible.width() - window.width(), visible.x()));
    return QPointF(x, y);
}
