#pragma once
// Loyalty points applied to a bill: the holder is found by card number (a
// doctor code in the doctors' programme), the points are totalled from the
// programme's transactions, and the points to apply are kept within the
// bill, the holder's points and 50,000 per redemption. Writes nothing; the
// opener posts what was accepted.

#include "platform/forms/Form.h"
#include "platform/runtime/Currency.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

class frmLoyaltyCardRedeem : public forms::Form {
    Q_OBJECT
    Q_PROPERTY(QString LoyaltyCode MEMBER LoyaltyCode)
    Q_PROPERTY(Currency ChargeSlip MEMBER ChargeSlip)
    Q_PROPERTY(Currency UsedPoints MEMBER UsedPoints)
    Q_PROPERTY(Currency Amount MEMBER Amount)
    Q_PROPERTY(QString CardNo MEMBER CardNo)
    Q_PROPERTY(bool Accepted MEMBER Accepted)

public:
    frmLoyaltyCardRedeem() = default;

    // "JQ": the patients' card; any other code ("DL"): the doctors' programme.
    QString LoyaltyCode;
    // The bill amount the points pay (an amount, not a slip number).
    Currency ChargeSlip;
    // Points already used, taken off the holder's total.
    Currency UsedPoints;
    // Proposed when the window opens; the accepted points afterwards.
    Currency Amount;
    // Set: the card box starts ticked. Afterwards: the accepted card number.
    QString CardNo;
    bool Accepted = false;

    // One redemption may apply at most this many points.
    static constexpr int RedeemLimit = 50000;

    forms::Ctl<QCheckBox> chkWithCard{this, "chkWithCard"};
    forms::Ctl<QLineEdit> txtCardNo{this, "txtCardNo"};
    forms::Ctl<QLineEdit> txtCardHolder{this, "txtCardHolder"};
    forms::Ctl<QLineEdit> txtPoints{this, "txtPoints"};
    forms::Ctl<QLineEdit> txtChargeSlip{this, "txtChargeSlip"};
    forms::Ctl<QLineEdit> txtAmount{this, "txtAmount"};
    forms::Ctl<QPushButton> cmdAccept{this, "cmdAccept"};
    forms::Ctl<QPushButton> cmdReject{this, "cmdReject"};

    // The whole part of an amount rounded to cents (999.999 gives 1000).
    static Currency WholeAmount(Currency value);

protected:
    void build() override;
    void Form_Load() override;

private:
    void chkWithCard_Click();
    void txtCardNo_Validate(bool &Cancel);
    void txtAmount_Validate(bool &Cancel);
    void cmdAccept_Click();
    void cmdReject_Click();
    // The card check of each programme; false when the card was refused.
    bool LoadCardPoints();
    bool LoadDoctorPoints();
    bool CheckCard();
    bool ShowPoints(Currency Total);
    bool CheckPointsToApply();

    QString m_checkedCard; // the card whose points the boxes show
};
