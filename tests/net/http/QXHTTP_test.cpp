// The typed layer's values: answer kinds, request errors and their error objects, default
// headers and public parameters, the response value's conversions, and configurations.
#include "net/http/QXHTTP.h"
#include "net/http/QXHTTPConfigs.h"
#include "net/http/QXHTTPFailedInfoModel.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXHTTPResposne.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace typed_layer_test {

struct User final : QXHTTPUserInfo {
    QString token, trade, perm;
    std::shared_ptr<const QXI18nModel> i18n;
    QString uuid() const override { return QStringLiteral("u42"); }
    QString access_token() const override { return token; }
    QString tradeToken() const override { return trade; }
    QString permVersion() const override { return perm; }
    std::shared_ptr<const QXI18nModel> i18nConfigModel() const override { return i18n; }
    QString currentAccountEntityId() const override { return {}; }
    std::optional<QXHTTPActualAccount> omnibusActualAccount(const QString &) const override {
        return std::nullopt;
    }
    void handleUnauthorized() override {}
};

struct App final : QXHTTPApplication {
    std::shared_ptr<User> user = std::make_shared<User>();
    bool isAccessTokenReady() const override { return true; }
    QString userID() const override { return QStringLiteral("u42"); }
    std::shared_ptr<const QXI18nModel> defaultDeviceModel() const override { return nullptr; }
    bool hasUserCore() const override { return true; }
    std::shared_ptr<QXHTTPUserInfo> userInfo() const override { return user; }
};

// Installs a signed-in user for one test and removes it again.
struct SignedIn {
    std::shared_ptr<App> app = std::make_shared<App>();
    SignedIn() { QXHTTPProviders::setApplication(app); }
    ~SignedIn() {
        QXHTTPProviders::setApplication(nullptr);
        QXHTTPProviders::mainScreenSize().reset();
    }
};

const QString kAuth = QStringLiteral("Authorization");
const QString kContentType = QStringLiteral("Content-Type");

TEST(QXHTTPRespType, EachAccessorAnswersOnlyItsOwnCase) {
    using K = QXHTTP::RespType::Kind;
    const QXHTTP::RespType all[] = {
        QXHTTP::RespType::json(qx::ValueMap{{QStringLiteral("a"), 1}}),
        QXHTTP::RespType::data(QByteArrayLiteral("bytes")),
        QXHTTP::RespType::pb(QStringLiteral("msg"), QXMQTTGateway::BONDDetail),
        QXHTTP::RespType::url(QUrl::fromLocalFile(QStringLiteral("/tmp/x"))),
        QXHTTP::RespType::any(qx::Value(7)),
    };
    for (const auto &r : all) {
        SCOPED_TRACE(int(r.kind()));
        EXPECT_EQ(r.jsonValue().has_value(), r.kind() == K::json);
        EXPECT_EQ(r.dataValue().has_value(), r.kind() == K::data);
        EXPECT_EQ(r.pbValue().has_value(), r.kind() == K::pb);
        EXPECT_EQ(r.pbGateway().has_value(), r.kind() == K::pb);
        EXPECT_EQ(r.urlValue().has_value(), r.kind() == K::url);
        EXPECT_EQ(r.anyValue().has_value(), r.kind() == K::any);
    }
    EXPECT_EQ(all[2].pbValue()->toString(), QStringLiteral("msg"));
    EXPECT_EQ(*all[2].pbGateway(), QXMQTTGateway::BONDDetail);
    EXPECT_FALSE(QXHTTP::RespType::any().anyValue().has_value());
}

