/*
 * Shows a raised call error's message through the application's exception display.
 */
#include "app/core/callframe.h"

#include "app/core/application.h"

void callframe_detail::showRaised(const CallError &error)
{
    TApplication::ShowException(Exception(error.message));
}
