#include "ui/controls/QXTextFieldWithImage.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXSystemButton.h"
#include "ui/controls/QXVerticalCenterTextField.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPixmap>

namespace {

QIcon imageFieldIcon(Qt::GlobalColor color) {
    QPixmap pixmap(8, 8);
    pixmap.fill(color);
    return QIcon(pixmap);
}

void imageFieldType(QWidget *field, const QString &text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

struct TextRecorder : QXTextFieldWithImageDelegate {
    int changes = 0;
    void textFieldWithImageTextDidChange(QLineEdit *) override { ++changes; }
};

TEST(QXTextFieldWithImage, PasswordModeTogglesBetweenHiddenAndReadableText) {
    QXTextFieldWithImage input(imageFieldIcon(Qt::gray), imageFieldIcon(Qt::white));
    input.resize(240, 30);
    input.show();
    input.setCiphertext(true);
    EXPECT_TRUE(input.isShowingHiddenText());
    int actions = 0;
    input.addTraget(nullptr, [&](QXTextFieldWithImage *) { ++actions; });

    imageFieldType(input.textField(), QStringLiteral("s3cret"));
    input.imageButton()->click();
    EXPECT_FALSE(input.isShowingHiddenText());
    EXPECT_EQ(input.state(), 1);
    EXPECT_EQ(input.textField()->text(), QStringLiteral("s3cret"));
    EXPECT_EQ(input.password(), QStringLiteral("s3cret"));
    input.imageButton()->click();
    EXPECT_TRUE(input.isShowingHiddenText());
    EXPECT_EQ(input.textField()->text(), QStringLiteral("s3cret"));
    EXPECT_EQ(actions, 0); // delivered on a later turn
    QApplication::processEvents();
    EXPECT_EQ(actions, 2);
}

TEST(QXTextFieldWithImage, OutsidePasswordModeThePressOnlyDeliversTheAction) {
    QXTextFieldWithImage input(imageFieldIcon(Qt::gray), QIcon());
    int actions = 0;
    input.addTraget(nullptr, [&](QXTextFieldWithImage *) { ++actions; });
    input.imageButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(input.isShowingHiddenText());
}

TEST(QXTextFieldWithImage, EditsAreReportedAndPublishedButResetIsQuiet) {
    QXTextFieldWithImage input;
    auto recorder = std::make_shared<TextRecorder>();
    input.setTextFieldDelegate(recorder);
    QStringList published;
    auto subscription = input.textChangedSignal().subscribe([&](const QString &text) { published << text; });
    imageFieldType(input.textField(), QStringLiteral("ab"));
    EXPECT_EQ(recorder->changes, 2);
    EXPECT_EQ(published, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
    input.reset();
    EXPECT_TRUE(input.textField()->text().isEmpty());
    EXPECT_TRUE(input.password().isEmpty());
    EXPECT_EQ(published.size(), 2);
    subscription.dispose();
}

TEST(QXTextFieldWithImage, BorderFollowsFocusUnlessBorderless) {
    QXTextFieldWithImage input;
    std::vector<bool> focus;
    input.setFocusChangedBlock([&](bool focused) { focus.push_back(focused); });
    const QColor normal = QXPalette::C103().correctParam(), high = QXPalette::C101().correctParam();
    EXPECT_EQ(app_borderColor(&input), normal);
    input.updateBorderColorFocused(true);
    EXPECT_EQ(app_borderColor(&input), high);
    input.updateBorderColorFocused(false);
    EXPECT_EQ(app_borderColor(&input), normal);
    input.setBorderLess(true);
    input.updateBorderColorFocused(true);
    EXPECT_EQ(app_borderColor(&input).alpha(), 0);
    EXPECT_EQ(input.qxLayer().borderWidth, 0);
    EXPECT_EQ(focus, (std::vector<bool>{true, false, true}));
}

TEST(QXTextFieldWithImage, StyleOrdersTheButtonAndLaterChangesKeepIt) {
    QXTextFieldWithImage after;
    QXTextFieldWithImage before(nullptr, 1);
    const auto indexOfButton = [](QXTextFieldWithImage &input) {
        return input.layout()->indexOf(input.imageButton());
    };
    EXPECT_EQ(indexOfButton(after), 1);
    EXPECT_EQ(indexOfButton(before), 0);
    after.setStyle(1);
    EXPECT_EQ(indexOfButton(after), 1);
    EXPECT_EQ(after.securePlaceholderFont().pixelSize(), 12);
    EXPECT_EQ(after.securePlaceholderFont().weight(), QFont::Light);
}

} // namespace
