#pragma once
// Code-search component: modal lists of the code files. SearchListing shows
// the list of one kind; after true the record object of that kind holds the
// chosen row.

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

#include <QString>
#include <memory>

struct clsAddressRecord {
    QString ResultCode; // zip code
    QString Town;
    QString Province;
};

struct clsDoctorRecord {
    QString ResultCode; // doctor code
    QString LastName;
    QString FirstName;
    QString MiddleName;
    // The name a window writes for the doctor: "DR. LAST, FIRST", the
    // server's own (the fee lines' name; "DR. CRUZ," without a first name).
    QString Title;
};

struct clsReligionRecord {
    QString ResultCode;
    QString Religion;
};

struct clsNationalityRecord {
    QString ResultCode;
    QString Nationality;
};

// A priced exam of a section list; Description is the list's name of the
// exam (HSExam, LABEXAM, ... give it under the record's own name).
struct clsExamRecord {
    QString ResultCode;
    QString Description;
    Currency RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH;
    // The rate of a class letter "A".."H"; nullopt for any other letter.
    std::optional<Currency> rate(const QString &rateClass) const;
};

#define ZEVA_EXAM_RECORD(Type, Member)                                                                                 \
    struct Type : clsExamRecord {                                                                                      \
        const QString &Member() const { return Description; }                                                          \
    };
ZEVA_EXAM_RECORD(clsAudioExamRecord, AudioExam)
ZEVA_EXAM_RECORD(clsCTExamRecord, CTExam)
ZEVA_EXAM_RECORD(clsHSExamRecord, HSExam)
ZEVA_EXAM_RECORD(clsLABExamRecord, LABEXAM)
ZEVA_EXAM_RECORD(clsNuclearExamRecord, NuclearExam)
ZEVA_EXAM_RECORD(clsOtherRevenueRecord, OtherRevenue)
ZEVA_EXAM_RECORD(clsPTExamRecord, PTExam)
ZEVA_EXAM_RECORD(clsRTSExamRecord, RTSExam)
ZEVA_EXAM_RECORD(clsUltraSoundRecord, ultraExam)
ZEVA_EXAM_RECORD(clsXRayExamRecord, XRayExam)
#undef ZEVA_EXAM_RECORD

class clsCodeSearch {
public:
    virtual ~clsCodeSearch() = default;

    // List kinds.
    enum : int {
        AddressList = 0,
        DoctorList = 1,
        ReligionList = 2,
        NationalityList = 7,
        AudioExamList = 12,
        CTExamList = 14,
        HSExamList = 17,
        LABExamList = 18,
        NuclearExamList = 20,
        OtherRevenueList = 21,
        PTExamList = 23,
        RTSExamList = 25,
        UltraSoundList = 27,
        XRayExamList = 29,
    };

    QString MTS_Server;
    bool SearchMode = false;
    std::shared_ptr<db::Connection> Connection;
    QString CompanyName;
    // The section whose other revenue items list 21 shows.
    QString OtherSectionID;
    // The rate class ("A".."H") whose rate the priced lists show as the price.
    QString RateClass = QStringLiteral("A");

    // Prepares the record objects (empties them).
    void Initialize_Classes();

    // Shows the list of ListKind filtered by SearchText; true when a row was
    // chosen (a text equal to exactly one code chooses it at once). An
    // unknown kind returns false. Needs Connection. List 21 holds the
    // section's priced items that no exam list shows (tbCoOtherRevenue, and
    // for a section without an exam list its items of tbCoExam); it is not
    // shown when the section has none.
    virtual bool SearchListing(const QString &SearchText, int ListKind);

    clsAddressRecord AddressRecord;
    clsDoctorRecord DoctorRecord;
    clsReligionRecord ReligionRecord;
    clsNationalityRecord NationalityRecord;
    clsAudioExamRecord AudioExamRecord;
    clsCTExamRecord CTExamRecord;
    clsHSExamRecord HSExamRecord;
    clsLABExamRecord LABExamRecord;
    clsNuclearExamRecord NuclearExamRecord;
    clsOtherRevenueRecord OtherRevenueRecord;
    clsPTExamRecord PTExamRecord;
    clsRTSExamRecord RTSExamRecord;
    clsUltraSoundRecord UltraSoundRecord;
    clsXRayExamRecord XRayExamRecord;

    // The revenue code of a section list kind ("LB" for 18), "" otherwise.
    static QString sectionOf(int ListKind);

private:
    clsExamRecord *examRecord(int ListKind);
};
