#pragma once
// One revenue code of the revenue-code file: code and item name.

#include "lookup/clsCodeEntity.h"

class clsRevenue : public clsCodeEntity {
public:
    clsRevenue();
    bool LoadRevenue(const QString &Code) { return load(Code); }
    bool SearchRevenue(const QString &SearchText) { return search(SearchText); }
    static Statement loadQuery(const QString &Code);
};
