#include "terminal/market/screeners/QXFilterRangeTextField.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXRangeTextField.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>

namespace {

TEST(QXFilterRangeTextField, BorderFollowsThePointerWhileEnabledInsideTheRangeInput) {
    QXRangeTextField range(nullptr, [] { return new QXFilterRangeTextField; });
    auto *field = qobject_cast<QXFilterRangeTextField *>(range.minTextField());
    ASSERT_NE(field, nullptr);
    const QColor resting = QXPalette::C013().correctParam(), hovered = QXPalette::C002().correctParam();
    EXPECT_EQ(app_borderColor(field), resting);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(field, &enter);
    EXPECT_EQ(app_borderColor(field), hovered);
    QApplication::sendEvent(field, &leave);
    EXPECT_EQ(app_borderColor(field), resting);
    field->setEnabled(false);
    QApplication::sendEvent(field, &enter);
    EXPECT_EQ(app_borderColor(field), resting);
}

} // namespace
