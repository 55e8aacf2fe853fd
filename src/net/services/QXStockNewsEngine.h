// The request engine of the news service: highlight news lists and notices. Answers are the
// decoded body as it stands (raw inspector); a bad argument gives the parameter-failure engine.
#pragma once

#include "core/utilities/QXMarketType.h"
#include "net/http/QXBaseRequestEngine.h"

#include <QStringList>

#include <memory>

class QXStockNewsEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXStockNewsEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXStockNewsEngine>(); }

    QString className() const override { return QStringLiteral("QXStockNewsEngine"); }
    QString businessName() const override { return QStringLiteral("news"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // GET "v2/highlight/list" {"pageCount", "is_translate", "market", "lang_content" when the
    // content language preference is set}.
    static Ptr fetchHighlightNewsWithPageMarketTranslateEnable(qint64 pageCount, QXMarketType marketType,
                                                               bool translateEnable,
                                                               Maker maker = &QXStockNewsEngine::make);
    // GET "/notice" {"id"}.
    static Ptr fetchNoticeDetailWithId(const QString &noticeId, Maker maker = &QXStockNewsEngine::make);
    // The "market" text of a market type: "us", "hk", "fut", else "ALL".
    static QString highlightMarketText(QXMarketType marketType);
};
