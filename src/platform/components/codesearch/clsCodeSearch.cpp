/*
 * Looks up codes from several lists by a list kind and keeps the chosen row in the record of that
 * kind. SearchListing is the entry: address, doctor, religion and nationality lists have queries
 * of their own, while the exam kinds share one path in which examRecord gives the record to fill
 * and sectionOf the section to query. Connection must be set first; RateClass picks the price
 * shown for exam kinds, and OtherSectionID the section for other revenue. After a false result the
 * records are as they were.
 */
#include "platform/components/codesearch/clsCodeSearch.h"

#include "platform/components/picker/PickList.h"
#include "platform/runtime/ProcCall.h"
#include "platform/runtime/TextFunctions.h"

using components::PickColumn;

std::optional<Currency> clsExamRecord::rate(const QString &rateClass) const
{
    // The order of the array is the mapping from letter to rate: "C" gives 67 - 65 = 2 and so
    // RateC. A lower-case "c" gives 34 and a digit gives a negative index, and both end in
    // nullopt, as does text that is not exactly one character long.
    const Currency *rates[] = {&RateA, &RateB, &RateC, &RateD, &RateE, &RateF, &RateG, &RateH};
    if (rateClass.size() != 1)
        return std::nullopt;
    const int i = rateClass[0].unicode() - 'A';
    if (i < 0 || i > 7)
        return std::nullopt;
    return *rates[i];
}

void clsCodeSearch::Initialize_Classes()
{
    AddressRecord = {};
    DoctorRecord = {};
    ReligionRecord = {};
    NationalityRecord = {};
    // Each kind listed must be known to examRecord, because its result is dereferenced here
    // without a null test.
    for (int kind : {AudioExamList, CTExamList, HSExamList, LABExamList, NuclearExamList, OtherRevenueList, PTExamList,
                     RTSExamList, UltraSoundList, XRayExamList})
        *examRecord(kind) = {};
}

QString clsCodeSearch::sectionOf(int ListKind)
{
    switch (ListKind) {
    case AudioExamList: return QStringLiteral("AU");
    case CTExamList: return QStringLiteral("CT");
    case HSExamList: return QStringLiteral("HS");
    case LABExamList: return QStringLiteral("LB");
    case NuclearExamList: return QStringLiteral("NU");
    case PTExamList: return QStringLiteral("PT");
    case RTSExamList: return QStringLiteral("PA");
    case UltraSoundList: return QStringLiteral("US");
    case XRayExamList: return QStringLiteral("XR");
    // OtherRevenueList has no fixed section and lands here; SearchListing uses OtherSectionID for
    // it.
    default: return QString();
    }
}

// The pointer leads into this object, so writing through it changes the record itself. Null marks
// a kind without an exam record, and SearchListing turns that into false.
clsExamRecord *clsCodeSearch::examRecord(int ListKind)
{
    switch (ListKind) {
    case AudioExamList: return &AudioExamRecord;
    case CTExamList: return &CTExamRecord;
    case HSExamList: return &HSExamRecord;
    case LABExamList: return &LABExamRecord;
    case NuclearExamList: return &NuclearExamRecord;
    case OtherRevenueList: return &OtherRevenueRecord;
    case PTExamList: return &PTExamRecord;
    case RTSExamList: return &RTSExamRecord;
    case UltraSoundList: return &UltraSoundRecord;
    case XRayExamList: return &XRayExamRecord;
    default: return nullptr;
    }
}

