#pragma once

#include "article_fixture.h"

#include "core/state/provider_container.h"
#include "core/ui/platform/file_picker.h"
#include "features/articles/public/famille_controller.h"
#include "features/articles/public/providers.h"
#include "support/fake_platform.h"

#include <QBuffer>
#include <QImage>

namespace zantiro::test {

// The article fixture with a file dialog the test answers.
struct FamilleFixture : ArticleFixture {
    FakeFilePicker picker;

    FamilleFixture() { container->overrideWithValue(filePickerProvider, static_cast<FilePicker*>(&picker)); }

    // The paged family searches: the holder's loads and the list's.
    QList<standin::HttpRequest> listLoads() const
    {
        return requests(QStringLiteral("/api/categories/search"), "POST");
    }
    FamilleController* controller() const { return container->notifier(familleControllerProvider); }
};

// A small PNG picture.
inline QByteArray pngBytes()
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace zantiro::test
