#pragma once

#include "common/widgets/attachments/file_picker.h"

#include <QList>

namespace zantiro::test {

// Answers each dialog with the next prepared choice; with none left, as if cancelled.
class FakeFilePicker : public FilePicker {
public:
    QList<QList<PickedFile>> choices;
    QList<bool> askedForMany;

    QCoro::Task<QList<PickedFile>> pick(QWidget*, bool multiple) override
    {
        askedForMany.append(multiple);
        co_return choices.isEmpty() ? QList<PickedFile>() : choices.takeFirst();
    }
};

} // namespace zantiro::test
