#include "core/callframe.h"

#include "core/application.h"

void callframe_detail::showRaised(const CallError &error)
{
    TApplication::ShowException(Exception(error.message));
}