bool clsCodeSearch::SearchListing(const QString &SearchText, int ListKind)
{
    if (!Connection)
        throw db::Error(QStringLiteral("The code-search component has no connection."));
    db::Connection &c = *Connection;
    auto text = [](const QVariantMap &r, const char *name) { return r.value(QString::fromLatin1(name)).toString(); };

    switch (ListKind) {
    case AddressList: {
        const auto r = components::pickRow(
            c, QStringLiteral("Select ZipCode, Town, Province From Build_File..tbcoAddress Order By Town, Province"),
            QStringLiteral("Zip Codes"),
            {{QStringLiteral("ZipCode"), QStringLiteral("Zip Code")}, {QStringLiteral("Town"), QStringLiteral("Town")},
             {QStringLiteral("Province"), QStringLiteral("Province")}},
            SearchText);
        if (!r)
            return false;
        AddressRecord = {text(*r, "ZipCode"), text(*r, "Town"), text(*r, "Province")};
        return true;
    }
    case DoctorList: {
        const auto r = components::pickRow(
            c,
            ProcCall(QStringLiteral("Build_File..sp_ZEVA_DoctorList")),
            QStringLiteral("Doctors"),
            {{QStringLiteral("DoctorID"), QStringLiteral("Code")}, {QStringLiteral("LastName"), QStringLiteral("Last Name")},
             {QStringLiteral("FirstName"), QStringLiteral("First Name")},
             {QStringLiteral("MiddleName"), QStringLiteral("Middle Name")},
             {QStringLiteral("Specialty"), QStringLiteral("Specialty")}},
            SearchText);
        if (!r)
            return false;
        // Specialty is only shown and DoctorTitle only stored, so the procedure has to return
        // both. The values are assigned by position and must follow the field order of the record.
        DoctorRecord = {text(*r, "DoctorID"), text(*r, "LastName"), text(*r, "FirstName"), text(*r, "MiddleName"),
                        text(*r, "DoctorTitle")};
        return true;
    }
    case ReligionList:
    case NationalityList: {
        // No code file of their own: the values the master file holds.
        const QString column = ListKind == ReligionList ? QStringLiteral("Religion") : QStringLiteral("Nationality");
        // column is one of two fixed names, so no typed text enters the SQL through it. Union
        // drops values that both tables hold, and the filter drops null and empty ones.
        const auto r = components::pickRow(
            c,
            QStringLiteral("Select Distinct %1 as Code From Patient_Data..tbmaster2 Where isnull(%1, '') <> '' "
                           "Union Select Distinct %1 From Patient_Data..tbMaster Where isnull(%1, '') <> '' Order By 1")
                .arg(column),
            ListKind == ReligionList ? QStringLiteral("Religions") : QStringLiteral("Nationalities"),
            {{QStringLiteral("Code"), column}}, SearchText);
        if (!r)
            return false;
        const QString code = text(*r, "Code");
        if (ListKind == ReligionList)
            ReligionRecord = {code, code};
        else
            NationalityRecord = {code, code};
        return true;
    }
    default:
        break;
    }

    clsExamRecord *record = examRecord(ListKind);
    if (!record)
        return false;
    const bool other = ListKind == OtherRevenueList;
    const QString section = SqlQuote(other ? OtherSectionID : sectionOf(ListKind));
    const QString rates = QStringLiteral("RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH");
    const QString exams =
        QStringLiteral("Select ItemID, Description, %1 From Build_File..tbCoExam Where RevenueID = '%2'").arg(rates, section);
    QString sql;
    if (!other) {
        sql = exams;
    } else {
        // OtherRevenue is renamed to Description so that the picker, the sort and a union with the
        // exam query can treat both tables alike.
        sql = QStringLiteral("Select ItemID, OtherRevenue as Description, %1 From Build_File..tbCoOtherRevenue "
                             "Where RevenueID = '%2'")
                  .arg(rates, section);
        // A section without an exam list of its own has its items only here.
        bool hasExamList = false;
        // An OtherSectionID of "lb " matches the "LB" of LABExamList, so only tbCoOtherRevenue is
        // read. One that matches none of these sections gets the rows of both tables, and Union
        // All keeps duplicates.
        for (int kind : {AudioExamList, CTExamList, HSExamList, LABExamList, NuclearExamList, PTExamList, RTSExamList,
                         UltraSoundList, XRayExamList})
            hasExamList = hasExamList || sectionOf(kind).compare(OtherSectionID.trimmed(), Qt::CaseInsensitive) == 0;
        if (!hasExamList)
            sql = exams + QStringLiteral(" Union All ") + sql;
    }
    // rate serves here only to test RateClass: "C" shows RateC as the price, while an invalid
    // class falls back to RateA instead of naming a column the query does not return.
    const QString rateColumn = record->rate(RateClass) ? QStringLiteral("Rate") + RateClass : QStringLiteral("RateA");
    // The Order By is added last, so after a union it sorts the combined rows.
    const auto r = components::pickRow(c, sql + QStringLiteral(" Order By Description"),
                                       other ? QStringLiteral("Other Revenue Items") : QStringLiteral("Exams"),
                                       {{QStringLiteral("ItemID"), QStringLiteral("Code")},
                                        {QStringLiteral("Description"), QStringLiteral("Description")},
                                        {rateColumn, QStringLiteral("Price"), true}},
                                       SearchText, !other);
    if (!r)
        return false;
    record->ResultCode = text(*r, "ItemID");
    record->Description = text(*r, "Description");
    Currency *rateOf[] = {&record->RateA, &record->RateB, &record->RateC, &record->RateD,
                          &record->RateE, &record->RateF, &record->RateG, &record->RateH};
    // All eight rates are stored whichever one was shown, so rate can later answer for any class.
    // The array must keep the order A to H, as index 2 reads the column RateC.
    for (int i = 0; i < 8; ++i)
        *rateOf[i] = Currency::fromVariant(r->value(QStringLiteral("Rate") + QChar('A' + i)));
    return true;
}
