// The request engine of the theme service: the scene push announcements of the user's
// language and region.
#pragma once

#include "core/utilities/QXMarketType.h"
#include "net/http/QXBaseRequestEngine.h"

#include <QStringList>

#include <memory>

class QXStockThemeEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXStockThemeEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXStockThemeEngine>(); }

    QString className() const override { return QStringLiteral("QXStockThemeEngine"); }
    QString businessName() const override { return QStringLiteral("theme"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // GET "/api/v1/scene/push/list" {"lang": "en_US" for English, else "zh_CN"; "license" of
    // the user's regional configuration when there is one}: the non-empty "list", else null.
    static Ptr scenePushList(Maker maker = &QXStockThemeEngine::make);
};