TEST(QXHTTPReqError, ErrorsBecomeErrorObjects) {
    // A declared failure becomes the engines' failure record, code kept even without texts.
    const QXHTTP::ResponseError bare{std::nullopt, std::nullopt, std::nullopt, 4011, {}};
    EXPECT_TRUE(bare.description().isEmpty());
    const qx::Error record = bare.failureError();
    EXPECT_EQ(record.domain, QXHTTPErrorDomain);
    EXPECT_EQ(record.code, -1);
    ASSERT_TRUE(QXErrorConstructor::HTTPFailedMessage(record));
    EXPECT_EQ(QXErrorConstructor::HTTPFailedMessage(record)->error_code(), 4011);

    const QXHTTP::ResponseError full{
        QStringLiteral("invalid_token"), QStringLiteral("expired"), QStringLiteral("sign in again"), 1, {}};
    const auto fullRecord = QXErrorConstructor::HTTPFailedMessage(full.failureError());
    ASSERT_TRUE(fullRecord);
    EXPECT_EQ(fullRecord->error(), QStringLiteral("invalid_token"));
    EXPECT_EQ(fullRecord->error_description(), QStringLiteral("expired"));
    EXPECT_EQ(fullRecord->error_message(), QStringLiteral("sign in again"));

    // Bridged request errors: one code per case, the payload's message.
    const qx::Error transfer{
        QStringLiteral("com.iquarn.URLErrorDomain"), -1001, QStringLiteral("timed out"), {}};
    const struct {
        QXHTTP::ReqError error;
        qint64 code;
        QString message;
    } cases[] = {
        {QXHTTP::ReqError::any(transfer), 0, QStringLiteral("timed out")},
        {QXHTTP::ReqError::response(full), 1, QStringLiteral("sign in again")},
        {QXHTTP::ReqError::aferror(transfer), 2, QStringLiteral("timed out")},
        {QXHTTP::ReqError::serialization(transfer), 3, QStringLiteral("timed out")},
        {QXHTTP::ReqError::emptyData(), 4, QStringLiteral("empty data")},
    };
    for (const auto &c : cases) {
        const qx::Error e = c.error.toError();
        EXPECT_EQ(e.domain, QXHTTP::ReqError::kDomain);
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.message, c.message);
    }
    EXPECT_EQ(cases[2]
                  .error.toError()
                  .info.toMap()
                  .value(QStringLiteral("underlying"))
                  .toMap()
                  .value(QStringLiteral("code")),
              -1001);
}

TEST(QXHTTPHeaders, TokensAndExtras) {
    const QXHTTPHeaderMap extraAuth{{kAuth, QStringLiteral("Basic x")},
                                    {kContentType, QStringLiteral("text/plain")}};
    // Nobody signed in: only the two defaults; an extra "Authorization" survives.
    EXPECT_EQ(QXHTTP::Headers::authorization(), QXHTTP::Headers::base());
    EXPECT_EQ(QXHTTP::Headers::base().size(), 2);
    EXPECT_EQ(QXHTTP::Headers::base().value(QStringLiteral("PermVersion")), QStringLiteral(""));
    EXPECT_FALSE(QXHTTP::Headers::base().value(QStringLiteral("PermVersion")).isNull());
    EXPECT_EQ(QXHTTP::Headers::authorization(extraAuth).value(kAuth), QStringLiteral("Basic x"));

    SignedIn signedIn;
    signedIn.app->user->token = QStringLiteral("tok");
    signedIn.app->user->trade = QStringLiteral("trd");
    signedIn.app->user->perm = QStringLiteral("9");
    const QXHTTPHeaderMap auth = QXHTTP::Headers::authorization(extraAuth);
    EXPECT_EQ(auth.value(kAuth), QStringLiteral("Bearer tok")); // the token wins
    EXPECT_EQ(auth.value(kContentType), QStringLiteral("text/plain"));
    EXPECT_EQ(auth.value(QStringLiteral("PermVersion")), QStringLiteral("9"));

    const QXHTTPHeaderMap trade = QXHTTP::Headers::trade({{kContentType, QStringLiteral("text/plain")}});
    EXPECT_EQ(trade.keys(),
              (QStringList{kContentType, QStringLiteral("PermVersion"), QStringLiteral("TradeToken")}));
    EXPECT_EQ(trade.value(kContentType), QStringLiteral("text/plain"));
    EXPECT_EQ(trade.value(QStringLiteral("TradeToken")), QStringLiteral("trd"));

    EXPECT_FALSE(QXHTTP::httpHeaders({}).has_value());
    EXPECT_FALSE(QXHTTP::Headers::empty().httpHeaders().has_value());
    EXPECT_EQ(QXHTTP::httpHeaders(trade)->size(), 3);
}

