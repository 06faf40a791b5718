/*
 * Collects the codes in force across all modules, without duplicates.
 */
#include "features/company/users/domain/access_profile.h"

namespace zantiro {

QStringList AccessProfile::effectiveCodes() const
{
    QStringList codes;
    for (const AccessModule& module : modules) {
        for (const AccessPermission& permission : module.permissions) {
            // The first occurrence fixes the place: modules holding A, B and then B, C give A, B,
            // C.
            if (permission.effective && !codes.contains(permission.code))
                codes.append(permission.code);
        }
    }
    return codes;
}

} // namespace zantiro
