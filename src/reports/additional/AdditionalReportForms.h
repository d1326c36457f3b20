#pragma once
// Makes the additional-report windows known to the registry by name: the
// reports window and the windows its commands open (periods, dates,
// options, the password before a maintenance run).
void registerAdditionalReportForms();
