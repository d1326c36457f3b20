/*
 * Registers the split window and its three breakdown windows with the form registry in one call,
 * so that they can be opened by class name.
 */
#include "partition/PartitionForms.h"

#include "partition/frmSOABreakDownPartition.h"
#include "partition/frmSOABreakDownPartitionVer2.h"
#include "partition/frmSOABreakdownPerItem.h"
#include "partition/frmTransferAccount.h"

void registerPartitionForms()
{
    forms::registerForm<frmTransferAccount>();
    forms::registerForm<frmSOABreakDownPartition>();
    forms::registerForm<frmSOABreakdownPerItem>();
    forms::registerForm<frmSOABreakDownPartitionVer2>();
}
