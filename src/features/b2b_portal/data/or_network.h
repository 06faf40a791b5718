#pragma once

#include "core/network/network_transport.h"

#include <memory>
#include <utility>

namespace zantiro::b2b {

// The transport given, or the real network when there is none.
inline std::shared_ptr<Transport> orNetwork(std::shared_ptr<Transport> transport)
{
    return transport ? std::move(transport) : std::make_shared<NetworkTransport>();
}

} // namespace zantiro::b2b
