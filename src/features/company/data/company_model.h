#pragma once

#include "features/company/domain/company.h"

#include <QJsonObject>

namespace zantiro {

// The company as it travels. Reading never fails: each value that does not read takes its
// default (0, "", no time zone, active).
struct CompanyModel : Company {
    static CompanyModel fromJson(const QJsonObject& json);
    static CompanyModel fromEntity(const Company& company);

    // Every key, texts as held; "country" null when blank, "timezone" only when one is set.
    QJsonObject toJson() const;
};

} // namespace zantiro
