#pragma once

// The picker belongs to the customers' feature, which the till and the portal both use.
#include "features/clients/presentation/public/client_picker_sheet.h"
