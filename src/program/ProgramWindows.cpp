/*
 * Fills the window registry and connects the lower subsystems to the command code above them.
 * registerProgramWindows first installs the command functions, then registers the main windows and
 * each subsystem's windows in turn. Windows have to be registered before they are asked for by
 * name, so this runs ahead of Main in the start-up code.
 */
#include "program/ProgramWindows.h"

#include "accounts/AccountsForms.h"
#include "app/TopServices.h"
#include "app/frmUserPassword.h"
#include "app/frmUserSettings.h"
#include "charges/ChargeForms.h"
#include "charges/discounts/DiscountForms.h"
#include "collections/CollectionForms.h"
#include "doctors/DoctorForms.h"
#include "employees/EmployeeForms.h"
#include "fees/FeeForms.h"
#include "fees/commission/CommissionForms.h"
#include "invoicing/InvoicingForms.h"
#include "ledger/LedgerForms.h"
#include "lookup/LookupForms.h"
#include "lookup/search/SearchForms.h"
#include "partition/PartitionForms.h"
#include "payments/PaymentForms.h"
#include "program/commands/CommandState.h"
#include "program/commands/MainCommands.h"
#include "program/frmMain.h"
#include "rentals/RentalForms.h"
#include "reports/additional/AdditionalReportForms.h"
#include "reports/receivables/ReceivableForms.h"

void InstallTopServices()
{
    // The functions are matched by position, so their order must follow the structure that
    // top::Install takes.
    top::Install({commands::FindAdditionalReportCommand, commands::IsAvailable, commands::RunCommand,
                  commands::SetItemEnabled, commands::ApplyCommandStates});
}

void registerMainWindows()
{
    // Start-up looks this window up as "frmMain" and shows a plain frame when the lookup finds
    // nothing.
    forms::registerForm<frmMain>();
    forms::registerForm<frmUserSettings>();
    forms::registerForm<frmUserPassword>();
}

void registerProgramWindows()
{
    // Stays first, so the command functions are in place before any window is registered.
    InstallTopServices();
    registerMainWindows();
    registerSearchForms();
    registerLookupForms();
    registerLedgerForms();
    registerAccountsForms();
    registerMasterFileForms();
    registerChargeForms();
    registerDiscountForms();
    registerPartitionForms();
    registerPaymentForms();
    registerCollectionForms();
    registerNoteForms();
    registerRefundInterestForms();
    registerInvoicingForms();
    registerDoctorForms();
    registerRentalForms();
    registerDisbursementForms();
    registerReferralShareForms();
    registerFeeReportForms();
    registerCommissionForms();
    registerEmployeeForms();
    registerReceivableForms();
    registerAdditionalReportForms();
}
