/*
 * Registers the two note window classes, whose headers supply the types.
 */
#include "collections/NoteForms.h"

#include "collections/frmPromisory.h"
#include "collections/frmReminderLetter.h"

void registerNoteForms()
{
    forms::registerForm<frmPromisory>();
    forms::registerForm<frmReminderLetter>();
}
