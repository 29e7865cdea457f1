// The shells of both machines and the services programs start through them.
#include "platform/windows/window.h"
