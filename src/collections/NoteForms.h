#pragma once
// Makes the promissory-note and collection-notice windows known to the
// window registry by class name.
void registerNoteForms();
