// Corporate actions attached to a security's detail quote: a rights issue and a change of symbol.
#pragma once

#include "core/models/QXBaseModel.h"

class QXStockRightsModel : public QXBaseModel {
public:
    QString rightsSymbol;
    QString symbol;
    QString firstDealingDate; // as sent; never parsed here
    QString lastDealingDate;

    void mapFields(JSONObject::Mapper &mapper) override;
};

class QXStockSymbolChangeModel : public QXBaseModel {
public:
    QString symbolNew; // from "newSymbol"
    QString executeDate;

    void mapFields(JSONObject::Mapper &mapper) override;
};
