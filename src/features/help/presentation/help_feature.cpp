/*
 * Registers the practical notes page with the shell, under its page key and title.
 */
#include "features/help/presentation/public/help_feature.h"

#include "core/navigation/feature_context.h"
#include "features/help/presentation/notes_pratiques_page.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerHelpFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    // The page factory captures the container by reference, so the container must outlive it.
    context.addShellPage(QString::fromLatin1(NotesPratiquesPage::kPageKey),
        { .title = QStringLiteral("Notes pratiques") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<NotesPratiquesPage>(container); });
}

} // namespace zantiro
