#pragma once

#include "page_checks.h"

#include <QString>

#include <optional>

namespace zantiro::test {

enum class Language { french, arabic };

// "fr" or "ar", as the screenshots are named.
QString languageTag(Language language);

// Why the check fails on the page today, when it is one of the faults known to the gallery.
std::optional<QString> knownFault(const QString& scene, PageCheck check, Language language);

} // namespace zantiro::test
