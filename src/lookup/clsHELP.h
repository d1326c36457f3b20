#pragma once
// Code look-up: an exact query first, else the help search list.

#include <QString>

class clsHELP {
public:
    QString ItemAmount; // "######0.00", empty when no rate was asked for
    QString HelpCaption;
    QString SQLQuerySearch; // list query: code first, description second
    QString sqlQuery;       // exact query: columns code, Description (RateF)
    QString ItemDescription;
    QString ItemCode;
    QString ServerName; // stored only

    // True when the item was found directly or chosen from the list.
    bool Help_FindItem(const QString &strItem, const QString &strRevenueID);
    bool Update_ProfFee(const QString &strRevenueID, const QString &strExamID, double fltProfFeeA,
                        double fltProfFeeB, double fltProfFeeC, double fltProfFeeD, double fltProfFeeE);
    bool SectionExists(const QString &strGRevenueID, const QString &strGSectionID);
    // The exam's rate (RateE), "0.00" when the exam is not found.
    QString GetAmount(const QString &strRevID, const QString &strCode);
};
