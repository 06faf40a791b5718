/*
 * Replaces four platform services in the container with fakes kept as members, so a test can run
 * app code and then inspect the fakes and the server's requests. The overrides are made in the
 * constructor, before a test body can read those providers.
 */
#pragma once

#include "core/platform/platform_providers.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "support/app_fixture.h"
#include "support/fake_platform.h"

#include "support/pdf_samples.h"

#include <QTemporaryDir>

namespace zantiro::test {

// The app's fixture signed in as the demo administrator, with the desktop's services faked and
// its folders in a fresh temporary folder.
struct DocumentsFixture : AppFixture {
    QTemporaryDir root;
    FakeKnownFolders folders;
    FakeSystemOpener opener;
    FakeShareService share;
    FakePdfPrintService printer;

    DocumentsFixture()
    {
        storeDemoAdminToken();
        // These calls compose paths under root without creating the folders.
        folders.downloadsFolder = root.filePath(QStringLiteral("Téléchargements"));
        folders.documentsFolder = root.filePath(QStringLiteral("Documents"));
        folders.temporaryFolder = root.filePath(QStringLiteral("tmp"));
        // The casts pass each fake as a pointer to its interface.
        container->overrideWithValue(knownFoldersProvider, static_cast<KnownFolders*>(&folders));
        container->overrideWithValue(systemOpenerProvider, static_cast<SystemOpener*>(&opener));
        container->overrideWithValue(shareServiceProvider, static_cast<ShareService*>(&share));
        container->overrideWithValue(pdfPrintServiceProvider, static_cast<PdfPrintService*>(&printer));
    }

    int requestCount(const QString& path) const { return int(server.requestsTo(path, "GET").size()); }
};

} // namespace zantiro::test
