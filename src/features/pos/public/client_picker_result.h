#pragma once

// The picker's result belongs to the customers' feature, which the till and the portal both use.
#include "features/clients/public/client_picker_result.h"
