#include "terminal/quote/basics/QXQuoteOpenModel.h"

#include "core/models/QXQuotesUtil.h"

QXQuoteOpenModel::QXQuoteOpenModel(const QXStockModel &stock) {
    mergeFrom(stock);
}

QXQuoteOpenModelPtr QXQuoteOpenModel::openWithSymbol(const QString &symbol, const QString &market,
                                                     const QString &secType) {
    auto model = std::make_shared<QXQuoteOpenModel>();
    model->setSymbol(symbol);
    model->setMarket(market);
    if (!secType.isEmpty()) model->setSecType(secType);
    return model;
}

QXQuoteOpenModelPtr QXQuoteOpenModel::initWithStock(const QXStockModel &stock) {
    return std::make_shared<QXQuoteOpenModel>(stock);
}

bool qx_isUnsupportQuoteOfMarket(const QString &market, const QString &secType) {
    return QXQuotesUtil::isUnavalableQuoteOfMarket(QXQuotesUtil::typeOfMarket(market),
                                                   QXQuotesUtil::secTypeOfName(secType));
}
