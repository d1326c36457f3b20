#pragma once
// Registers the receivable report windows by class name.

void registerReceivableForms();
