#include "terminal/app/shell/QXMainViewRules.h"

#include "platform/json.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace qx::mainview;

qx::ValueList fixtureCases(const char *name) {
    const QByteArray root = qgetenv("QX_SOURCE_DIR");
    if (root.isEmpty()) {
        ADD_FAILURE() << "QX_SOURCE_DIR is not set";
        return {};
    }
    QFile file(QString::fromLocal8Bit(root) + QStringLiteral("/tests/terminal/mainview/data/") +
               QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << name;
        return {};
    }
    const std::optional<qx::Value> parsed = qx::parseJson(file.readAll());
    if (!parsed) {
        ADD_FAILURE() << name << " is not JSON";
        return {};
    }
    return parsed->toMap().value(QStringLiteral("cases")).toList();
}

bool isNull(const qx::Value &value) {
    return !value.isValid() || value.isNull();
}

TEST(MainViewRules, PopupMaterialsFixtures) {
    const qx::ValueList cases = fixtureCases("popup_materials.json");
    ASSERT_FALSE(cases.isEmpty());
    for (const qx::Value &c : cases) {
        const qx::ValueMap map = c.toMap();
        SCOPED_TRACE(map.value(QStringLiteral("name")).toString().toStdString());
        const qx::ValueMap expect = map.value(QStringLiteral("expect")).toMap();
        const PopupDecision d =
            decidePopups(map.value(QStringLiteral("succeeded")).toBool(), map.value(QStringLiteral("answer")));
        const QString action = expect.value(QStringLiteral("action")).toString();
        const PopupDecision::Action wanted = action == QLatin1String("nothing") ? PopupDecision::Action::Nothing
                                             : action == QLatin1String("advertisement")
                                                 ? PopupDecision::Action::Advertisement
                                                 : PopupDecision::Action::Compliance;
        EXPECT_EQ(d.action, wanted);
        if (wanted == PopupDecision::Action::Nothing) continue;
        const qx::Value ad = expect.value(QStringLiteral("ad"));
        if (isNull(ad)) {
            EXPECT_FALSE(d.advertisement.has_value());
        } else {
            ASSERT_TRUE(d.advertisement.has_value());
            EXPECT_EQ(d.advertisement->materialList.first().toMap().value(QStringLiteral("id")),
                      ad.toMap().value(QStringLiteral("first")));
            const qx::Value region = ad.toMap().value(QStringLiteral("region"));
            if (isNull(region)) EXPECT_TRUE(isNull(d.advertisement->region));
            else EXPECT_EQ(d.advertisement->region.toString(), region.toString());
        }
        if (wanted == PopupDecision::Action::Compliance) {
            ASSERT_TRUE(d.compliance.has_value());
            EXPECT_EQ(d.compliance->materialId, expect.value(QStringLiteral("compliance")).toString());
            EXPECT_FALSE(d.compliance->text.isEmpty());
        } else {
            EXPECT_FALSE(d.compliance.has_value());
        }
    }
}

TEST(MainViewRules, GptListFixtures) {
    const qx::ValueList cases = fixtureCases("gpt_lists.json");
    ASSERT_FALSE(cases.isEmpty());
    for (const qx::Value &c : cases) {
        const qx::ValueMap map = c.toMap();
        SCOPED_TRACE(map.value(QStringLiteral("name")).toString().toStdString());
        const qx::ValueMap expect = map.value(QStringLiteral("expect")).toMap();
        const GptDecision d =
            decideGpt(map.value(QStringLiteral("succeeded")).toBool(), map.value(QStringLiteral("answer")));
        const qx::Value authorized = expect.value(QStringLiteral("authorized"));
        if (isNull(authorized)) EXPECT_FALSE(d.authorized.has_value());
        else EXPECT_EQ(d.authorized, std::optional<bool>(authorized.toBool()));
        const qx::Value link = expect.value(QStringLiteral("link"));
        if (isNull(link)) EXPECT_FALSE(d.link.has_value());
        else EXPECT_EQ(d.link, std::optional<QString>(link.toString()));
    }
}

