#pragma once

#include "common/widgets/generic_edit/generic_edit_page.h"
#include "common/widgets/picker/searchable_picker.h"
#include "core/network/write_intent.h"
#include "features/purchase/public/fournisseur.h"
#include "features/purchase/withholding/domain/withholding_tax_type.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QToolButton;

namespace zantiro {

class CircularProgressIndicator;
class CustomFormTextFieldForm;
class ProviderContainer;
class SupplierBalanceCard;

// Creates a supplier (none given) or edits one. Creating proposes the server's next free code
// unless one was typed meanwhile; "Générer un code" replaces it. Checks run on save and nothing is
// sent while one fails; a refused save keeps every value. onSaved starts after a successful save,
// before the page closes, and is not awaited.
class DetailSupplierPage : public QWidget {
    Q_OBJECT

public:
    DetailSupplierPage(ProviderContainer& container, std::optional<Fournisseur> fournisseur,
        std::function<void()> onSaved, QWidget* parent = nullptr);
    ~DetailSupplierPage() override;

    GenericEditPage<Fournisseur>* editPage() const { return m_edit; }
    // The text field of a form key ("code", "raisonSociale"...); null when there is none.
    CustomFormTextFieldForm* field(const QString& key) const { return m_fields.value(key); }
    // Null when editing.
    QToolButton* generateButton() const { return m_generate; }
    bool isGenerating() const { return m_generating; }
    SearchablePicker<WithholdingTaxType>* withholdingPicker() const { return m_withholding; }
    QCheckBox* activeSwitch() const { return m_active; }
    // Null when creating.
    SupplierBalanceCard* balanceCard() const { return m_balanceCard; }

    // The record the form values give.
    Fournisseur buildRecord(const QVariantMap& values) const;
    // Asks the server for the next free code and puts it into "Code", unless not forced and a code
    // was typed; gives the code received, none on failure (said in a message).
    QCoro::Task<std::optional<QString>> prefillNextCode(bool force = false);
    // "Générer un code": the forced proposal, said in a message, then on to "Raison sociale".
    void generateCode();

protected:
    void showEvent(QShowEvent* event) override;

private:
    using SetFieldValue = GenericEditPage<Fournisseur>::SetFieldValue;

    QList<QWidget*> buildFields(QWidget* context, const SetFieldValue& set);
    CustomFormTextFieldForm* addField(const QString& key, const QString& label, const QString& text,
        std::function<std::optional<QString>(const QString&)> check, const SetFieldValue& set,
        QWidget* parent);
    QWidget* buildCodeRow(CustomFormTextFieldForm* code, QWidget* parent);
    QWidget* buildWithholdingField(const SetFieldValue& set, QWidget* parent);
    // A record without an id is created; the id of the supplier written.
    QCoro::Task<qint64> write(Fournisseur record, IdempotencyKey key);
    QCoro::Task<> save(Fournisseur record, IdempotencyKey key);
    // After a lost answer: the id of the supplier the server holds as typed (everything the save
    // sent, nothing more), none when it holds none.
    QCoro::Task<std::optional<qint64>> found(Fournisseur record);
    QCoro::Task<bool> holds(Fournisseur record);
    void setGenerating(bool generating);

    ProviderContainer& m_container;
    std::optional<Fournisseur> m_fournisseur;
    std::function<void()> m_onSaved;
    qint64 m_initialId = 0;
    bool m_activeValue = true;
    std::optional<WithholdingTaxType> m_withholdingValue;
    bool m_generating = false;
    bool m_focusedOnce = false;
    SetFieldValue m_set;

    GenericEditPage<Fournisseur>* m_edit = nullptr;
    QHash<QString, CustomFormTextFieldForm*> m_fields;
    QToolButton* m_generate = nullptr;
    CircularProgressIndicator* m_generatingIndicator = nullptr;
    SearchablePicker<WithholdingTaxType>* m_withholding = nullptr;
    QCheckBox* m_active = nullptr;
    SupplierBalanceCard* m_balanceCard = nullptr;
};

} // namespace zantiro
