#pragma once

#include "common/widgets/picker/searchable_picker.h"
#include "features/articles/public/famille.h"

#include <QWidget>

#include <optional>

namespace zantiro {

class CustomFormTextFieldForm;
class ProviderContainer;

// A family whose articles the server labels, with an optional search among them and a maximum.
class LabelFamilyPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFamilyPageSize = 50;

    explicit LabelFamilyPanel(ProviderContainer& container, QWidget* parent = nullptr);

    SearchablePicker<Famille>* picker() const { return m_picker; }
    CustomFormTextFieldForm* searchField() const { return m_search; }
    CustomFormTextFieldForm* maxField() const { return m_max; }
    // The chosen family, when it has an id.
    std::optional<Famille> family() const;

signals:
    void familyChanged();

private:
    SearchablePicker<Famille>* m_picker = nullptr;
    CustomFormTextFieldForm* m_search = nullptr;
    CustomFormTextFieldForm* m_max = nullptr;
};

} // namespace zantiro
