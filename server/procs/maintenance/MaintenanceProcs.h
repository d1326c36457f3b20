#pragma once
// The maintenance runs of the date window: the month's batch assessment of
// the clinic rentals, purging, and the recomputation of the receivables.
namespace srv {
void registerMaintenanceProcs();
}
