/*
 * Holds the one process-wide responder in a static pointer. AskResponder forwards requests to it.
 * install replaces it without deleting the previous one.
 */
#include "foundation/ui/dialog_responder.h"

namespace {
DialogResponder* g_responder = nullptr;
}

DialogResponder* DialogResponder::current()
{
    return g_responder;
}

void DialogResponder::install(DialogResponder* responder)
{
    g_responder = responder;
}

bool AskResponder(const DialogRequest& request, DialogAnswer* answer)
{
    if (!g_responder)
        return false;
    *answer = g_responder->answer(request);
    return true;
}
