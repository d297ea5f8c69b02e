/*
 * Shows a raised call's error through the application's exception display.
 */
#include "core/callframe.h"

#include "core/application.h"

void callframe_detail::showRaised(const RaisedError &error)
{
    TApplication::ShowException(Exception(error.message));
}
