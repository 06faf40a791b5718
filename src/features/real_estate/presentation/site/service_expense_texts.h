#pragma once

#include <QString>

namespace zantiro {

// The save button of the service-expense forms, and what it reads while the save runs.
inline const QString kSave = QStringLiteral("Enregistrer");
inline const QString kSaving = QStringLiteral("Enregistrement...");

} // namespace zantiro
