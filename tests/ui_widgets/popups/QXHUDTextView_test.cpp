// The HUD text: only the phrase's last occurrence carries the link, no link without the
// phrase, and only that link calls the handler.
#include "ui/popups/QXHUDTextView.h"
#include "ui/popups/QXPopUpHUDWindowManagerRules.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

// The linked characters' positions in the document.
QList<int> hudLinkedPositions(QTextDocument *document) {
    QList<int> linked;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() == QXPopUpHUDWindowRules::kHUDTextCustomLink)
                for (int i = 0; i < fragment.length(); ++i) linked.append(fragment.position() + i);
        }
    return linked;
}

} // namespace

TEST(HUDTextViewTest, LinksTheLastOccurrenceOnly) {
    QXHUDTextView view;
    int clicks = 0;
    view.addConentString(QStringLiteral("Open settings, then settings."), QStringLiteral("settings"),
                         [&](QXHUDTextView *) { ++clicks; });
    EXPECT_EQ(view.textView()->toPlainText(), QStringLiteral("Open settings, then settings."));
    EXPECT_EQ(hudLinkedPositions(view.textView()->document()), QList<int>({20, 21, 22, 23, 24, 25, 26, 27}));

    EXPECT_FALSE(view.clickedOnLink(QStringLiteral("https://elsewhere.example/")));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(view.clickedOnLink(QXPopUpHUDWindowRules::kHUDTextCustomLink));
    EXPECT_EQ(clicks, 1);

    view.addConentString(QStringLiteral("No phrase <b>here</b>"), QStringLiteral("settings"), {});
    EXPECT_EQ(view.textView()->toPlainText(), QStringLiteral("No phrase <b>here</b>")); // plain text, never markup
    EXPECT_TRUE(hudLinkedPositions(view.textView()->document()).isEmpty());
    EXPECT_TRUE(view.clickedOnLink(QXPopUpHUDWindowRules::kHUDTextCustomLink)); // no handler: nothing runs
}
