#pragma once

#include "core/network/request_options.h"

namespace zantiro::purchase_http {

// The options of a request that sends a JSON body.
inline HttpOptions jsonBody()
{
    HttpOptions options;
    options.headers.set("Content-Type", "application/json");
    return options;
}

} // namespace zantiro::purchase_http