TEST(MainViewRules, ReleaseNotesDecision) {
    // Only at the first start of a new version.
    EXPECT_FALSE(releaseNotesDue(QString(), QStringLiteral("2.0.0")));
    EXPECT_FALSE(releaseNotesDue(QStringLiteral("2.0.0"), QStringLiteral("2.0.0")));
    EXPECT_TRUE(releaseNotesDue(QStringLiteral("1.9.0"), QStringLiteral("2.0.0")));

    const qx::ValueMap pack{{QStringLiteral("popPackId"), QStringLiteral("p7")}, {QStringLiteral("title"), 1}};
    struct Case {
        const char *name;
        bool succeeded;
        qx::Value answer;
        qx::Value stored;
        std::optional<QString> shown;
    };
    const Case cases[] = {
        {"nothing stored", true, pack, {}, QStringLiteral("p7")},
        {"another pack stored", true, pack, QStringLiteral("p6"), QStringLiteral("p7")},
        {"this pack already shown", true, pack, QStringLiteral("p7"), std::nullopt},
        {"numeric id equal to the stored text", true, qx::ValueMap{{QStringLiteral("popPackId"), 12}},
         QStringLiteral("12"), std::nullopt},
        {"numeric id as a whole number", true, qx::ValueMap{{QStringLiteral("popPackId"), 12.0}}, {},
         QStringLiteral("12")},
        {"failed request", false, pack, {}, std::nullopt},
        {"empty answer", true, qx::ValueMap{}, {}, std::nullopt},
        {"no pack id", true, qx::ValueMap{{QStringLiteral("title"), 1}}, {}, std::nullopt},
        {"answer not a record", true, qx::ValueList{pack}, {}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(releasePackToShow(c.succeeded, c.answer, c.stored), c.shown);
    }
    EXPECT_EQ(releasePageSeconds(1000, 13999), 12);
    EXPECT_EQ(releasePageSeconds(5000, 4000), 0);
}

TEST(MainViewRules, LayoutNumbers) {
    EXPECT_EQ(tabbarWidth(QXLanguageTypeSimplifiedChinese), 50);
    EXPECT_EQ(tabbarWidth(QXLanguageTypeTraditionalChinese), 50);
    EXPECT_EQ(tabbarWidth(QXLanguageTypeEnglish), 70);
    EXPECT_EQ(tabbarWidth(QXLanguageTypeNone), 70);

    const Frames f = frames(QSize(1270, 800), 50);
    EXPECT_EQ(f.topSeparator, QRect(0, 0, 1270, 2));
    EXPECT_EQ(f.tabbar, QRect(0, 0, 50, 800));
    EXPECT_EQ(f.rightSide, QRect(52, 2, 1218, 768));
    EXPECT_EQ(f.statusBar, QRect(52, 770, 1218, 30));
    // Too small a view gives empty parts, never negative sizes.
    const Frames tiny = frames(QSize(40, 20), 70);
    for (const QRect &r : {tiny.topSeparator, tiny.tabbar, tiny.rightSide, tiny.statusBar}) {
        EXPECT_GE(r.width(), 0);
        EXPECT_GE(r.height(), 0);
    }
    EXPECT_EQ(tiny.tabbar.width(), 40);
}

TEST(MainViewRules, ComplianceNotice) {
    EXPECT_EQ(complianceHeight(100.4), 111);
    EXPECT_EQ(complianceHeight(500), 250);
    EXPECT_EQ(complianceHeight(-3), 10);
    struct Link {
        const char *url;
        bool opens;
    };
    for (const Link &l : {Link{"https://example.com/terms", true}, Link{"HTTP://example.com", true},
                          Link{"file:///etc/passwd", false}, Link{"javascript:alert(1)", false},
                          Link{"mailto:a@b.c", false}, Link{"quarntrade://route/popup/x", false},
                          Link{"http://", false}, Link{"relative/page.html", false}}) {
        SCOPED_TRACE(l.url);
        EXPECT_EQ(isOpenableComplianceLink(QUrl(QString::fromLatin1(l.url))), l.opens);
    }
}

} // namespace
