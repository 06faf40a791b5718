#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace zantiro {

// One line of the checklist a wizard computes before it submits.
struct ValidationCheck {
    static inline const QString kBlocking = QStringLiteral("BLOCKING");
    static inline const QString kAttention = QStringLiteral("ATTENTION");
    static inline const QString kInfo = QStringLiteral("INFO");
    static inline const QString kValid = QStringLiteral("VALID");

    int stepIndex = 0; // the step the line is about, from 0
    QString label;
    QString status; // one of the four above
    std::optional<QString> actionLabel; // shown while the check is not met
    std::function<void()> onAction; // none once the check is met
};

} // namespace zantiro
