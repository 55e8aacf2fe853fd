// The request engine of the mobile back-end service ("bff-mobile"): localisation preferences,
// the portfolio cost algorithm, the cloud storage of chart drawings and layouts, the
// personalised configuration (position mode, personalised rules, the assistant's
// authorisation) and the cloud configuration that the cloud configuration manager reads,
// writes and restores. Its inspector hands over the answer and the error as they came, so
// most answers arrive raw.
//
// Every builder returns a new, unexecuted engine made by `maker`, or the parameter-failure
// engine (-999, nothing sent) for unusable arguments. Texts that become path segments
// (symbols, configuration keys) are percent-encoded.
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <QStringList>

#include <memory>

class QXBffMobileEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXBffMobileEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXBffMobileEngine>(); }

    QString className() const override { return QStringLiteral("QXBffMobileEngine"); }
    QString businessName() const override { return QStringLiteral("bff-mobile"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // GET "/v1/mobile/localization": the answer when it is a map (the preference record's
    // key-value form), else null.
    static Ptr fetchMobileLocalization(Maker maker = &QXBffMobileEngine::make);
    // GET / POST "/personalization/v1/config/portfolioCostAlgo"; the update sends
    // {"portfolioCostAlgo": updateData} and needs a value.
    static Ptr fetchMobileCostAlgorithm(Maker maker = &QXBffMobileEngine::make);
    static Ptr updateMobileCostAlgorithm(const qx::Value &updateData, Maker maker = &QXBffMobileEngine::make);

    // POST "/v1/mobile/graph/query/<symbol>" query {"syncTimestamp"}, params {"graphIdAndTimestamp"}.
    static Ptr fetchDrawingGraphs(const QString &symbol, const qx::Value &syncTimestamp,
                                  const qx::Value &queryDrawings, Maker maker = &QXBffMobileEngine::make);
    // POST "/v1/mobile/graph/query/multiple_symbol" {"symbolInfo"}; a non-empty list.
    static Ptr fetchBatchDrawingGraphs(const qx::ValueList &symbolInfo,
                                       Maker maker = &QXBffMobileEngine::make);
    // POST "/v1/mobile/graph/update/<symbol>" {"insertGraphInfo", "modifyGraphInfo",
    // "delIdAndTimestamp"} (empty lists are sent as they are).
    static Ptr updateDrawingGraphs(const QString &symbol, const qx::ValueList &addGraphInfos,
                                   const qx::ValueList &modifyGraphInfos, const qx::ValueList &delInfos,
                                   Maker maker = &QXBffMobileEngine::make);
    // POST "/v1/mobile/graph/update/userId" {"uuid" (or "--"), "data": [one change set]}.
    static Ptr updateChartData(const QString &dataType, const qx::ValueList &addGraphInfos,
                               const qx::ValueList &modifyGraphInfos, const qx::ValueList &delInfos,
                               const QString &symbol, const QString &layoutId,
                               Maker maker = &QXBffMobileEngine::make);
    // GET "/v1/mobile/graph/query/incremental/page"; a data type and a size above 0.
    static Ptr fetchChartData(const QString &dataType, qint64 syncTimestamp, const QString &prefixId,
                              const QString &layoutId, qint64 size, qint64 page,
                              Maker maker = &QXBffMobileEngine::make);

    // GET "/personalization/v3/config/module_type" {"module_type": "portfolioMode"}: the
    // "data" of the first personalised rule, else null.
    static Ptr fetchPositionModeInfo(Maker maker = &QXBffMobileEngine::make);
    // POST "/personalization/v3/config/personalizeRuleList" with the position mode rule.
    static Ptr updatePositionModeInfo(const qx::Value &value, Maker maker = &QXBffMobileEngine::make);
    static Ptr fetchPersonalizeRuleList(Maker maker = &QXBffMobileEngine::make);
    static Ptr fetchGPTAuthorizationConfig(Maker maker = &QXBffMobileEngine::make);

    // GET "/personalization/v3/configs/all": every scene and personal rule of the user.
    static Ptr fetchAllCloudConfigs(Maker maker = &QXBffMobileEngine::make);
    // GET "/personalization/v3/config/<k1,k2,...>" {"account_id"}; a non-empty key list.
    static Ptr fetchCloudConfigWith(const QStringList &configKeys, Maker maker = &QXBffMobileEngine::make);
    // POST "/personalization/v3/config/<names>" with {"moduleRuleList"} and/or
    // {"personalizeRuleList"} (key-value maps of the rules), the names of the non-empty lists
    // joined by "," in that order; at least one non-empty list.
    static Ptr updateCloudConfigWith(const qx::ValueList &moduleRules, const qx::ValueList &personalRules,
                                     Maker maker = &QXBffMobileEngine::make);
    // POST "/personalization/v3/config/restore/<k1,k2,...>" {"overwrite": true}.
    static Ptr restoreCloudConfigWith(const QStringList &configKeys, Maker maker = &QXBffMobileEngine::make);

    // The position mode of a module-type answer: "data" of the first element of its
    // "personalizeRuleList"; null in every other case.
    static qx::Value positionModeOfAnswer(const qx::Value &answer);
};
