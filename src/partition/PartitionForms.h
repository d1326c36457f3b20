#pragma once
// Makes the split window and the three breakdown windows known to the
// window registry by class name.
void registerPartitionForms();
