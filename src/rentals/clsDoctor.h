#pragma once
// One doctor of the doctors' file as a clinic occupant: code and
// "Last, First Middle".

#include "lookup/clsCodeEntity.h"

class clsDoctor : public clsCodeEntity {
public:
    clsDoctor();
    bool LoadDoctor(const QString &Code) { return load(Code); }
    bool SearchDoctor(const QString &SearchText) { return search(SearchText); }
    static Statement loadQuery(const QString &Code);
};
