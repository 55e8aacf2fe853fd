// The presenter registry: shared presenters by class and identifier with weakly held views,
// single-view presenters, and typed calls back that a gone or unfit view simply does not get.
#include "ui/views/QXPresenter.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <vector>

namespace qx_presenter_test {

class QuotePresenter : public QXPresenter {
    Q_OBJECT
public:
    int setups = 0;

protected:
    void setupPresenter() override { ++setups; }
};

class RankingPresenter : public QXPresenter {
    Q_OBJECT
};

class QuoteView {
public:
    static constexpr const char *protocolName = "QuoteView";
    virtual ~QuoteView() = default;
    virtual int reloadRows(int rows) = 0;
    virtual void clear() = 0;
};

class QuoteWidget : public QWidget, public QXPresenterProtocol, public QuoteView {
public:
    int reloadRows(int rows) override {
        shown = rows;
        return rows * 2;
    }
    void clear() override { shown = 0; }
    int shown = -1;
};

class SharedQuoteView : public QXPresenterProtocol, public QuoteView {
public:
    int reloadRows(int rows) override { return rows + 100; }
    void clear() override {}
};

TEST(QXPresenterRegistry, SharesOnePresenterPerClassAndIdentifier) {
    auto first = std::make_unique<QWidget>();
    QWidget second;
    auto a = QXPresenter::presenterWithIdentifier<QuotePresenter>(QStringLiteral("HK"), first.get());
    auto b = QXPresenter::presenterWithIdentifier<QuotePresenter>(QStringLiteral("HK"), &second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->setups, 1);
    EXPECT_TRUE(a->active());
    EXPECT_FALSE(a->isSingleModle());
    ASSERT_TRUE(a->views());
    EXPECT_EQ(a->views()->size(), 2);
    QXPresenter::presenterWithIdentifier<QuotePresenter>(QStringLiteral("HK"), &second); // once only
    EXPECT_EQ(a->views()->size(), 2);
    first.reset();
    ASSERT_EQ(a->views()->size(), 1);
    EXPECT_TRUE(a->views()->first().isSameView(QXPresenterView(&second)));

    // Keys: the class name, with "_" and the identifier when there is one; classes apart.
    auto plain = QXPresenter::presenterWithView<QuotePresenter>(&second);
    EXPECT_NE(plain, a);
    EXPECT_EQ(QXPresenter::assembleValidIdentifier<QuotePresenter>(QString()),
              u"qx_presenter_test::QuotePresenter");
    EXPECT_EQ(QXPresenter::assembleValidIdentifier<QuotePresenter>(QStringLiteral("A")),
              u"qx_presenter_test::QuotePresenter_A");
    EXPECT_EQ(QXPresenter::cachedPresenterWithIdentifier<QuotePresenter>(QStringLiteral("HK")), a);
    EXPECT_EQ(QXPresenter::cachedPresenter<QuotePresenter>(), plain);
    EXPECT_EQ(QXPresenter::cachedPresenterWithIdentifier<RankingPresenter>(QStringLiteral("HK")), nullptr);
    EXPECT_EQ(QXPresenter::cachedPresenterWithIdentifier<QuotePresenter>(QStringLiteral("none")), nullptr);
}

TEST(QXPresenterRegistry, ASingleViewPresenterServesItsViewAlone) {
    QWidget view;
    auto single = QXPresenter::initWithView<RankingPresenter>(&view);
    EXPECT_TRUE(single->isSingleModle());
    EXPECT_TRUE(single->active());
    EXPECT_FALSE(single->views());
    QWidget other;
    single->addView(&other);
    EXPECT_FALSE(single->views());
    EXPECT_TRUE(single->view().isSameView(&view));
    EXPECT_EQ(QXPresenter::cachedPresenter<RankingPresenter>(), nullptr); // not registered
}

TEST(QXPresenterCallback, CallsOnlyLiveViewsThatImplementTheInterface) {
    auto widget = std::make_unique<QuoteWidget>();
    std::vector<QString> heard;
    widget->setPresenterCallbackBlock([&](const QString &protocol, const QString &operation) {
        heard.push_back(protocol + u'.' + operation);
    });
    const QXPresenterView view(widget.get());

    const std::optional<int> answer = QXPresenter::callbackView<QuoteView>(
        view, QStringLiteral("reloadRows"), [](QuoteView &v) { return v.reloadRows(3); });
    EXPECT_EQ(answer, 6);
    EXPECT_EQ(widget->shown, 3);
    EXPECT_TRUE(
        QXPresenter::callbackView<QuoteView>(view, QStringLiteral("clear"), [](QuoteView &v) { v.clear(); }));
    EXPECT_EQ(heard, (std::vector<QString>{QStringLiteral("QuoteView.reloadRows"),
                                           QStringLiteral("QuoteView.clear")}));

    // No operation: nothing at all.
    EXPECT_FALSE(QXPresenter::callbackView<QuoteView>(view, QString(), [](QuoteView &v) { v.clear(); }));
    EXPECT_EQ(heard.size(), 2u);

    // A view without the interface: only its callback block hears of the call.
    QXPresenterProtocol *observed = nullptr;
    class Bystander : public QWidget, public QXPresenterProtocol {};
    Bystander bystander;
    bystander.setPresenterCallbackBlock([&](const QString &, const QString &) { observed = &bystander; });
    bool called = false;
    EXPECT_FALSE(QXPresenter::callbackView<QuoteView>(&bystander, QStringLiteral("clear"),
                                                      [&](QuoteView &) { called = true; }));
    EXPECT_EQ(observed, &bystander);
    EXPECT_FALSE(called);

    // The view gone: the call is dropped.
    widget.reset();
    EXPECT_FALSE(QXPresenter::callbackView<QuoteView>(view, QStringLiteral("reloadRows"),
                                                      [](QuoteView &v) { return v.reloadRows(1); }));

    // Shared views are held weakly too.
    auto shared = std::make_shared<SharedQuoteView>();
    const QXPresenterView sharedView(shared);
    EXPECT_EQ(QXPresenter::callbackView<QuoteView>(sharedView, QStringLiteral("reloadRows"),
                                                   [](QuoteView &v) { return v.reloadRows(1); }),
              101);
    shared.reset();
    EXPECT_TRUE(sharedView.isNull());
    EXPECT_FALSE(QXPresenter::callbackView<QuoteView>(sharedView, QStringLiteral("reloadRows"),
                                                      [](QuoteView &v) { return v.reloadRows(1); }));
}

} // namespace qx_presenter_test

#include "QXPresenter_test.moc"
