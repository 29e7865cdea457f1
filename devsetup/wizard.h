// devsetup's run: the description, the welcome page, the route and its page.
#pragma once

#include "platform/core/types.h"

// RunWizard() :
//  Reads setup.ini (what it refused is shown in one message box first), shows the welcome page
//  and, after "Next >>", the local-folder page when the Application Manager is registered, the
//  device-folder page otherwise. Returns when the last page has closed. A script's quit closes
//  the open page as its close box does. `instance` holds DevsetupResources().
void RunWizard(plat::Hinstance instance);
