#pragma once
// Makes the collection windows known to the window registry by class name.
void registerCollectionForms();
