/*
 * Forwards requests from subsystems to callbacks held in one function-local static, which Install
 * replaces as a whole. A callback left empty is skipped and answered with nullptr or false,
 * because calling an empty std::function would throw.
 */
#include "app/TopServices.h"

namespace top {

namespace {

Services &installed()
{
    // Built on first use, so a call made before Install finds empty callbacks.
    static Services s;
    return s;
}

} // namespace

void Install(Services services) { installed() = std::move(services); }

const commands::Command *FindAdditionalReportCommand(const QString &name)
{
    const auto &f = installed().findAdditionalReportCommand;
    return f ? f(name) : nullptr;
}

bool IsAvailable(const commands::Command &command)
{
    const auto &f = installed().isAvailable;
    return f && f(command);
}

bool RunCommand(const commands::Command &command)
{
    const auto &f = installed().runCommand;
    return f && f(command);
}

void SetItemEnabled(forms::Form &main, const QString &item, const commands::Rights &rights, bool context)
{
    if (const auto &f = installed().setItemEnabled)
        f(main, item, rights, context);
}

void ApplyCommandStates(forms::Form &main, const commands::Rights &rights)
{
    if (const auto &f = installed().applyCommandStates)
        f(main, rights);
}

} // namespace top