TEST(QXHTTPParams, ScreenUserAndRegion) {
    // No screen: both screen keys left out.
    const qx::ValueMap bare = QXHTTP::Params::base();
    EXPECT_EQ(bare.size(), 14);
    EXPECT_FALSE(bare.contains(QStringLiteral("screenH")));
    EXPECT_EQ(bare.value(QStringLiteral("uuid")).toString(), QStringLiteral(""));
    EXPECT_EQ(bare.value(QStringLiteral("appVer")), bare.value(QStringLiteral("version")));

    SignedIn signedIn;
    QXHTTPProviders::mainScreenSize().set([] { return QSize(1440, 900); });
    auto model = std::make_shared<QXI18nModel>();
    model->setRegion(QStringLiteral("SG"));
    model->setLocation(QStringLiteral("HK"));
    signedIn.app->user->i18n = model;

    const qx::ValueMap params = QXHTTP::Params::base(
        {{QStringLiteral("lang"), QStringLiteral("xx")}, {QStringLiteral("location"), QStringLiteral("US")}});
    EXPECT_EQ(params.value(QStringLiteral("screenH")).metaType(), QMetaType::fromType<double>());
    EXPECT_EQ(params.value(QStringLiteral("screenW")).toDouble(), 1440.0);
    EXPECT_EQ(params.value(QStringLiteral("uuid")).toString(), QStringLiteral("u42"));
    EXPECT_EQ(params.value(QStringLiteral("lang")).toString(), QStringLiteral("xx"));
    EXPECT_FALSE(params.contains(QStringLiteral("region"))); // base() carries no region

    // The region's entries replace extras of the same key.
    const qx::ValueMap regional = QXHTTP::Params::i18n({{QStringLiteral("location"), QStringLiteral("US")}});
    EXPECT_EQ(regional.value(QStringLiteral("location")).toString(), QStringLiteral("HK"));
    EXPECT_EQ(regional.value(QStringLiteral("region")).toString(), QStringLiteral("SG"));
}

// ---- the response value -------------------------------------------------------------------

TEST(QXHTTPResposne, DataConversionTable) {
    using RT = QXHTTP::ResponseType;
    using EK = QXHTTP::ReqError::Kind;
    using VK = QXHTTP::RespType::Kind;
    const auto status = [](int code) {
        return std::make_shared<const QXURLResponse>(QUrl(QStringLiteral("https://h/x")), code,
                                                     QXURLResponse::HeaderFields{});
    };
    const qx::Error transfer{
        QStringLiteral("com.iquarn.URLErrorDomain"), -1004, QStringLiteral("refused"), {}};
    const struct {
        const char *name;
        std::optional<QByteArray> body;
        std::optional<qx::Error> error;
        RT type;
        std::optional<VK> value;
        std::optional<EK> failure;
    } cases[] = {
        {"500 with a JSON map is a success",
         QByteArrayLiteral("{\"ret\":1}"),
         std::nullopt,
         RT::json,
         VK::json,
         {}},
        {"a list at the top", QByteArrayLiteral("[1,2]"), std::nullopt, RT::json, VK::json, {}},
        {"a bare number", QByteArrayLiteral("123"), std::nullopt, RT::json, {}, EK::serialization},
        {"broken JSON", QByteArrayLiteral("{"), std::nullopt, RT::json, {}, EK::serialization},
        {"no body, json", std::nullopt, std::nullopt, RT::json, {}, EK::emptyData},
        {"no body, data", std::nullopt, std::nullopt, RT::data, {}, EK::emptyData},
        {"no body, pb", std::nullopt, std::nullopt, RT::pb, {}, EK::emptyData},
        {"data keeps JSON bytes", QByteArrayLiteral("{}"), std::nullopt, RT::data, VK::data, {}},
        {"pb keeps any bytes", QByteArrayLiteral("\x08\x01"), std::nullopt, RT::pb, VK::data, {}},
        {"transport failure wins", QByteArrayLiteral("{}"), transfer, RT::json, {}, EK::aferror},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QXHTTPDataResponse raw;
        raw.request = QXURLRequest(QUrl(QStringLiteral("https://h/x")));
        raw.response = status(500);
        raw.data = c.body;
        raw.error = c.error;
        const QXHTTPResposne r = QXHTTPResposne::dataResponse(raw, c.type);
        EXPECT_NE(r.value().has_value(), r.error().has_value());
        EXPECT_EQ(r.dataType(), QXHTTPResposne::DataType::dataRequest);
        EXPECT_EQ(r.responseType(), c.type);
        if (c.value) {
            ASSERT_TRUE(r.value());
            EXPECT_EQ(r.value()->kind(), *c.value);
        } else {
            ASSERT_TRUE(r.error());
            EXPECT_EQ(r.error()->kind(), *c.failure);
        }
    }
    QXHTTPDataResponse raw;
    raw.data = QByteArrayLiteral("\x08\x01");
    EXPECT_EQ(*QXHTTPResposne::dataResponse(raw, RT::pb).value()->dataValue(), QByteArrayLiteral("\x08\x01"));
}

