#pragma once

#include "core/session/sector_type.h"

#include <QString>

namespace zantiro {

// The signed-in user as the domain sees it.
struct User {
    QString username;
};

} // namespace zantiro
