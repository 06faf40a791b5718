#pragma once

#include "features/printing/labels/domain/label_sheet_form.h"

#include <QWidget>

class QCheckBox;
class QComboBox;

namespace zantiro {

class CustomFormTextFieldForm;

// The sheet's layout: label size, margins, grid, frame and guides, currency and decimals, and
// what each label shows. Its number fields take any text: they are read only at generation.
class LabelLayoutPanel : public QWidget {
    Q_OBJECT

public:
    explicit LabelLayoutPanel(QWidget* parent = nullptr);

    LabelSheetForm form() const;

    QComboBox* sizeBox() const { return m_size; }
    CustomFormTextFieldForm* currencyField() const { return m_currency; }

signals:
    void currencyChanged(const QString& currency);

private:
    CustomFormTextFieldForm* field(const QString& label, const char* name, const QString& text, bool numeric);
    QCheckBox* switchBox(const QString& text, const char* name, bool on);

    QComboBox* m_size = nullptr;
    CustomFormTextFieldForm* m_margin = nullptr;
    CustomFormTextFieldForm* m_gutter = nullptr;
    CustomFormTextFieldForm* m_columns = nullptr;
    CustomFormTextFieldForm* m_rows = nullptr;
    QCheckBox* m_border = nullptr;
    QCheckBox* m_cutGuides = nullptr;
    CustomFormTextFieldForm* m_currency = nullptr;
    CustomFormTextFieldForm* m_decimals = nullptr;
    QCheckBox* m_priceTtc = nullptr;
    QCheckBox* m_codeText = nullptr;
    QCheckBox* m_barcode = nullptr;
};

} // namespace zantiro
