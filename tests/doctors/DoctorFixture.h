#pragma once
// Thirty doctors whose list order is their row number (ABAD is row 1, ZAMORA
// row 30); codes do not follow that order. Four categories, one unnamed.
// The employee 1001 has an open login row for the activity remarks.

#include <QString>
#include <QStringList>

namespace doctorfixture {

inline const char *const LastNames[] = {
    "ABAD",     "AGUILAR",  "BAUTISTA", "CASTRO",   "CRUZ",     "DELA CRUZ", "DIAZ",     "ESTRADA",
    "FLORES",   "GARCIA",   "GOMEZ",    "HERNANDEZ", "ILAGAN",  "JIMENEZ",   "LOPEZ",    "MENDOZA",
    "NAVARRO",  "OCAMPO",   "PASCUAL",  "QUIZON",   "RAMOS",    "REYES",     "SANTIAGO", "SANTOS",
    "SMITH",    "SMITHSON", "TORRES",   "UY",       "VILLANUEVA", "ZAMORA"};

// The code of the doctor on list row R (1-based). Row 24 (SANTOS) has a
// code stored in lower case.
inline QString codeOfRow(int r)
{
    return r == 24 ? QStringLiteral("sa1") : QStringLiteral("D%1").arg(100 - r);
}

inline QStringList statements()
{
    QStringList s;
    for (int r = 1; r <= 30; ++r) {
        const bool smith = r == 25; // no middle name
        s << QStringLiteral("insert into Build_File..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, LicenseNo, "
                            "TIN, GrossRental, LightBill, RoomId, RentalWTax, RentalVAT) values ('%1', '%2', '%3', %4, "
                            "'L%5', 'T%5', %6, %7, %8, %9, 12)")
                 .arg(codeOfRow(r), QString::fromLatin1(LastNames[r - 1]),
                      r % 2 ? QStringLiteral("juan ") : QStringLiteral("Ana"),
                      smith ? QStringLiteral("NULL") : QStringLiteral("'m'"))
                 .arg(r)
                 .arg(r == 1 ? QStringLiteral("1500.5") : QStringLiteral("NULL"))
                 .arg(r == 1 ? QStringLiteral("100") : QStringLiteral("NULL"))
                 .arg(r == 1 ? QStringLiteral("'MAB-101'") : QStringLiteral("NULL"))
                 .arg(r == 1 ? QStringLiteral("5") : QStringLiteral("NULL"));
    }
    s << QStringLiteral("insert into Build_File..tbCoDocCategory (CategoryID, Category) values ('1', 'SURGEON')")
      << QStringLiteral("insert into Build_File..tbCoDocCategory (CategoryID, Category) values ('2', 'PEDIATRICIAN')")
      << QStringLiteral("insert into Build_File..tbCoDocCategory (CategoryID, Category) values ('3', 'PERINATOLOGY')")
      << QStringLiteral("insert into Build_File..tbCoDocCategory (CategoryID, Category) values ('4', NULL)")
      << QStringLiteral("insert into Build_File..tbCoDocCategory (CategoryID, Category) values ('GP', 'INTERNAL MEDICINE')")
      << QStringLiteral("insert into Billing..tbBilling_UserLogin (logsequence, EmployeeID, Remarks, LoginDate) "
                        "values (1, '1001', 'Login;', '2025-03-15 08:00:00')");
    return s;
}

} // namespace doctorfixture