TEST(QXHTTPResposne, DownloadsGatewayAnswersAndReplacing) {
    QXHTTPDownloadResponse nothing;
    const QXHTTPResposne empty = QXHTTPResposne::downloadResponse(nothing);
    EXPECT_EQ(empty.error()->kind(), QXHTTP::ReqError::Kind::emptyData);
    EXPECT_EQ(empty.responseType(), QXHTTP::ResponseType::data);
    EXPECT_FALSE(empty.data());

    QXHTTPDownloadResponse file;
    file.fileURL = QUrl::fromLocalFile(QStringLiteral("/tmp/f.bin"));
    EXPECT_EQ(*QXHTTPResposne::downloadResponse(file).value()->urlValue(), *file.fileURL);
    file.error = qx::Error{QStringLiteral("d"), -1, QStringLiteral("x"), {}};
    EXPECT_EQ(QXHTTPResposne::downloadResponse(file).error()->kind(), QXHTTP::ReqError::Kind::aferror);

    const QXHTTPResposne gateway = QXHTTPResposne::gatewayData(
        QByteArrayLiteral("raw"), QXHTTP::RespType::pb(1, QXMQTTGateway::fundamentalAll),
        QXHTTP::ResponseType::json);
    EXPECT_EQ(gateway.serializationDuration(), -1.0);
    EXPECT_EQ(gateway.dataType(), QXHTTPResposne::DataType::mqtt);
    EXPECT_FALSE(gateway.request());
    EXPECT_FALSE(gateway.response());
    EXPECT_EQ(gateway.value()->kind(), QXHTTP::RespType::Kind::pb);

    const QXHTTPResposne replaced = gateway.replacing(QXHTTP::ReqError::emptyData());
    EXPECT_TRUE(replaced.error());
    EXPECT_EQ(*replaced.data(), QByteArrayLiteral("raw"));
    EXPECT_EQ(replaced.dataType(), QXHTTPResposne::DataType::mqtt);
    EXPECT_TRUE(gateway.value()); // the original is unchanged
}

// ---- configurations -----------------------------------------------------------------------

