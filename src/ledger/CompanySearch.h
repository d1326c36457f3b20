#pragma once
// The company picker of the statement windows: the billing component's
// search when the program made one, else one of our own over the shared
// connection (windows opened without a login, as the tests do).

#include <QString>

class QLineEdit;

namespace billing {
class clsSearch;
}

namespace ledger {
billing::clsSearch &CompanySearch();

// What a code box names: a company, a business class or a section head
// (the certifier).
enum class CodeKind { Company, BusinessClass, SectionHead };

// The check of a code box on leaving it: the code and the name the picker
// returns for CODE's text are written into CODE and NAME (without firing
// their handlers), a section head's title into TITLE when given. Nothing
// found: both boxes and TITLE emptied, and false; the message is the
// window's.
bool FillCodePair(CodeKind kind, QLineEdit *code, QLineEdit *name, QString *title = nullptr);

// The account box's check on leaving it (a company's or a business class's
// code): a numeric text stands as typed; otherwise FillCodePair, and when
// nothing is found "Account Code does not exist..." (a business class:
// "Business Code does not exist...") and false.
bool CheckAccountBox(CodeKind kind, QLineEdit *code, QLineEdit *name);
} // namespace ledger