TEST(QXHTTPConfigs, DefaultsAndChaining) {
    QXHTTPConfigs::Base base(QStringLiteral("/p"), QXHTTP::Method::get);
    EXPECT_EQ(base.responseType, QXHTTP::ResponseType::json);
    EXPECT_FALSE(base.isMetricsEnabled);
    EXPECT_FALSE(base.headers || base.queries || base.insertionWork || base.completion || base.successed);

    auto datas = std::make_shared<QXHTTPConfigs::Datas>(QStringLiteral("/p"), QXHTTP::Method::post);
    // Chaining through base operations keeps the subclass and the same object; the last value wins.
    QXHTTPConfigs::Datas &same = datas->withMetrics(true)
                                     .withParameters({{QStringLiteral("a"), 1}})
                                     .withParameters({{QStringLiteral("b"), 2}});
    EXPECT_EQ(&same, datas.get());
    EXPECT_TRUE(datas->isMetricsEnabled);
    EXPECT_EQ(datas->parameters->keys(), QStringList{QStringLiteral("b")});

    EXPECT_FALSE(QXHTTPConfigs::Datas(QStringLiteral("/p"), QXHTTP::Method::get).parametersData());
    EXPECT_EQ(
        *QXHTTPConfigs::Datas(QStringLiteral("/p"), QXHTTP::Method::get).withParameters({}).parametersData(),
        QByteArrayLiteral("{}"));
    // A value without a JSON form: nothing, and the configuration is unchanged.
    QXHTTPConfigs::Datas odd(QStringLiteral("/p"), QXHTTP::Method::post);
    odd.withParameters({{QStringLiteral("when"), QDateTime::currentDateTimeUtc()}});
    EXPECT_FALSE(odd.parametersData());
    EXPECT_TRUE(odd.parameters);

    EXPECT_EQ((QXHTTPError{QXHTTPError::Code::invalidParams, {}}.description()),
              QStringLiteral("请求参数非法，请检查参数的有效性: "));
    EXPECT_EQ(QXHTTPError::codeFromRawValue(QStringLiteral("invalidParams")),
              QXHTTPError::Code::invalidParams);
    EXPECT_FALSE(QXHTTPError::codeFromRawValue(QStringLiteral("invalid")));
}

TEST(QXHTTPConfigs, DefaultEncodingFollowsTheMethod) {
    const qx::ValueMap params{{QStringLiteral("b"), true},
                              {QStringLiteral("a"), QStringList{QStringLiteral("x&y"), QStringLiteral("z")}}};
    const struct {
        QXHTTP::Method method;
        bool download;
        bool inQuery;
    } cases[] = {
        {QXHTTP::Method::get, false, true},    {QXHTTP::Method::post, false, false},
        {QXHTTP::Method::put, false, false},   {QXHTTP::Method::delete_, false, false},
        {QXHTTP::Method::patch, false, false}, {QXHTTP::Method::get, true, true},
        {QXHTTP::Method::post, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QXHTTP::methodName(c.method).constData());
        std::shared_ptr<QXHTTPConfigs::Datas> configs =
            c.download ? std::make_shared<QXHTTPConfigs::Download>(QStringLiteral("/p"), c.method)
                       : std::make_shared<QXHTTPConfigs::Datas>(QStringLiteral("/p"), c.method);
        configs->withParameters(params);
        QXURLRequest request(QUrl(QStringLiteral("https://h/p?k=1")), QXHTTP::methodName(c.method));
        ASSERT_FALSE(configs->paramEncodeType.isEncoder());
        EXPECT_FALSE(configs->paramEncodeType.encodingValue()->encode(request, configs->parameters));
        if (c.inQuery) {
            // Keys in order, lists as "key[]", Booleans as 1, values escaped.
            EXPECT_EQ(request.wireQuery(), QByteArrayLiteral("k=1&a%5B%5D=x%26y&a%5B%5D=z&b=1"));
            EXPECT_TRUE(request.HTTPBody().isEmpty());
        } else {
            EXPECT_EQ(request.wireQuery(), QByteArrayLiteral("k=1"));
            EXPECT_EQ(request.HTTPBody(), QByteArrayLiteral("{\"a\":[\"x&y\",\"z\"],\"b\":true}"));
            EXPECT_EQ(request.valueForHTTPHeaderField("Content-Type"), QByteArrayLiteral("application/json"));
        }
    }
}

} // namespace typed_layer_test
